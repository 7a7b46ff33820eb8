/*
 * Draws a hall map as a scrollable grid of rounded tiles and turns touches into cell signals.
 * setMap copies the HallMap, shows its problem text in a banner above the grid and recomputes the
 * layout. cellSize, columnCount and rowCount derive the grid from the map and the current viewport
 * size. placeRect and placeAt convert between a cell index and a viewport position by way of the
 * scroll bar values. A click is emitted only when press and release land on the same cell with no
 * scrolling in between.
 */
#include "service/hall_map_view.h"

#include <cmath>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QScroller>

#include "ui/style.h"
#include "ui/table_icons.h"

namespace ostrima {

namespace {

// Gap between tiles and border around the grid, in pixels; layout, hit testing and content size
// all use these same values.
constexpr int kGap = 8;
constexpr int kMargin = 8;
// A tile never narrows below this width when columns are squeezed into the view.
constexpr int kMinimumCellWidth = 56;
constexpr int kMinimumCellHeight = 64;
constexpr qreal kRadius = 10;
// Sizes used when the map's font sizes are zero or negative.
constexpr double kDefaultFontSize = 11;
constexpr double kDefaultCodeSize = 18;

QColor readableTextOn(const QColor& fill)
{
    // Fills lighter than 0.6 get the theme's dark text colour; darker fills get white.
    return fill.lightnessF() > 0.6 ? touch::text : QColor(Qt::white);
}

QFont cellFont(double pointSize, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pointSize > 0 ? pointSize : kDefaultFontSize);
    f.setBold(bold);
    return f;
}

// A table's code and amount are what a waiter reads on a narrow map: the font gets smaller
// (down to a little over half) before the text is cut.
QFont fitting(QFont f, const QString& text, int width)
{
    // The font shrinks in 10 % steps: from 20 pt it goes to 18, 16.2, 14.58 and so on, stopping at
    // the first size that fits or once it is at or below 9 pt. Beyond that point the callers elide
    // the text.
    const double smallest = f.pointSizeF() * 0.45;
    while (f.pointSizeF() > smallest && QFontMetrics(f).horizontalAdvance(text) > width)
        f.setPointSizeF(f.pointSizeF() * 0.9);
    return f;
}

} // namespace

HallMapView::HallMapView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("grid"));
    setFrameShape(QFrame::NoFrame);
    // The tiles narrow to the view so that every column is on it; only a view too narrow
    // for the columns at a finger's width scrolls sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A finger drags the map; a mouse uses the scroll bars.
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);

    // The banner is a child of the scroll area, not of the viewport. updateLayout places it above
    // the viewport.
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("gridProblem"));
    m_problem->setWordWrap(true);
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setStyleSheet(QStringLiteral(
        "QLabel { background: #fff3cd; color: #5d4100; border: 1px solid #e0b100;"
        " border-radius: 6px; padding: 8px 12px; font-size: 17px; font-weight: bold; }"));
    m_problem->hide();
}

void HallMapView::setMap(const HallMap& map)
{
    // The pressed index is dropped because it may point at a different cell in the new map.
    m_map = map;
    m_pressed = -1;
    m_problem->setText(m_map.problem);
    // Visibility is set before updateLayout, which reads isHidden to reserve room for the banner.
    m_problem->setVisible(!m_map.problem.isEmpty());
    updateLayout();
    viewport()->update();
}

void HallMapView::setSelectedCode(const QString& code)
{
    const QString trimmed = code.trimmed();
    // The code is compared trimmed, and an unchanged selection causes no repaint.
    if (trimmed == m_selected)
        return;
    m_selected = trimmed;
    viewport()->update();
}

