#include "printing/receipt_preview.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Dots of the print head, one pixel each.
constexpr int kFontAWidth = 12, kFontAHeight = 24;
constexpr int kFontBWidth = 9, kFontBHeight = 17;
constexpr int kLineSpacing = 30; // the printers' default, 1/6 inch
constexpr int kTabStop = 8 * kFontAWidth;
constexpr int kMargin = 12;   // white paper around the print area
constexpr int kCutSpace = 10; // above and below a cut's dashed line

int cellWidth(const PreviewStyle& s) { return (s.fontB ? kFontBWidth : kFontAWidth); }
int cellHeight(const PreviewStyle& s) { return (s.fontB ? kFontBHeight : kFontAHeight); }

struct Glyph {
    QChar c;
    PreviewStyle style;
    int x = 0; // dots from the start of its row
    int width = 0;
    int height = 0;
};

// A row of print as the head prints it: a printer line, or the part of one that did not fit
// on the row before.
struct Row {
    std::vector<Glyph> glyphs;
    int width = 0;
    int height = 0; // the tallest character
};

// What goes on the paper, top to bottom.
struct Mark {
    enum class Kind { Glyphs, Cut } kind;
    int y = 0; // top of the row, or the cut's line
    Row row;
    int x = 0; // where the row starts (alignment)
};

// A monospace font filling one cell of the given size, regular and bold.
class CellFont {
public:
    CellFont(int width, int height, bool bold)
    {
        m_font = QFont(u"DejaVu Sans Mono"_s);
        m_font.setStyleHint(QFont::Monospace);
        m_font.setFixedPitch(true);
        m_font.setBold(bold);
        m_font.setPixelSize(100);
        const QFontMetricsF probe(m_font);
        const qreal advance = std::max<qreal>(probe.horizontalAdvance(u'M'), 1);
        const qreal tall = std::max<qreal>(probe.ascent() + probe.descent(), 1);
        m_font.setPixelSize(std::max(1, int(std::floor(std::min(width * 100 / advance,
                                                                  height * 100 / tall)))));
        const QFontMetricsF fm(m_font);
        m_advance = fm.horizontalAdvance(u'M');
        m_baseline = (height + fm.ascent() - fm.descent()) / 2;
        m_width = width;
    }

    // Draws `c` in the cell at the origin.
    void draw(QPainter& p, QChar c) const
    {
        p.setFont(m_font);
        p.drawText(QPointF((m_width - m_advance) / 2, m_baseline), QString(c));
    }

private:
    QFont m_font;
    qreal m_advance = 0;
    qreal m_baseline = 0;
    int m_width = 0;
};

class Layout {
public:
    explicit Layout(int columns) : m_paperWidth(columns * kFontAWidth) {}

    int paperWidth() const { return m_paperWidth; }
    int height() const { return m_y; }
    bool clipped() const { return m_clipped; }
    const std::vector<Mark>& marks() const { return m_marks; }

    void line(const PreviewLine& line)
    {
        if (m_clipped || !line.printed)
            return;
        Row row;
        bool cutAfter = false;
        for (const PreviewSegment& s : line.segments) {
            switch (s.kind) {
            case PreviewSegment::Kind::Text:
                for (QChar c : s.text) {
                    const int w = cellWidth(s.style) * s.style.widthScale;
                    const int h = cellHeight(s.style) * s.style.heightScale;
                    if (row.width + w > m_paperWidth && !row.glyphs.empty())
                        wrap(row, line.align);
                    row.glyphs.push_back({c, s.style, row.width, w, h});
                    row.width += w;
                    row.height = std::max(row.height, h);
                }
                break;
            case PreviewSegment::Kind::Tab:
                row.width = std::min(m_paperWidth, (row.width / kTabStop + 1) * kTabStop);
                break;
            case PreviewSegment::Kind::Cut:
                // At the start of a line the paper is cut before it; a cut among the
                // characters comes once they are printed.
                if (row.glyphs.empty() && row.width == 0 && !m_rowsInLine)
                    cut();
                else
                    cutAfter = true;
                break;
            case PreviewSegment::Kind::Command:
                break;
            }
        }
        place(row, line.align);
        if (line.feedDots >= 0)
            advance(line.feedDots);
        else if (line.feedLines > 0)
            advance(rowPitch(row) + (line.feedLines - 1) * kLineSpacing);
        m_rowsInLine = 0;
        if (cutAfter)
            cut();
    }

private:
    int m_paperWidth;
    int m_y = 0;
    int m_rowsInLine = 0;
    bool m_clipped = false;
    std::vector<Mark> m_marks;

    static int rowPitch(const Row& row) { return std::max(kLineSpacing, row.height); }

    void advance(int dots)
    {
        m_y += dots;
        if (m_y > kMaxPreviewHeight - 2 * kMargin) {
            m_y = kMaxPreviewHeight - 2 * kMargin;
            m_clipped = true;
        }
    }

    // Characters that do not fit go on at the start of the next row.
    void wrap(Row& row, PreviewAlign align)
    {
        place(row, align);
        advance(rowPitch(row));
        row = Row();
        ++m_rowsInLine;
    }

    void place(const Row& row, PreviewAlign align)
    {
        if (row.glyphs.empty() || m_clipped)
            return;
        int x = 0;
        if (align == PreviewAlign::Center)
            x = (m_paperWidth - row.width) / 2;
        else if (align == PreviewAlign::Right)
            x = m_paperWidth - row.width;
        Mark mark{Mark::Kind::Glyphs, m_y, row, std::max(0, x)};
        // A row shorter than the line spacing sits on the same baseline as a full one.
        mark.row.height = rowPitch(row);
        m_marks.push_back(std::move(mark));
    }

    void cut()
    {
        advance(kCutSpace);
        if (!m_clipped)
            m_marks.push_back({Mark::Kind::Cut, m_y, {}, 0});
        advance(kCutSpace);
    }
};

} // namespace

QImage receiptImage(const ReceiptPreview& preview, int columns, bool* clipped)
{
    Layout layout(std::clamp(columns, kMinPreviewColumns, kMaxPreviewColumns));
    for (const PreviewLine& line : preview.lines)
        layout.line(line);
    if (clipped)
        *clipped = layout.clipped();

    QImage image(layout.paperWidth() + 2 * kMargin, std::max(1, layout.height()) + 2 * kMargin,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::black);
    const CellFont fonts[2][2] = {
        {CellFont(kFontAWidth, kFontAHeight, false), CellFont(kFontAWidth, kFontAHeight, true)},
        {CellFont(kFontBWidth, kFontBHeight, false), CellFont(kFontBWidth, kFontBHeight, true)},
    };
    for (const Mark& m : layout.marks()) {
        if (m.kind == Mark::Kind::Cut) {
            QPen pen(Qt::black, 1, Qt::DashLine);
            p.setPen(pen);
            p.drawLine(0, kMargin + m.y, image.width(), kMargin + m.y);
            p.setPen(Qt::black);
            continue;
        }
        // Characters stand on the row's bottom, the tall ones reaching up.
        const int bottom = kMargin + m.y + m.row.height;
        for (const Glyph& g : m.row.glyphs) {
            const int left = kMargin + m.x + g.x;
            p.save();
            p.translate(left, bottom - g.height);
            p.scale(g.style.widthScale, g.style.heightScale);
            fonts[g.style.fontB][g.style.emphasized].draw(p, g.c);
            p.restore();
            if (g.style.underline > 0)
                p.fillRect(left, bottom - g.style.underline, g.width, g.style.underline,
                           Qt::black);
        }
    }
    p.end();
    return image;
}

} // namespace ostrima
