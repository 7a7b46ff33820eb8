/*
 * Paints and lays out large touch tiles. TileButton draws itself: a rounded box coloured by its
 * kind and by its checked and pressed state, its text wrapped by wrapped() into at most three
 * lines and shrunk for a narrow tile, and an optional pill badge. TileGrid is a scroll area around
 * one content widget with a grid layout. setTiles() deletes and rebuilds every button, turns each
 * button's clicks into index signals and has placeTiles() put them into m_columns columns. The
 * grid's tile height and choice flag reach only the buttons it creates, so setMarksChoice() must
 * come before setTiles() for the tiles to become checkable.
 */
#include "ui/tile_grid.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QScroller>
#include <QTextLayout>

#include "ui/style.h"

namespace ostrima {

namespace {

constexpr int kRadius = 8;
constexpr int kPadding = 8;

// The text broken into lines of the given width, at most `maxLines`, the last one elided.
QStringList wrapped(const QString& text, const QFont& font, int width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    // End of the last full line, so the last, elided line carries everything not shown yet: with
    // maxLines 3 and text needing five lines, two lines are kept and the third holds the rest,
    // whitespace simplified, cut with an ellipsis at the width.
    int consumed = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The caller passes a maxLines of at least 1; with 1 the first pass already elides the
        // whole text into one line.
        if (lines.size() == maxLines - 1) {
            const QFontMetrics fm(font);
            lines << fm.elidedText(text.mid(consumed).simplified(), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    return lines;
}

} // namespace

TileButton::TileButton(TileKind kind, const QString& text, const QString& badge, QWidget* parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_badge(badge)
{
    setText(text);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

QSize TileButton::sizeHint() const
{
    return {140, 72};
}

QSize TileButton::minimumSizeHint() const
{
    return {touch::targetSize + 24, touch::targetSize};
}

void TileButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base handler would treat the double click as a second press; leaving it out means the
    // second release is no click, so a double tap gives one clicked() and one doubleClicked().
    // Other buttons are accepted and dropped.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    event->accept();
}

void TileButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by 1.5 px, half the widest 3 px border, so the stroke is not clipped at the edges.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const bool down = isDown();
    const bool marked = isChecked();

    QColor fill, border, ink;
    if (m_kind == TileKind::Group) {
        fill = marked ? touch::accent : touch::navigationLight;
        border = marked ? touch::accentPressed : touch::navigation;
        ink = Qt::white;
    } else {
        fill = marked ? QColor(0xbb, 0xde, 0xfb) : touch::panel;
        border = marked ? touch::accent : touch::border;
        ink = touch::text;
    }
    if (down)
        fill = fill.darker(125);
    if (!isEnabled())
        ink = touch::mutedText;
    QPainterPath path;
    path.addRoundedRect(r, kRadius, kRadius);
    p.fillPath(path, fill);
    p.setPen(QPen(border, marked ? 3 : 1.5));
    p.drawPath(path);

    QFont font = this->font();
    font.setBold(true);
    font.setPixelSize(m_kind == TileKind::Card ? 15 : 16);
    QFont badgeFont = font;
    badgeFont.setPixelSize(14);
    // A narrow tile (a portrait screen) sets its words and its badge smaller before it cuts
    // them.
    const int room = width() - 2 * kPadding;
    // The font shrinks in proportion to the widest single word: room 100 and a widest word of 150
    // at 16 px give 16*100/150 = 10, raised to the 11 px floor.
    int widest = 0;
    for (const QString& word : text().split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, QFontMetrics(font).horizontalAdvance(word));
    if (widest > room && room > 0)
        font.setPixelSize(std::max(11, font.pixelSize() * room / widest));
    // The badge font loses a pixel at a time, down to 10 px, until the pill (text plus 14 px) fits
    // the tile width less 12 px.
    while (badgeFont.pixelSize() > 10 &&
           QFontMetrics(badgeFont).horizontalAdvance(m_badge) + 14 > width() - 12)
        badgeFont.setPixelSize(badgeFont.pixelSize() - 1);
    const QFontMetrics bm(badgeFont);
    const int badgeHeight = m_badge.isEmpty() ? 0 : bm.height() + 4;

    // Text above the badge row, centred in what is left.
    QRect textArea = rect().adjusted(kPadding, kPadding - 2, -kPadding, -kPadding - badgeHeight);
    const QFontMetrics fm(font);
    // How many lines fit, at least one and capped at three below: an area 44 px high with a line
    // spacing of 19 takes two lines.
    const int maxLines = std::max(1, textArea.height() / fm.lineSpacing());
    const QStringList lines = wrapped(text(), font, textArea.width(), std::min(maxLines, 3));
    const int blockHeight = static_cast<int>(lines.size()) * fm.lineSpacing();
    int y = textArea.top() + std::max(0, (textArea.height() - blockHeight) / 2);
    p.setFont(font);
    p.setPen(ink);
    for (const QString& line : lines) {
        p.drawText(QRect(textArea.left(), y, textArea.width(), fm.lineSpacing()),
                   Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += fm.lineSpacing();
    }

    if (!m_badge.isEmpty()) {
        const int w = bm.horizontalAdvance(m_badge) + 14;
        // The pill sits 6 px from the right and 5 px from the bottom; the 14 px added to the text
        // width leaves 7 px on each side.
        const QRectF badge(width() - w - 6, height() - badgeHeight - 5, w, badgeHeight);
        QPainterPath pill;
        pill.addRoundedRect(badge, badgeHeight / 2.0, badgeHeight / 2.0);
        p.fillPath(pill, m_kind == TileKind::Group ? QColor(Qt::white) : touch::occupied);
        p.setFont(badgeFont);
        p.setPen(m_kind == TileKind::Group ? touch::text : QColor(Qt::white));
        p.drawText(badge, Qt::AlignCenter, m_badge);
    }
}

TileGrid::TileGrid(TileKind kind, QWidget* parent)
    : QScrollArea(parent)
    , m_kind(kind)
{
    // The content follows the viewport width and there is no horizontal scroll bar, so the columns
    // always share the visible width.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("tiles"));
    m_grid = new QGridLayout(m_content);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(6);
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
}

void TileGrid::setColumns(int columns)
{
    // At least one column, since placeTiles() divides by it; an unchanged count skips the
    // relayout.
    columns = std::max(1, columns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    placeTiles();
}

void TileGrid::setTileHeight(int height)
{
    m_tileHeight = std::max(touch::targetSize, height);
    for (TileButton* t : m_tiles)
        t->setFixedHeight(m_tileHeight);
    verticalScrollBar()->setSingleStep(m_tileHeight / 2);
}

void TileGrid::setTiles(const QList<Tile>& tiles)
{
    // Deleting the old buttons drops their connections too; an index from an earlier signal means
    // nothing after this.
    qDeleteAll(m_tiles);
    m_tiles.clear();
    for (int i = 0; i < tiles.size(); ++i) {
        auto* t = new TileButton(m_kind, tiles[i].text, tiles[i].badge, m_content);
        t->setObjectName(QStringLiteral("tile%1").arg(i));
        t->setFixedHeight(m_tileHeight);
        t->setCheckable(m_marksChoice);
        t->setAutoExclusive(m_marksChoice);
        connect(t, &TileButton::clicked, this, [this, i] { emit tileClicked(i); });
        connect(t, &TileButton::doubleClicked, this, [this, i] { emit tileDoubleClicked(i); });
        m_tiles << t;
    }
    placeTiles();
    verticalScrollBar()->setValue(0); // the first page
}

void TileGrid::setChosen(int index)
{
    for (int i = 0; i < m_tiles.size(); ++i) {
        // Auto-exclusion is lifted for the change because Qt refuses to uncheck the checked button
        // of an exclusive set. Index -1 or any index out of range leaves none checked, and with
        // m_marksChoice false all are unchecked.
        m_tiles[i]->setAutoExclusive(false);
        m_tiles[i]->setChecked(m_marksChoice && i == index);
        m_tiles[i]->setAutoExclusive(m_marksChoice);
    }
}

int TileGrid::chosen() const
{
    for (int i = 0; i < m_tiles.size(); ++i)
        if (m_tiles[i]->isChecked())
            return i;
    return -1;
}

TileButton* TileGrid::tile(int index) const
{
    return index >= 0 && index < m_tiles.size() ? m_tiles[index] : nullptr;
}

void TileGrid::placeTiles()
{
    // takeAt() returns the layout item; deleting it frees the item only, and the button stays for
    // re-adding below.
    while (m_grid->count() > 0)
        delete m_grid->takeAt(0);
    // The layout keeps its old row and column counts, so the stretches of an earlier arrangement
    // are cleared before new ones are set.
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setColumnStretch(c, 0);
    for (int r = 0; r < m_grid->rowCount(); ++r)
        m_grid->setRowStretch(r, 0);
    for (int i = 0; i < m_tiles.size(); ++i)
        m_grid->addWidget(m_tiles[i], i / m_columns, i % m_columns);
    for (int c = 0; c < m_columns; ++c)
        m_grid->setColumnStretch(c, 1);
    // Rows rounded up: 10 tiles in 4 columns give 3 rows, and the stretch goes to row 3, the first
    // empty one, which takes the spare height below the tiles; no tiles puts it on row 0.
    const int rows = (static_cast<int>(m_tiles.size()) + m_columns - 1) / m_columns;
    m_grid->setRowStretch(rows, 1); // tiles stay at the top
}

} // namespace ostrima
