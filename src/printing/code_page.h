#pragma once

#include <QByteArray>
#include <QString>

namespace ostrima {

// Text in a single-byte code page ("CP1254", "CP857", "ISO-8859-9", ... as iconv names
// them). Characters the code page lacks become "?".
class CodePageEncoder {
public:
    // Throws std::invalid_argument when iconv does not know the code page.
    explicit CodePageEncoder(const QByteArray& codePage);
    ~CodePageEncoder();
    CodePageEncoder(const CodePageEncoder&) = delete;
    CodePageEncoder& operator=(const CodePageEncoder&) = delete;

    QByteArray encode(const QString& text);

private:
    void* m_cd; // iconv_t
};

// The other way: the character each byte of a single-byte code page stands for.
class CodePageDecoder {
public:
    // Throws std::invalid_argument when iconv does not know the code page.
    explicit CodePageDecoder(const QByteArray& codePage);

    // The character of `byte`, or a null QChar when the code page leaves the byte undefined.
    QChar decode(unsigned char byte) const { return m_table[byte]; }

private:
    QChar m_table[256];
};

} // namespace ostrima
