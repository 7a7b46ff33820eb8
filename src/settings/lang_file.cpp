/*
 * Reads and writes INI-style language files. Bytes are decoded as UTF-8, or byte by byte as
 * Windows-1254 when that fails. parse files key/value lines under case-folded section and key
 * names, and keeps the first value of a repeated key. LangFile answers lookups with the same
 * folding. LangFileWriter keeps sections and entries in insertion order and in the caller's
 * spelling, and writes them back as UTF-8, escaping backslashes and line breaks so that readValue
 * restores the text.
 */
#include "settings/lang_file.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include "core/errors.h"

namespace ostrima {

namespace {

// Windows-1254 from 0x80 to 0x9F; 0xFFFD where the code page has no character.
constexpr char16_t cp1254High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0xFFFD, 0x0178};

// Bytes 0x80–0x9F come from the table, and the six listed bytes take the code page's own letters.
// Every other byte keeps its Latin-1 code point, so 0xE9 stays U+00E9.
char16_t cp1254Char(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return cp1254High[b - 0x80];
    switch (b) { // where the code page differs from Latin-1
    case 0xD0:
        return u'Ğ';
    case 0xDD:
        return u'İ';
    case 0xDE:
        return u'Ş';
    case 0xF0:
        return u'ğ';
    case 0xFD:
        return u'ı';
    case 0xFE:
        return u'ş';
    default:
        return b;
    }
}

// Outer blanks are dropped and case is folded, so " Genel" and "GENEL" name the same section or
// key.
QString fold(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

QString unescape(const QString& v)
{
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        // Only backslash-n and a doubled backslash are escapes. Any other backslash, including one
        // at the very end, is kept, so a backslash followed by t stays two characters.
        if (v[i] == u'\\' && i + 1 < v.size() && (v[i + 1] == u'n' || v[i + 1] == u'\\')) {
            out += v[i + 1] == u'n' ? u'\n' : u'\\';
            ++i;
        } else {
            out += v[i];
        }
    }
    return out;
}

QString readValue(QString v)
{
    v = v.trimmed();
    // One pair of surrounding quotes is removed before unescaping. A lone quote, or a quote at
    // only one end, is kept.
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        v = v.mid(1, v.size() - 2);
    return unescape(v);
}

QString writtenValue(const QString& value)
{
    QString v;
    v.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\')
            v += QStringLiteral("\\\\");
        else if (c == u'\n')
            v += QStringLiteral("\\n");
        else if (c == u'\r') {
            // A CR that is followed by LF is dropped, so CRLF is written as one "\n". A lone CR is
            // written as "\n".
            if (i + 1 >= value.size() || value[i + 1] != u'\n')
                v += QStringLiteral("\\n");
        } else
            v += c;
    }
    // Quotes keep blanks at the ends, and a value that is itself quoted.
    const bool edgeBlank = !v.isEmpty() && (v.front().isSpace() || v.back().isSpace());
    // Because an already quoted value gets an extra pair of quotes, readValue strips only the
    // added pair: "x" with its quotes is written as ""x"" and reads back as "x" with its quotes.
    const bool quoted = v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"');
    if (edgeBlank || quoted)
        v = u'"' + v + u'"';
    return v;
}

} // namespace

QString decodeIniText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // One invalid UTF-8 sequence sends the whole input to the single-byte fallback, which cannot
    // fail because every byte maps to one character.
    if (!utf8.hasError())
        return text;
    text.clear();
    text.reserve(bytes.size());
    for (char b : bytes)
        text += QChar(cp1254Char(static_cast<unsigned char>(b)));
    return text;
}

LangFile LangFile::parse(const QByteArray& content)
{
    LangFile file;
    const QString text = decodeIniText(content);
    QHash<QString, QString>* section = nullptr;
    // Lines are split on LF only, and trimmed() removes the CR of a CRLF line. Lines starting with
    // ';' or '#' are comments.
    for (QStringView rawLine : QStringView(text).split(u'\n')) {
        const QStringView line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.lastIndexOf(u']');
            // Without a closing bracket, the rest of the line is the name; with one, any text
            // after it is ignored. A repeated header selects the same folded section again, so its
            // keys merge into the earlier one.
            const QStringView name = close > 0 ? line.mid(1, close - 1) : line.mid(1);
            section = &file.m_sections[fold(name.toString())];
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        // Keys that appear before any header go to a section with an empty name.
        if (!section)
            section = &file.m_sections[QString()];
        const QString key = fold(line.left(eq).toString());
        // The first occurrence wins, so a later duplicate key in the same section is ignored. A
        // key that is empty after trimming is dropped.
        if (!key.isEmpty() && !section->contains(key))
            section->insert(key, readValue(line.mid(eq + 1).toString()));
    }
    return file;
}

std::optional<LangFile> LangFile::open(const QString& siteDir, const QString& fileName)
{
    QFile f(QDir(siteDir).filePath(fileName));
    // An absent or unreadable file gives no value. A readable file with no entries gives an empty
    // LangFile instead.
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(f.readAll());
}

std::optional<QString> LangFile::value(const QString& section, const QString& key) const
{
    const auto s = m_sections.constFind(fold(section));
    if (s == m_sections.cend())
        return std::nullopt;
    const auto v = s->constFind(fold(key));
    if (v == s->cend())
        return std::nullopt;
    return *v;
}

void LangFileWriter::setValue(const QString& section, const QString& key, const QString& value)
{
    // Sections and keys are matched after folding, as in parse. A new one keeps the caller's
    // spelling. An existing entry keeps its key spelling and its position, and only its value
    // changes.
    auto s = std::find_if(m_sections.begin(), m_sections.end(),
                          [&](const Section& x) { return fold(x.name) == fold(section); });
    if (s == m_sections.end()) {
        m_sections.append(Section{section, {}});
        s = m_sections.end() - 1;
    }
    auto e = std::find_if(s->entries.begin(), s->entries.end(),
                          [&](const Entry& x) { return fold(x.key) == fold(key); });
    if (e == s->entries.end())
        s->entries.append(Entry{key, value});
    else
        e->value = value;
}

QByteArray LangFileWriter::toUtf8() const
{
    QString text;
    for (const Section& s : m_sections) {
        // A blank line separates sections; none comes before the first.
        if (!text.isEmpty())
            text += u'\n';
        text += u'[' + s.name + u"]\n";
        for (const Entry& e : s.entries)
            text += e.key + u'=' + writtenValue(e.value) + u'\n';
    }
    return text.toUtf8();
}

void LangFileWriter::save(const QString& filePath) const
{
    QSaveFile f(filePath);
    const QByteArray bytes = toUtf8();
    // QSaveFile replaces the target only on commit, so a failed or short write leaves the old file
    // in place. The error names the path with native separators.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw UserError(QStringLiteral("\"%1\" dosyası yazılamadı: %2")
                            .arg(QDir::toNativeSeparators(filePath), f.errorString()));
}

} // namespace ostrima