QSize HallMapView::cellSize() const
{
    // A configured size below 1 uses the fallback size.
    int w = m_map.cellWidth >= 1 ? static_cast<int>(m_map.cellWidth) : fallbackCellWidth;
    int h = m_map.cellHeight >= 1 ? static_cast<int>(m_map.cellHeight) : fallbackCellHeight;
    // The configured columns narrow the tiles to the view's width rather than hide a column
    // behind a scroll bar; a tile never gets narrower than a finger needs.
    if (m_map.columns > 0) {
        // Example: a viewport 800 wide with 6 columns gives room = 800 - 16 - 40 = 744, or 124 per
        // tile. A configured 150 becomes 124. If the share falls below 56, the width stays at 56
        // and the view scrolls sideways.
        const int room = viewport()->width() - 2 * kMargin - (m_map.columns - 1) * kGap;
        w = std::max(kMinimumCellWidth, std::min(w, room / m_map.columns));
        // The rows, too, shrink to the view's height before the map scrolls.
        const int cells = static_cast<int>(m_map.cells.size());
        // Uses the larger of the map's row count and the rows its cells need, which includes the
        // new-table cell.
        const int rows = std::max(m_map.rows, (cells + m_map.columns - 1) / m_map.columns);
        if (rows > 0) {
            const int height = viewport()->height() - 2 * kMargin - (rows - 1) * kGap;
            // The height shrinks toward the view but never below the smaller of the configured
            // height and 64. Example: h = 100, a 400-high view and 10 rows give 312 / 10 = 31, so
            // the tile is 64 high.
            h = std::max(std::min(h, kMinimumCellHeight), std::min(h, height / rows));
        }
    }
    return {w, h};
}

int HallMapView::columnCount() const
{
    if (m_map.columns > 0)
        return m_map.columns;
    // Without a usable column count the tiles fill the width of the view, so the terminal
    // stays workable while the problem above says what to configure.
    const int fit = (viewport()->width() - 2 * kMargin + kGap) / (cellSize().width() + kGap);
    return std::max(1, fit);
}

int HallMapView::rowCount() const
{
    const int cells = static_cast<int>(m_map.cells.size());
    const int needed = (cells + columnCount() - 1) / columnCount();
    return std::max(m_map.rows, needed);
}

QSize HallMapView::contentSize() const
{
    const QSize c = cellSize();
    const int cols = columnCount();
    const int rows = rowCount();
    // n tiles, n - 1 gaps between them, and a margin on each side.
    return {2 * kMargin + cols * c.width() + std::max(0, cols - 1) * kGap,
            2 * kMargin + rows * c.height() + std::max(0, rows - 1) * kGap};
}

void HallMapView::updateLayout()
{
    int top = 0;
    if (!m_problem->isHidden()) {
        // The vertical scroll bar runs the full height, beside the banner, too.
        const int w = viewport()->width() - 2 * kMargin;
        // heightForWidth returns a negative value when the label has no height-for-width, so the
        // size hint is used instead.
        top = m_problem->heightForWidth(w);
        if (top < 0)
            top = m_problem->sizeHint().height();
        m_problem->setGeometry(kMargin, kMargin, w, top);
        top += kMargin;
    }
    // The viewport starts below the banner, so every grid coordinate stays relative to the
    // viewport's top.
    setViewportMargins(0, top, 0, 0);
    const QSize content = contentSize();
    const QSize view = viewport()->size();
    // Each range is the content that overflows the view, never negative; a single step moves half
    // a tile.
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(cellSize().width() / 2);
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(cellSize().height() / 2);
}

QRect HallMapView::placeRect(int place) const
{
    const int cols = columnCount();
    // Indices outside the grid give a null rect, which paintEvent skips.
    if (place < 0 || place >= cols * rowCount())
        return {};
    const QSize c = cellSize();
    // The scroll offsets are subtracted so the rect is in viewport coordinates.
    const int x = kMargin + (place % cols) * (c.width() + kGap) - horizontalScrollBar()->value();
    const int y = kMargin + (place / cols) * (c.height() + kGap) - verticalScrollBar()->value();
    return {QPoint(x, y), c};
}

int HallMapView::placeAt(const QPoint& pos) const
{
    const QSize c = cellSize();
    const int x = pos.x() + horizontalScrollBar()->value() - kMargin;
    const int y = pos.y() + verticalScrollBar()->value() - kMargin;
    if (x < 0 || y < 0)
        return -1;
    const int col = x / (c.width() + kGap);
    const int row = y / (c.height() + kGap);
    // Example: 100-wide tiles with an 8 gap put x = 210 in column 1 at offset 102, which is in the
    // gap, so no cell is hit.
    if (x % (c.width() + kGap) >= c.width() || y % (c.height() + kGap) >= c.height())
        return -1; // in the gap between tiles
    if (col >= columnCount() || row >= rowCount())
        return -1;
    return row * columnCount() + col;
}

