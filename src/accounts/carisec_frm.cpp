/*
 * Builds the customer selection dialog. Two search boxes are typed into from an on-screen
 * keyboard, each text change re-queries CustomerAccounts by name or by code and refills the card
 * list, and a second tab lists occupied rooms as tiles. open resets the boxes, loads the rooms and
 * all cards, then blocks in exec. The two entry points differ only in m_forTable, which decides
 * whether choosing a card or room also puts the current table on it and whether the room tab and
 * "Cari Iptal" are offered. m_cards holds the cards in the order the list shows them, so a list
 * row indexes straight into it, and m_done records whether the table's account was changed.
 */
#include "accounts/carisec_frm.h"

#include <algorithm>

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "accounts/yenimusteri_frm.h"
#include "core/errors.h"
#include "core/interaction.h"
#include "core/number_format.h"
#include "ui/screen_fit.h"
#include "ui/style.h"
#include "ui/tile_grid.h"
#include "ui/turkish_keyboard.h"

using namespace ostrima;

namespace {

// The buttons never take focus, so pressing one leaves focus, and with it the keyboard's target,
// in the search box.
QPushButton* button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(touch::targetSize + 8);
    return b;
}

} // namespace

carisec_frm::carisec_frm(const Terminal& terminal, QWidget* parent)
    : QDialog(parent), m_t(terminal)
{
    setObjectName(QStringLiteral("carisec_frm"));
    setWindowTitle(QStringLiteral("Müşteri Seçimi"));
    setModal(true);

    auto* search = new QGridLayout;
    auto* lblUnvan = new QLabel(QStringLiteral("Cari Ünvan"), this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtunvan"));
    m_name->setMinimumHeight(touch::targetSize);
    m_name->setMaxLength(30);
    auto* lblKod = new QLabel(QStringLiteral("Cari Kodu"), this);
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("edtkod"));
    m_code->setMinimumHeight(touch::targetSize);
    m_code->setMaxLength(20);
    search->addWidget(lblUnvan, 0, 0);
    search->addWidget(m_name, 0, 1);
    search->addWidget(lblKod, 0, 2);
    search->addWidget(m_code, 0, 3);
    search->setColumnStretch(1, 3);
    search->setColumnStretch(3, 2);
    // Each text change in either box starts a new search that replaces the list; the text of the
    // other box is not combined into it.
    connect(m_name, &QLineEdit::textChanged, this, &carisec_frm::nameChanged);
    connect(m_code, &QLineEdit::textChanged, this, &carisec_frm::codeChanged);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgcCari"));
    // Six columns, filled in this order by showCards.
    m_grid = new QTableWidget(0, 6, this);
    m_grid->setObjectName(QStringLiteral("grdCari"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Hes.No"), QStringLiteral("Cari Ünvan"),
                                       QStringLiteral("Grup"), QStringLiteral("A.İnd."),
                                       QStringLiteral("Üst Limit"), QStringLiteral("Kull.Kredi")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(touch::targetSize);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // A double-click on a row does the same as Seç.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { btnSecClick(); });
    m_pages->addTab(m_grid, QStringLiteral("Cari Kartlar"));
    // The tile at position i stands for m_roomList[i]; roomClicked relies on that order.
    m_rooms = new TileGrid(TileKind::Card, this);
    m_rooms->setObjectName(QStringLiteral("grdOdalar"));
    m_rooms->setColumns(3);
    m_rooms->setTileHeight(110);
    connect(m_rooms, &TileGrid::tileClicked, this, &carisec_frm::roomClicked);
    m_pages->addTab(m_rooms, QStringLiteral("Odalar"));
    // The list gives way to the keyboard: it scrolls, the keys never leave the screen.
    m_pages->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    m_pages->setMinimumHeight(150);

    m_keyboard = new TurkishKeyboard(this);
    m_keyboard->setObjectName(QStringLiteral("klavye"));
    // Twelve keys a row share the screen's width, and the keys leave the list its room.
    const int edge = std::min(touch::keySize - 8, screenfit::keyEdge(12, 48));
    m_keyboard->setStyleSheet(
        QStringLiteral("QPushButton[role=\"key\"] { min-width: %1px; min-height: %1px; }")
            .arg(edge));
    // The keyboard starts by typing into the name box.
    m_keyboard->setTarget(m_name);
    // The keyboard types into the search box last touched.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Only the two search boxes become targets; focus moving anywhere else keeps the last one.
        if (now == m_name || now == m_code)
            m_keyboard->setTarget(static_cast<QLineEdit*>(now));
    });

    // The buttons in one row over the list, so the list and the keyboard share the height.
    auto* buttons = new QHBoxLayout;
    auto* sec = button(QStringLiteral("btnSec"), QStringLiteral("&Seç"), this);
    setButtonRole(sec, ButtonRole::Primary);
    auto* yeni = button(QStringLiteral("btnYeniMusteri"), QStringLiteral("&Yeni Müşteri"), this);
    auto* ba = button(QStringLiteral("btnBAGuncelle"), QStringLiteral("B/A Güncelle"), this);
    auto* iptal = button(QStringLiteral("btnCariIptal"), QStringLiteral("Cari Iptal"), this);
    setButtonRole(iptal, ButtonRole::Danger);
    auto* kapat = button(QStringLiteral("btnKapat"), QStringLiteral("&Kapat"), this);
    // An ignored horizontal size policy with equal stretch gives all five buttons the same width
    // whatever their captions.
    for (QPushButton* b : {sec, yeni, ba, iptal, kapat}) {
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        buttons->addWidget(b, 1);
    }
    connect(sec, &QPushButton::clicked, this, &carisec_frm::btnSecClick);
    connect(yeni, &QPushButton::clicked, this, &carisec_frm::btnYeniClick);
    connect(ba, &QPushButton::clicked, this, &carisec_frm::btnBAGuncelleClick);
    connect(iptal, &QPushButton::clicked, this, &carisec_frm::btnCariIptalClick);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->addLayout(search);
    layout->addLayout(buttons);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_keyboard);
    screenfit::addCaptionBar(this, true);
    screenfit::fillScreen(this);
}

