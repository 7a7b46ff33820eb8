#pragma once

#include <QAbstractButton>
#include <QList>
#include <QScrollArea>
#include <QString>

class QGridLayout;

namespace ostrima {

// How a tile is drawn: group tiles dark, product tiles light with a price badge, cards
// (features, favourites) light and compact.
enum class TileKind { Group, Product, Card };

// A large touch tile: its text wrapped over up to three lines and, when given, a badge
// (the price) in its lower right corner. A double tap reports doubleClicked() only, not a
// second click, so a screen can tell "choose" from "add at once".
class TileButton : public QAbstractButton {
    Q_OBJECT
public:
    TileButton(TileKind kind, const QString& text, const QString& badge, QWidget* parent = nullptr);

    QString badge() const { return m_badge; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TileKind m_kind;
    QString m_badge;
};

// Tiles in a fixed number of columns, scrolled by a finger (or the wide scroll bar) when
// there are more rows than room. The tile of the last touch stays marked when the grid is
// a choice (groups).
class TileGrid : public QScrollArea {
    Q_OBJECT
public:
    struct Tile {
        QString text;
        QString badge;
    };

    TileGrid(TileKind kind, QWidget* parent = nullptr);

    void setColumns(int columns);
    int columns() const { return m_columns; }
    void setTileHeight(int height);
    // A chosen tile stays marked until another one is touched.
    void setMarksChoice(bool marks) { m_marksChoice = marks; }
    // Marks tile `index` as the chosen one (-1: none), as a touch on it does.
    void setChosen(int index);
    int chosen() const; // -1: none
    void setTiles(const QList<Tile>& tiles);
    int count() const { return static_cast<int>(m_tiles.size()); }
    TileButton* tile(int index) const;

signals:
    void tileClicked(int index);
    void tileDoubleClicked(int index);

private:
    void placeTiles();

    TileKind m_kind;
    int m_columns = 4;
    int m_tileHeight = 64;
    bool m_marksChoice = false;
    QWidget* m_content = nullptr;
    QGridLayout* m_grid = nullptr;
    QList<TileButton*> m_tiles;
};

} // namespace ostrima