QString HallMapView::placeText(int place) const
{
    return place >= 0 && place < static_cast<int>(m_map.cells.size()) ? m_map.cells[place].text
                                                                       : QString();
}

QSize HallMapView::sizeHint() const
{
    const QSize content = contentSize();
    // The hint is the content size, capped at 1000 × 700.
    return {std::min(content.width(), 1000), std::min(content.height(), 700)};
}

void HallMapView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateLayout();
}

void HallMapView::scrollContentsBy(int, int)
{
    // Scrolling cancels a pending press so a finger drag never ends in a click. The whole viewport
    // is repainted because tile positions depend on the scroll values.
    m_pressed = -1;
    viewport()->update();
}

void HallMapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = placeAt(event->position().toPoint());
    // The scroll position at press time lets the release tell a tap from a drag.
    m_pressScroll = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
    viewport()->update();
}

void HallMapView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int place = placeAt(event->position().toPoint());
    const bool scrolled =
        m_pressScroll != QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const bool click = place >= 0 && place == m_pressed && !scrolled;
    m_pressed = -1;
    viewport()->update();
    if (click)
        emit cellClicked(placeText(place));
}

void HallMapView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int place = placeAt(event->position().toPoint());
    // A double click needs no matching press; any hit on a cell emits.
    if (place >= 0)
        emit cellDoubleClicked(placeText(place));
}

void HallMapView::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRect dirty = event->rect();
    // Only the dirty area is cleared, and tiles outside it are not painted.
    p.fillRect(dirty, touch::workArea);
    const int count = static_cast<int>(m_map.cells.size());
    for (int i = 0; i < count; ++i) {
        const QRect r = placeRect(i);
        if (r.isNull() || !r.intersects(dirty))
            continue;
        const MapCell& cell = m_map.cells[i];
        // Matching ignores case and surrounding blanks; the new-table cell is never shown as
        // selected.
        const bool selected = !m_selected.isEmpty() && !cell.newTableCell &&
                              cell.code.trimmed().compare(m_selected, Qt::CaseInsensitive) == 0;
        paintCell(p, cell, r, i == m_pressed, selected);
    }
}