// Runs an action and shows any Error it throws as a message, so a failed query or save leaves the
// dialog open instead of leaving the slot; exceptions of other types pass through.
template <typename Action>
void carisec_frm::guarded(Action action)
{
    try {
        action();
    } catch (const Error& e) {
        m_t.ui.tell(e.text());
    }
}

void carisec_frm::open(bool forTable)
{
    // m_done is cleared on every open, so runForTable reports only on this showing.
    m_forTable = forTable;
    m_done = false;
    // "Cari Iptal" is visible only when choosing for a table.
    findChild<QPushButton*>(QStringLiteral("btnCariIptal"))->setVisible(forTable);
    // Signals are blocked while the boxes are cleared, so neither clear starts a search; the full
    // list is loaded once below.
    m_name->blockSignals(true);
    m_code->blockSignals(true);
    m_name->clear();
    m_code->clear();
    m_name->blockSignals(false);
    m_code->blockSignals(false);
    m_pages->setCurrentIndex(0);
    guarded([this, forTable] {
        CustomerAccounts accounts(m_t);
        m_roomList = accounts.rooms();
        QList<TileGrid::Tile> tiles;
        for (const Room& r : m_roomList)
            tiles << TileGrid::Tile{r.odano + QStringLiteral("  ") + r.musteriadi,
                                    QString(r.pansiyon + QStringLiteral(" ") + r.uyruk).trimmed()};
        m_rooms->setTiles(tiles);
        // The room tab is usable only when choosing for a table.
        m_pages->setTabEnabled(1, forTable);
        showCards(accounts.cards());
    });
    m_keyboard->setTarget(m_name);
    m_name->setFocus();
    exec();
}

bool carisec_frm::runForTable()
{
    open(true);
    // True only after Seç, a room or Cari Iptal went through; Kapat, Escape or a failed step leave
    // it false.
    return m_done;
}

