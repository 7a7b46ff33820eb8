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

} // namespace ostrima
