#include "printing/receipt_preview.h"

#include <algorithm>
#include <optional>

#include <QList>
#include <QStringList>

#include "printing/code_page.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

constexpr unsigned char HT = 0x09, LF = 0x0A, FF = 0x0C, CR = 0x0D, DLE = 0x10, ESC = 0x1B,
                        FS = 0x1C, GS = 0x1D;

QString hexByte(unsigned char b) { return QString::asprintf("%02X", b); }

// The command byte as manuals write it: "!", "E", "SP", or hex for the rest.
QString commandChar(unsigned char c)
{
    if (c == 0x20)
        return u"SP"_s;
    if (c > 0x20 && c < 0x7F)
        return QString(QChar(c));
    return hexByte(c);
}

// The byte stream read command by command, with the printer's state as it goes.
class ReceiptReader {
public:
    ReceiptReader(const QByteArray& bytes, const QByteArray& codePage)
        : m_bytes(bytes), m_decoder(codePage)
    {
    }

    ReceiptPreview read()
    {
        while (m_at < m_bytes.size())
            step();
        if (!m_line.segments.empty()) {
            m_line.printed = false;
            m_line.align = m_lineAlign.value_or(m_align);
            m_preview.lines.push_back(std::move(m_line));
        }
        return std::move(m_preview);
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_at = 0;
    CodePageDecoder m_decoder;

    ReceiptPreview m_preview;
    PreviewLine m_line;
    std::optional<PreviewAlign> m_lineAlign; // taken when the line's first character comes
    PreviewAlign m_align = PreviewAlign::Left;
    PreviewStyle m_style;
    bool m_emphasized = false;   // ESC E, ESC ! bit 3
    bool m_doubleStrike = false; // ESC G: looks the same on a thermal head

    unsigned char byte(qsizetype i) const { return static_cast<unsigned char>(m_bytes[i]); }
    qsizetype left() const { return m_bytes.size() - m_at; }

    void add(PreviewSegment::Kind kind, const QString& text)
    {
        m_line.segments.push_back({kind, text, {}});
    }

    void addChar(QChar c)
    {
        if (!m_lineAlign)
            m_lineAlign = m_align;
        m_style.emphasized = m_emphasized || m_doubleStrike;
        auto& segs = m_line.segments;
        if (!segs.empty() && segs.back().kind == PreviewSegment::Kind::Text
            && segs.back().style == m_style)
            segs.back().text += c;
        else
            segs.push_back({PreviewSegment::Kind::Text, QString(c), m_style});
    }

    // The buffer goes to paper; `textBreak` ends the text line too (LF, FF).
    void printLine(int feedLines, int feedDots, bool textBreak)
    {
        m_line.align = m_lineAlign.value_or(m_align);
        m_line.feedLines = feedLines;
        m_line.feedDots = feedDots;
        m_line.endsTextLine = textBreak;
        m_preview.lines.push_back(std::move(m_line));
        m_line = PreviewLine();
        m_lineAlign.reset();
    }

    // Takes `count` parameter bytes after the `prefixLength` bytes of a command named
    // `name`. When the data ends first, the command is kept by name with what there is,
    // marked, and nothing past the end is read.
    std::optional<QList<int>> params(qsizetype prefixLength, int count, const QString& name)
    {
        QList<int> values;
        const qsizetype available = std::min<qsizetype>(left() - prefixLength, count);
        for (qsizetype i = 0; i < available; ++i)
            values.append(byte(m_at + prefixLength + i));
        if (available < count) {
            add(PreviewSegment::Kind::Command, joined(name, values) + u" eksik"_s);
            m_at = m_bytes.size();
            return std::nullopt;
        }
        m_at += prefixLength + count;
        return values;
    }

    static QString joined(const QString& name, const QList<int>& values)
    {
        QString out = name;
        for (int v : values)
            out += u' ' + QString::number(v);
        return out;
    }

    // A command followed by `length` bytes of data (images, bar codes): named with its
    // parameters and the length, the data skipped.
    void skipData(const QString& name, qsizetype length)
    {
        QString text = name + u" + "_s + QString::number(length) + u" bayt"_s;
        if (length > left()) {
            text += u" eksik"_s;
            m_at = m_bytes.size();
        } else {
            m_at += length;
        }
        add(PreviewSegment::Kind::Command, text);
    }

    void unknown(qsizetype length)
    {
        QStringList hex;
        for (qsizetype i = 0; i < length; ++i)
            hex.append(hexByte(byte(m_at + i)));
        add(PreviewSegment::Kind::Command, u"? "_s + hex.join(u' '));
        m_at += length;
    }

    void step()
    {
        const unsigned char b = byte(m_at);
        switch (b) {
        case LF:
            ++m_at;
            printLine(1, -1, true);
            return;
        case CR:
            // CR LF is the line end of every print job; a CR of its own does nothing.
            ++m_at;
            if (m_at >= m_bytes.size() || byte(m_at) != LF)
                add(PreviewSegment::Kind::Command, u"CR"_s);
            return;
        case HT:
            ++m_at;
            add(PreviewSegment::Kind::Tab, u"HT"_s);
            return;
        case FF:
            ++m_at;
            add(PreviewSegment::Kind::Command, u"FF"_s);
            printLine(1, -1, true);
            return;
        case ESC:
            escCommand();
            return;
        case GS:
            gsCommand();
            return;
        case FS:
            fsCommand();
            return;
        case DLE:
            dleCommand();
            return;
        default:
            break;
        }
        if (b < 0x20 || b == 0x7F) {
            unknown(1);
            return;
        }
        const QChar c = m_decoder.decode(b);
        if (c.isNull()) {
            unknown(1);
            return;
        }
        ++m_at;
        addChar(c);
    }

    void setMode(int n)
    {
        m_style.fontB = n & 0x01;
        m_emphasized = n & 0x08;
        m_style.heightScale = (n & 0x10) ? 2 : 1;
        m_style.widthScale = (n & 0x20) ? 2 : 1;
        m_style.underline = (n & 0x80) ? 1 : 0;
    }

    // 0/1/2 or their digits '0'/'1'/'2'; nullopt for anything else.
    static std::optional<int> choice(int n, int last)
    {
        if (n >= 0 && n <= last)
            return n;
        if (n >= '0' && n <= '0' + last)
            return n - '0';
        return std::nullopt;
    }

    void escCommand()
    {
        if (left() < 2) {
            add(PreviewSegment::Kind::Command, u"ESC eksik"_s);
            m_at = m_bytes.size();
            return;
        }
        const unsigned char c = byte(m_at + 1);
        const QString name = u"ESC "_s + commandChar(c);
        auto take = [&](int count) { return params(2, count, name); };
        auto named = [&](const QList<int>& p) {
            add(PreviewSegment::Kind::Command, joined(name, p));
        };
        switch (c) {
        case '@':
            take(0);
            named({});
            m_style = PreviewStyle();
            m_emphasized = m_doubleStrike = false;
            m_align = PreviewAlign::Left;
            return;
        case '!':
            if (auto p = take(1)) {
                named(*p);
                setMode(p->at(0));
            }
            return;
        case 'E':
        case 'G':
            if (auto p = take(1)) {
                named(*p);
                (c == 'E' ? m_emphasized : m_doubleStrike) = p->at(0) & 0x01;
            }
            return;
        case '-':
            if (auto p = take(1)) {
                named(*p);
                if (auto u = choice(p->at(0), 2))
                    m_style.underline = *u;
            }
            return;
        case 'a':
            if (auto p = take(1)) {
                named(*p);
                if (auto a = choice(p->at(0), 2))
                    m_align = PreviewAlign(*a);
            }
            return;
        case 'M':
            if (auto p = take(1)) {
                named(*p);
                if (auto f = choice(p->at(0), 2))
                    m_style.fontB = *f != 0; // font C, where there is one, is as small as B
            }
            return;
        case 'd':
            if (auto p = take(1)) {
                named(*p);
                printLine(p->at(0), -1, false);
            }
            return;
        case 'J':
            if (auto p = take(1)) {
                named(*p);
                printLine(1, p->at(0), false);
            }
            return;
        case 'e':
            // Prints, then feeds backwards: most thermal printers refuse or limit a reverse
            // feed, so the preview leaves it out and moves on as after a printed line.
            if (auto p = take(1)) {
                named(*p);
                const bool ink = std::any_of(m_line.segments.begin(), m_line.segments.end(),
                                             [](const PreviewSegment& s) {
                                                 return s.kind == PreviewSegment::Kind::Text;
                                             });
                printLine(ink ? 1 : 0, -1, false);
            }
            return;
        case 'i':
        case 'm':
            take(0);
            add(PreviewSegment::Kind::Cut, name);
            return;
        case 'p': // drawer kick: pin, on time, off time
        case 'C': // the beeper of the tickets: three bytes
            if (auto p = take(3))
                named(*p);
            return;
        case '$':  // absolute position
        case '\\': // relative position
        case 'c':  // panel buttons, paper sensors
        case 'B':  // buzzer
            if (auto p = take(2))
                named(*p);
            return;
        case '2': // default line spacing
        case '<': // return home
        case 'S': // standard mode
        case 'L': // page mode
            take(0);
            named({});
            return;
        case 't': // code table: the preview reads the stream in the job's code page
        case 'R': // international character set
        case ' ': // character spacing
        case '3': // line spacing
        case '{': // upside down
        case 'V': // rotation
        case '=': // peripheral device
        case 'U': // unidirectional printing
        case 'r': // print colour
        case '%': // user-defined characters on/off
        case 'K': // reverse feed of some models
            if (auto p = take(1))
                named(*p);
            return;
        case '*': // bit image: mode, width in dots, then the columns
            if (auto p = take(3)) {
                const qsizetype dots = p->at(1) + 256 * p->at(2);
                const int m = p->at(0);
                skipData(joined(name, *p), (m == 32 || m == 33) ? 3 * dots : dots);
            }
            return;
        case '(': // function, length pL pH, then the data
            generic(name);
            return;
        case 'D': { // tab stops: up to 32 bytes, ended by NUL
            m_at += 2;
            qsizetype length = 0;
            while (length < left() && length < 32 && byte(m_at + length) != 0)
                ++length;
            if (length < left() && byte(m_at + length) == 0)
                ++length; // the NUL
            else if (length < 32)
                length = left() + 1; // the data ends before the NUL: cut short
            skipData(name, length);
            return;
        }
        default:
            unknown(2);
            return;
        }
    }

    // "X ( fn pL pH data": the function byte, the data length, the data.
    void generic(const QString& name)
    {
        if (auto p = params(2, 3, name))
            skipData(joined(name, *p), p->at(1) + 256 * p->at(2));
    }

    void gsCommand()
    {
        if (left() < 2) {
            add(PreviewSegment::Kind::Command, u"GS eksik"_s);
            m_at = m_bytes.size();
            return;
        }
        const unsigned char c = byte(m_at + 1);
        const QString name = u"GS "_s + commandChar(c);
        auto take = [&](int count) { return params(2, count, name); };
        auto named = [&](const QList<int>& p) {
            add(PreviewSegment::Kind::Command, joined(name, p));
        };
        switch (c) {
        case '!':
            if (auto p = take(1)) {
                named(*p);
                const int n = p->at(0);
                if ((n & 0x0F) <= 7 && (n >> 4) <= 7) {
                    m_style.widthScale = (n >> 4) + 1;
                    m_style.heightScale = (n & 0x0F) + 1;
                }
            }
            return;
        case 'V': {
            // Cut: m, and for the cuts that feed first, n.
            if (left() < 3) {
                params(2, 1, name);
                return;
            }
            const int m = byte(m_at + 2);
            const bool feeds = m == 65 || m == 66 || (m >= 97 && m <= 104);
            if (auto p = take(feeds ? 2 : 1))
                add(PreviewSegment::Kind::Cut, joined(name, *p));
            return;
        }
        case 'r': // status request
        case 'a': // automatic status back
        case 'I': // printer ID
        case 'B': // white on black
        case 'H': // bar code text position
        case 'f': // bar code text font
        case 'h': // bar code height
        case 'w': // bar code width
        case 'b': // smoothing
        case '/': // print a downloaded image
        case 'T': // print position in page mode
            if (auto p = take(1))
                named(*p);
            return;
        case 'L': // left margin
        case 'W': // print area width
        case 'P': // motion units
        case '$': // vertical position in page mode
            if (auto p = take(2))
                named(*p);
            return;
        case 'k': { // bar code: m, then the data (NUL-ended for m ≤ 6, else counted)
            if (left() < 3) {
                params(2, 1, name);
                return;
            }
            const int m = byte(m_at + 2);
            if (m <= 6) {
                qsizetype end = m_at + 3;
                while (end < m_bytes.size() && byte(end) != 0)
                    ++end;
                const qsizetype length = end - m_at - 3 + 1; // the NUL included
                m_at += 3;
                skipData(joined(name, {m}), length);
            } else if (auto p = take(2)) {
                skipData(joined(name, *p), p->at(1));
            }
            return;
        }
        case 'v': // raster image: m, width in bytes, height in dots, then the data
            if (auto p = take(6)) {
                if (p->at(0) != '0') {
                    named(*p);
                    return;
                }
                const qsizetype width = p->at(2) + 256 * p->at(3);
                const qsizetype height = p->at(4) + 256 * p->at(5);
                skipData(joined(name, *p), width * height);
            }
            return;
        case '(':
            generic(name);
            return;
        default:
            unknown(2);
            return;
        }
    }

    void fsCommand()
    {
        if (left() < 2) {
            add(PreviewSegment::Kind::Command, u"FS eksik"_s);
            m_at = m_bytes.size();
            return;
        }
        const unsigned char c = byte(m_at + 1);
        const QString name = u"FS "_s + commandChar(c);
        auto take = [&](int count) { return params(2, count, name); };
        switch (c) {
        case '.':
        case '&':
            take(0);
            add(PreviewSegment::Kind::Command, name);
            return;
        case '!':
        case '-':
        case 'C':
        case 'W':
            if (auto p = take(1))
                add(PreviewSegment::Kind::Command, joined(name, *p));
            return;
        case 'p': // print a stored logo
        case 'S':
            if (auto p = take(2))
                add(PreviewSegment::Kind::Command, joined(name, *p));
            return;
        case '(':
            generic(name);
            return;
        default:
            unknown(2);
            return;
        }
    }

    void dleCommand()
    {
        if (left() < 2) {
            add(PreviewSegment::Kind::Command, u"DLE eksik"_s);
            m_at = m_bytes.size();
            return;
        }
        switch (byte(m_at + 1)) {
        case 0x04: // real-time status
            if (auto p = params(2, 1, u"DLE EOT"_s))
                add(PreviewSegment::Kind::Command, joined(u"DLE EOT"_s, *p));
            return;
        case 0x05: // real-time request
            if (auto p = params(2, 1, u"DLE ENQ"_s))
                add(PreviewSegment::Kind::Command, joined(u"DLE ENQ"_s, *p));
            return;
        case 0x14: // real-time pulse and the like: function and two bytes
            if (auto p = params(2, 3, u"DLE DC4"_s))
                add(PreviewSegment::Kind::Command, joined(u"DLE DC4"_s, *p));
            return;
        default:
            unknown(2);
            return;
        }
    }
};

} // namespace

ReceiptPreview readReceipt(const QByteArray& bytes, const QByteArray& codePage)
{
    return ReceiptReader(bytes, codePage).read();
}

QString receiptText(const ReceiptPreview& preview)
{
    QString out;
    bool open = false; // a text line has begun and not yet ended
    for (const PreviewLine& line : preview.lines) {
        for (const PreviewSegment& s : line.segments) {
            if (s.kind == PreviewSegment::Kind::Text)
                out += s.text;
            else
                out += u'[' + s.text + u']';
            open = true;
        }
        if (line.endsTextLine) {
            out += u'\n';
            open = false;
        }
    }
    if (open)
        out += u'\n';
    return out;
}

} // namespace ostrima
