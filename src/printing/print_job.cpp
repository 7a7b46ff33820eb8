/*
 * Implements PrintJob, which records text and control lines in order and turns them into bytes
 * only on request: text lines through a CodePageEncoder for the given code page, control lines as
 * they are, each followed by CR LF. Also builds PrintError's message and the esc control
 * sequences.
 */
#include "printing/print_job.h"

#include "printing/code_page.h"

namespace ostrima {

using namespace Qt::StringLiterals;

PrintError::PrintError(const QString& printer, const QString& reason)
    : Error(printer + u" yazıcısına yazılamadı: "_s + reason)
    , m_printer(printer)
    , m_reason(reason)
{
}

void PrintJob::text(const QString& line) { m_lines.push_back({false, line, {}}); }

void PrintJob::empty(int count)
{
    // A count of zero or less adds no line.
    for (int i = 0; i < count; ++i)
        text(QString());
}

void PrintJob::control(const QByteArray& bytes) { m_lines.push_back({true, {}, bytes}); }

QByteArray PrintJob::bytes(const QByteArray& codePage) const
{
    CodePageEncoder encoder(codePage);
    QByteArray out;
    for (const Line& line : m_lines) {
        out += line.isControl ? line.bytes : encoder.encode(line.text);
        out += "\r\n";
    }
    return out;
}

QList<QByteArray> PrintJob::lineBytes(const QByteArray& codePage) const
{
    CodePageEncoder encoder(codePage);
    QList<QByteArray> out;
    for (const Line& line : m_lines)
        out << (line.isControl ? line.bytes : encoder.encode(line.text)) + "\r\n";
    return out;
}

bool PrintJob::isTextLine(int index, const QString& text) const
{
    // Out-of-range indexes and control lines never match, so a marker with empty text matches only
    // real empty text lines.
    return index >= 0 && index < lineCount() && !m_lines[size_t(index)].isControl
        && m_lines[size_t(index)].text == text;
}

namespace esc {

namespace {
// Building from a byte list keeps zero bytes, such as the parameter of mode(0), where a C string
// literal would end.
QByteArray seq(std::initializer_list<unsigned char> bytes)
{
    QByteArray out;
    for (unsigned char b : bytes)
        out += char(b);
    return out;
}
} // namespace

QByteArray mode(unsigned char n) { return seq({0x1B, 0x21, n}); }
QByteArray modeNoParameter() { return seq({0x1B, 0x21}); }
QByteArray lone() { return seq({0x1B}); }
QByteArray partialCut() { return seq({0x1B, 0x69}); }
QByteArray reverseFeedNoParameter() { return seq({0x1B, 0x65}); }
QByteArray reverseFeed(unsigned char n) { return seq({0x1B, 0x65, n}); }
QByteArray feed(unsigned char n) { return seq({0x1B, 0x64, n}); }
QByteArray beeper() { return seq({0x1B, 0x43, 0x03, 0x02, 0x03}); }
QByteArray drawerKick(char pin) { return seq({0x1B, 0x70, static_cast<unsigned char>(pin), 0x64}); }

} // namespace esc
} // namespace ostrima
