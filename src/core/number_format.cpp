/*
 * Formats and reads amounts in one process-wide locale, chosen once from OSTRIMA_LOCALE or else
 * Turkish. Each form starts from a fixed two-decimal text and then strips grouping or trailing
 * zeros from it, so every form rounds the same way.
 */
#include "core/number_format.h"

#include <cmath>

#include <QLocale>

namespace ostrima::numfmt {

namespace {

const QLocale& locale()
{
    // Built once on first use, so a later change to OSTRIMA_LOCALE has no effect in this process.
    static const QLocale loc = [] {
        const QByteArray name = qgetenv("OSTRIMA_LOCALE");
        QLocale l = name.isEmpty() ? QLocale(QLocale::Turkish, QLocale::Turkey)
                                   : QLocale(QString::fromLatin1(name));
        l.setNumberOptions(QLocale::DefaultNumberOptions);
        return l;
    }();
    return loc;
}

QString trimZeros(QString s)
{
    const QChar dp = locale().decimalPoint().at(0);
    // Without a decimal point the zeros are significant: "100" must stay "100".
    if (!s.contains(dp))
        return s;
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(dp))
        s.chop(1);
    return s;
}

QString withoutGroups(QString s)
{
    return s.remove(locale().groupSeparator());
}

// -0.00 prints as 0.00
double tidy(double v) { return std::fabs(v) < 0.005 ? 0.0 : v; }

} // namespace

QString grouped2(double v) { return locale().toString(tidy(v), 'f', 2); }

QString plain2(double v) { return withoutGroups(locale().toString(tidy(v), 'f', 2)); }

QString upTo2(double v) { return trimZeros(plain2(v)); }

QString groupedUpTo2(double v) { return trimZeros(grouped2(v)); }

QString asStored(double v)
{
    if (v == 0)
        return QStringLiteral("0");
    return withoutGroups(locale().toString(v, 'g', QLocale::FloatingPointShortest));
}

bool parse(const QString& text, double* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // The keypad and the scale write "." as the decimal point ("300.250" is 300.25 kg), so a
    // text without a comma is read that way; a comma means the locale's own form.
    bool ok = false;
    // A comma always selects the Turkish reader, whatever OSTRIMA_LOCALE says: "1.234,50" gives
    // 1234.5.
    const double v = t.contains(QLatin1Char(','))
                         ? QLocale(QLocale::Turkish, QLocale::Turkey).toDouble(t, &ok)
                         : QLocale::c().toDouble(t, &ok);
    // On failure `value` is left untouched, and it may be null.
    if (ok && value)
        *value = v;
    return ok;
}

} // namespace ostrima::numfmt
