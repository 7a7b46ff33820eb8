#include "printing/code_page.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include <iconv.h>

namespace ostrima {

namespace {

// Length of the UTF-8 sequence starting with `lead` (1 for a stray byte).
size_t utf8Length(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

iconv_t handle(void* cd) { return static_cast<iconv_t>(cd); }

} // namespace

CodePageEncoder::CodePageEncoder(const QByteArray& codePage)
    : m_cd(iconv_open(codePage.constData(), "UTF-8"))
{
    if (m_cd == reinterpret_cast<void*>(-1))
        throw std::invalid_argument("unknown code page " + codePage.toStdString());
}

CodePageEncoder::~CodePageEncoder() { iconv_close(handle(m_cd)); }

QByteArray CodePageEncoder::encode(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    // A single-byte code page never needs more bytes than the UTF-8 form has.
    out.resize(utf8.size() + 1);
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char* dst = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(handle(m_cd), &in, &inLeft, &dst, &outLeft) != size_t(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            throw std::runtime_error("iconv failed");
        // A character the code page lacks: "?" in its place, and on with the next one.
        iconv(handle(m_cd), nullptr, nullptr, nullptr, nullptr);
        const size_t skip = std::min(inLeft, utf8Length(static_cast<unsigned char>(*in)));
        in += skip;
        inLeft -= skip;
        *dst++ = '?';
        --outLeft;
    }
    out.resize(out.size() - qsizetype(outLeft));
    return out;
}

CodePageDecoder::CodePageDecoder(const QByteArray& codePage)
{
    const iconv_t cd = iconv_open("UTF-8", codePage.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::invalid_argument("unknown code page " + codePage.toStdString());
    for (int b = 0; b < 256; ++b) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char in[1] = {char(b)};
        char out[8] = {};
        char* src = in;
        char* dst = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        if (iconv(cd, &src, &inLeft, &dst, &outLeft) == size_t(-1) || inLeft != 0)
            continue; // undefined in this code page
        const QString text = QString::fromUtf8(out, dst - out);
        if (text.size() == 1)
            m_table[b] = text.front();
    }
    iconv_close(cd);
}

} // namespace ostrima