void HallMapView::paintCell(QPainter& p, const MapCell& cell, const QRect& r, bool pressed,
                            bool selected)
{
    // The tile is inset by 1.5 px so the border pen stays inside the cell.
    const QRectF tile = QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5);
    // Example: a 100 × 80 cell gets an icon 24 px across, which is 30 % of the shorter side, kept
    // within 20 to 40.
    const int iconSize = std::clamp(std::min(r.width(), r.height()) * 30 / 100, 20, 40);

    if (cell.newTableCell) {
        QColor fill(0xe3, 0xf2, 0xfd);
        if (pressed)
            fill = fill.darker(115);
        p.setPen(QPen(touch::accent, 2.5, Qt::DashLine));
        p.setBrush(fill);
        p.drawRoundedRect(tile, kRadius, kRadius);
        const int big = std::clamp(std::min(r.width(), r.height()) * 55 / 100, 24, 72);
        const QRect iconRect(r.center().x() - big / 2 + 1, r.center().y() - big / 2 + 1, big, big);
        p.drawPixmap(iconRect, tableIconPixmap(static_cast<int>(TableIcon::NewTable), big));
        return;
    }

    QColor fill;
    QColor border;
    // A table colour wins over blocked, blocked over occupied, and occupied over a free tile.
    if (cell.background) {
        fill = QColor::fromRgb(*cell.background);
        border = fill.darker(130);
    } else if (cell.blocked) {
        fill = touch::blocked;
        border = fill.darker(130);
    } else if (cell.occupied) {
        fill = touch::occupied;
        border = fill.darker(130);
    } else {
        fill = touch::panel;
        border = touch::border;
    }
    if (pressed)
        fill = fill.darker(120);
    // The text colour is chosen from the fill after the pressed darkening, so it stays readable.
    const QColor ink = readableTextOn(fill);

    // A lower edge gives the tile the depth of a key; it flattens while pressed.
    if (!pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(border);
        // The border colour, shifted 2 px down and drawn first, shows as a lower edge under the
        // tile.
        p.drawRoundedRect(tile.translated(0, 2), kRadius, kRadius);
    }
    p.setPen(QPen(border, 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(tile, kRadius, kRadius);
    if (selected) {
        p.setPen(QPen(touch::accent, 4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(tile.adjusted(-0.5, -0.5, 0.5, 0.5), kRadius, kRadius);
        p.setPen(QPen(Qt::white, 1.5));
        p.drawRoundedRect(tile.adjusted(2.5, 2.5, -2.5, -2.5), kRadius - 2, kRadius - 2);
    }

    const bool hasIcon = cell.icon != TableIcon::None;
    if (hasIcon) {
        const QRect iconRect(r.right() - iconSize - 5, r.top() + 5, iconSize, iconSize);
        p.drawPixmap(iconRect, tableIconPixmap(static_cast<int>(cell.icon), iconSize));
    }

    const QStringList lines = cell.text.split(u'\r');
    const QString code = lines.value(0).trimmed();
    // A narrow tile keeps its room for the text.
    const int pad = std::clamp(r.width() / 10, 3, 9);
    const QRect inner = r.adjusted(pad, 6, -pad, -7);

    // A free table has one text line, the code; occupied tables carry name and amount lines as
    // well.
    if (!cell.occupied && lines.size() < 2) {
        // A free table: its code, large and bold, in the middle of the tile.
        QFont f = fitting(cellFont(m_map.codeSize > 0 ? m_map.codeSize : kDefaultCodeSize, cell.bold),
                          code, inner.width());
        p.setFont(f);
        QFontMetrics fm(f);
        QColor codeInk = ink;
        // Only tiles without a table colour and not blocked get black (no name) or accent code
        // text.
        if (!cell.background && !cell.blocked)
            codeInk = cell.nameless ? QColor(Qt::black) : touch::accent;
        p.setPen(codeInk);
        p.drawText(inner, Qt::AlignCenter, fm.elidedText(code, Qt::ElideRight, inner.width()));
        return;
    }

    // An occupied table: code at the top, waiter or account in the middle, amount below.
    const double base = m_map.fontSize > 0 ? m_map.fontSize : kDefaultFontSize;
    QFont codeFont = cellFont(base * 1.35, true);
    QFont nameFont = cellFont(base, false);
    QFont amountFont = cellFont(base * 1.1, true);
    p.setPen(ink);

    QRect codeRect = inner;
    // The code stops short of the icon so the two never overlap.
    if (hasIcon)
        codeRect.setRight(r.right() - iconSize - 8);
    codeFont = fitting(codeFont, code, codeRect.width());
    amountFont = fitting(amountFont, lines.value(2).trimmed(), inner.width());
    p.setFont(codeFont);
    QFontMetrics cfm(codeFont);
    codeRect.setHeight(cfm.height());
    p.drawText(codeRect, Qt::AlignLeft | Qt::AlignVCenter,
               cfm.elidedText(code, Qt::ElideRight, codeRect.width()));

    QFontMetrics afm(amountFont);
    // The amount sits at the bottom right and is elided from the left, so its last digits stay
    // visible.
    QRect amountRect(inner.left(), inner.bottom() - afm.height() + 1, inner.width(), afm.height());
    p.setFont(amountFont);
    p.drawText(amountRect, Qt::AlignRight | Qt::AlignVCenter,
               afm.elidedText(lines.value(2).trimmed(), Qt::ElideLeft, amountRect.width()));

    nameFont = fitting(nameFont, lines.value(1).trimmed(), inner.width());
    QFontMetrics nfm(nameFont);
    // The name takes whatever height is left between the code and the amount.
    QRect nameRect(inner.left(), codeRect.bottom() + 1, inner.width(),
                   amountRect.top() - codeRect.bottom() - 1);
    p.setFont(nameFont);
    p.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
               nfm.elidedText(lines.value(1).trimmed(), Qt::ElideRight, nameRect.width()));
}

} // namespace ostrima
