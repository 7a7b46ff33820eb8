/*
 * Screens typed text before an operation uses it, checking first for control characters and then
 * for length, and throws a UserError worded for the field.
 */
#include "core/typed_text.h"

#include "core/errors.h"

namespace ostrima {

bool hasControlCharacter(const QString& text, bool lines)
{
    for (const QChar c : text) {
        // Line breaks are skipped only when allowed; a tab is still refused.
        if (lines && (c == u'\n' || c == u'\r'))
            continue;
        // C0 and C1 controls and DEL; a NUL cannot even reach PostgreSQL.
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

const QString& checkTypedText(const QString& text, const QString& field, int limit, bool lines)
{
    if (hasControlCharacter(text, lines))
        throw UserError(QStringLiteral("%1 kontrol karakteri içeremez; lütfen yeniden yazınız.")
                            .arg(field));
    // Length counts UTF-16 code units, as QString::size does.
    if (limit > 0 && text.size() > limit)
        throw UserError(QStringLiteral("%1 en fazla %2 karakter olabilir").arg(field).arg(limit));
    return text;
}

} // namespace ostrima