std::optional<CustomerCard> carisec_frm::runForCard()
{
    open(false);
    // Returns the row current when the dialog closed, also after Kapat; it is empty only when no
    // row is current.
    return currentCard();
}

void carisec_frm::showCards(const QList<CustomerCard>& cards)
{
    m_cards = cards;
    // setRowCount grows or shrinks the list to the new cards, and every remaining cell is written
    // again below.
    m_grid->setRowCount(int(cards.size()));
    for (int i = 0; i < cards.size(); ++i) {
        const CustomerCard& c = cards[i];
        const QStringList cells = {c.HESNO,
                                   c.HESADI,
                                   c.Grup,
                                   numfmt::upTo2(c.auto_ind),
                                   c.ustlimit < 0 ? QStringLiteral("Limitsiz")
                                                  : numfmt::grouped2(c.ustlimit),
                                   numfmt::grouped2(c.usedkredi)};
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            // Columns 3 to 5 hold numbers and are right-aligned.
            if (col >= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(i, col, item);
        }
    }
    // The first row is selected so Seç works without touching the list; an empty result leaves no
    // row current.
    if (!cards.isEmpty())
        m_grid->selectRow(0);
}

void carisec_frm::nameChanged()
{
    guarded([this] { showCards(CustomerAccounts(m_t).searchByName(m_name->text())); });
}

void carisec_frm::codeChanged()
{
    guarded([this] { showCards(CustomerAccounts(m_t).searchByCode(m_code->text())); });
}

std::optional<CustomerCard> carisec_frm::currentCard() const
{
    const int row = m_grid->currentRow();
    // Any row outside the list gives no card, including -1 when nothing is current.
    if (row < 0 || row >= m_cards.size())
        return std::nullopt;
    return m_cards[row];
}

void carisec_frm::btnSecClick()
{
    const std::optional<CustomerCard> card = currentCard();
    if (!card) {
        m_t.ui.tell(QStringLiteral("Listeden bir cari kart seçiniz"));
        return;
    }
    guarded([&] {
        // select turns the card's id into a name, and for a table that name is what the table is
        // put on. accept is reached only if both calls succeed, so a failure leaves the dialog
        // open with m_done false.
        const QString name = CustomerAccounts(m_t).select(card->id);
        if (m_forTable)
            TableAccount(m_t).choose(name);
        m_done = true;
        accept();
    });
}

void carisec_frm::roomClicked(int index)
{
    // Room tiles do nothing when choosing for the transactions screen, and an index outside the
    // room list is ignored.
    if (!m_forTable || index < 0 || index >= m_roomList.size())
        return;
    guarded([&] {
        // The room number itself is put on the table, without going through select.
        TableAccount(m_t).choose(m_roomList[index].odano);
        m_done = true;
        accept();
    });
}

void carisec_frm::btnYeniClick()
{
    yenimusteri_frm form(m_t, this);
    const QString added = form.run();
    // An empty result means no customer was added.
    if (added.isEmpty())
        return;
    // Clearing the name box (which starts a name search if it held text) and then loading all
    // cards makes sure the new card is in the list.
    m_name->setText(QString());
    guarded([this] { showCards(CustomerAccounts(m_t).cards()); });
    // Selects the new card's row; if several rows share that HESNO, the last of them stays
    // selected.
    for (int i = 0; i < m_cards.size(); ++i)
        if (m_cards[i].HESNO == added)
            m_grid->selectRow(i);
}

void carisec_frm::btnBAGuncelleClick()
{
    guarded([this] {
        CustomerAccounts accounts(m_t);
        // When the confirmation is declined, nothing is recomputed.
        if (!accounts.confirmRefreshTotals())
            return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            accounts.refreshTotals();
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
        // Re-runs the name search with the box's current text, so the list shows the recomputed
        // figures.
        nameChanged();
    });
}

void carisec_frm::btnCariIptalClick()
{
    guarded([this] {
        // Takes the account off the current table, then closes the dialog as done.
        TableAccount(m_t).remove();
        m_done = true;
        accept();
    });
}
