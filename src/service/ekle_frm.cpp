/*
 * Runs the modal, full-screen product-adding screen of an order: group and product tiles, a
 * quantity button, portion buttons and keypad, a features list and a recent-lines list, and a
 * footer of adding and leaving buttons. The order state lives in OrderEntry; each touch is
 * forwarded to it through guarded(), which reports any thrown error, and the screen is then
 * redrawn from the entry by showState and its helpers. visit() prepares the screen and blocks in
 * exec() until leave(), gonder() or reject() accepts it, with m_leaving stopping a second closing
 * action. Keys typed into the code box are intercepted by eventFilter and handed to the entry by
 * codeKey.
 */
#include "service/ekle_frm.h"

#include <exception>

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScroller>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/db.h"
#include "core/interaction.h"
#include "core/number_format.h"
#include "core/terminal.h"
#include "core/errors.h"
#include "core/session.h"
#include "printing/print_job.h"
#include "service/oz_ekle_frm.h"
#include "service/order_send.h"
#include "ui/screen_fit.h"
#include "ui/style.h"
#include "ui/tile_grid.h"
#include "ui/touch_keypad.h"

using namespace ostrima;

namespace {

// The side column's fixed width; the code box in the header is sized from it so the two line up.
constexpr int kSideWidth = 340;
constexpr int kGroupTileHeight = 52;
constexpr int kProductTileHeight = 76;

// The selectors rely on the object names and the "portion" property set when the widgets are built
// below; renaming a widget drops its style.
const char* const kStyle = R"css(
QLabel#lblBaslik { font-size: 20px; font-weight: bold; color: #1f2a30; }
QPushButton#lblBarkod { font-size: 16px; min-width: 96px; }
QLineEdit#h_kod { font-size: 20px; }
QPushButton#pnlSonuc {
    font-size: 34px; font-weight: bold; color: #1f2a30; min-height: 60px;
    background: #ffffff; border: 2px solid #1565c0; border-radius: 10px; text-align: right;
    padding: 0 16px; }
QPushButton#pnlSonuc:pressed { background: #e3f2fd; }
QPushButton[portion="true"] { font-size: 20px; min-height: 52px; }
QPushButton[portion="true"]:checked { background: #1565c0; color: #ffffff; border-color: #0d47a1; }
QWidget#keypad QPushButton { font-size: 26px; min-height: 54px; }
QTableWidget#grdExtra, QTableWidget#grdSon { font-size: 16px; }
QTableWidget#grdExtra { font-size: 18px; }
QTableWidget#grdExtra::indicator { width: 40px; height: 40px; }
QWidget#pnlAlt QPushButton { font-size: 18px; min-height: 60px; padding: 0 6px; }
QPushButton#btnBtnEkle, QPushButton#btn4 { min-width: 130px; }
QPushButton#btn3, QPushButton#btn1, QPushButton#btn7, QPushButton#btn5, QPushButton#btn6 {
    min-width: 92px; }
QPushButton#btn2 { min-width: 80px; }
QPushButton#btnCaptionClose { background: #c62828; color: white; font-size: 22px; font-weight: bold;
    border: none; border-radius: 6px; min-width: 56px; max-width: 56px; min-height: 48px; }
)css";

// A screen of little height (768 and less) gives the keypad less and the features list more.
const char* const kCompactStyle = R"css(
QPushButton#pnlSonuc { font-size: 30px; min-height: 48px; }
QPushButton[portion="true"] { min-height: 44px; }
QWidget#keypad QPushButton { font-size: 24px; min-height: 44px; }
QWidget#pnlAlt QPushButton { min-height: 54px; }
QLabel#lblBaslik { font-size: 17px; }
)css";

// The portions in the order of their buttons.
const QList<std::pair<Portion, const char*>> kPortions = {
    {Portion::T, "porsiyonT"}, {Portion::D, "porsiyonD"},
    {Portion::OneAndHalf, "porsiyon15"}, {Portion::A, "porsiyonA"}};

QTableWidget* touchTable(const QStringList& columns, const QString& name, QWidget* parent)
{
    // Column 0 stretches and the rest are sized by the caller; rows are 46 px, a finger-sized
    // target.
    auto* t = new QTableWidget(0, static_cast<int>(columns.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(columns);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(46);
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // No editing, selection or focus: taps reach the dialog as cell signals, and the code box
    // keeps the keyboard.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFocusPolicy(Qt::NoFocus);
    t->setWordWrap(false);
    t->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets a finger drag scroll the list.
    QScroller::grabGesture(t->viewport(), QScroller::TouchGesture);
    return t;
}

QTableWidgetItem* cell(const QString& text, Qt::Alignment align = Qt::AlignLeft)
{
    auto* item = new QTableWidgetItem(text);
    // Vertical centring is always added to the given horizontal alignment.
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}

} // namespace

ekle_frm::ekle_frm(const Terminal& terminal, QWidget* parent)
    : QDialog(parent)
    , m_ui(terminal.ui)
    , m_db(terminal.db)
    , m_session(terminal.session)
    , m_entry(std::make_unique<OrderEntry>(terminal))
    , m_sender(std::make_unique<OrderSender>(terminal))
{
    setObjectName(QStringLiteral("ekle_frm"));
    setWindowTitle(QStringLiteral("Ürün Ekle"));
    setModal(true);
    setStyleSheet(QString::fromUtf8(kStyle));

    m_groups = new TileGrid(TileKind::Group, this);
    m_groups->setObjectName(QStringLiteral("grdGrup"));
    // The chosen group tile stays marked.
    m_groups->setMarksChoice(true);
    m_groups->setTileHeight(kGroupTileHeight);
    connect(m_groups, &TileGrid::tileClicked, this, &ekle_frm::chooseGroup);
    m_productGrid = new TileGrid(TileKind::Product, this);
    m_productGrid->setObjectName(QStringLiteral("grdUrun"));
    m_productGrid->setTileHeight(kProductTileHeight);
    m_productGrid->setMarksChoice(true); // the chosen product stays marked until it is added
    connect(m_productGrid, &TileGrid::tileClicked, this, &ekle_frm::chooseProduct);
    connect(m_productGrid, &TileGrid::tileDoubleClicked, this, &ekle_frm::doubleTapProduct);

    auto* tiles = new QVBoxLayout;
    tiles->setSpacing(8);
    // Groups take 2 parts and products 5 parts of the tile column's height.
    tiles->addWidget(m_groups, 2);
    tiles->addWidget(m_productGrid, 5);
    auto* body = new QHBoxLayout;
    body->setSpacing(10);
    body->addLayout(tiles, 1);
    // The side column is built before the header, so it must not use m_code until after
    // construction.
    body->addWidget(buildSide());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(8);
    layout->addWidget(buildHeader());
    layout->addLayout(body, 1);
    layout->addWidget(buildFooter());

    // Kept for the caption file and scripts; the screen shows them in its own way.
    auto hidden = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->hide();
        return e;
    };
    // These hidden boxes are filled by showState with the current product, group, price and
    // quantity.
    m_edtUrun = hidden("edt_urun");
    m_edtGrup = hidden("edt_grup");
    m_fiy = hidden("fiy");
    m_hAdet = hidden("h_adet");
    // The whole screen, as a terminal shows one screen at a time, with or without a window
    // manager.
    screenfit::fillScreen(this);
}

void ekle_frm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The compact sheet is appended only when the state changes, since every setStyleSheet call
    // restyles all child widgets.
    const bool compact = height() <= 800;
    if (compact != m_compact) {
        m_compact = compact;
        setStyleSheet(QString::fromUtf8(kStyle) +
                      (compact ? QString::fromUtf8(kCompactStyle) : QString()));
    }
    // Run on every resize, as the footer's shape depends on the width.
    arrangeFooter();
}

void ekle_frm::arrangeFooter()
{
    // On a narrow (portrait) screen the row breaks in two: the adding buttons over the
    // leaving ones.
    auto* grid = static_cast<QGridLayout*>(m_footer->layout());
    // Below 940 px the footer uses two rows.
    const bool narrow = width() < 940;
    QList<QPushButton*> shown;
    for (QPushButton* b : m_footerButtons) {
        grid->removeWidget(b);
        // Hidden buttons are left out, so they take no grid cell.
        if (!b->isHidden())
            shown << b;
    }
    // Worked example: all eight shown gives adding = 5; wide, they fill columns 0–4 and the
    // leaving three columns 6–8, with column 5 left empty; narrow, the adding five fill row 0 and
    // the leaving three row 1 at columns 1–3.
    const int adding = static_cast<int>(shown.size()) - 3; // the last three leave the screen
    for (int i = 0; i < shown.size(); ++i) {
        if (!narrow)
            grid->addWidget(shown[i], 0, i < adding ? i : i + 1);
        else
            grid->addWidget(shown[i], i < adding ? 0 : 1, i < adding ? i : i - adding + 1);
    }
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->setColumnStretch(c, 0);
    // On a wide screen the empty column between the two groups takes all spare width, pushing the
    // leaving buttons to the right edge.
    grid->setColumnStretch(narrow ? 0 : adding, 1);
    if (narrow)
        grid->setColumnStretch(0, 0);
}

ekle_frm::~ekle_frm() = default;

QWidget* ekle_frm::buildHeader()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlUst"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_caption = new QLabel(bar);
    m_caption->setObjectName(QStringLiteral("lblBaslik"));
    m_caption->setMinimumWidth(200);
    // Ignored horizontal policy stops a long caption from widening the dialog; it wraps instead.
    m_caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_caption->setWordWrap(true); // table, name and waiter on two lines rather than cut
    row->addWidget(m_caption, 1);
    // The close box leaves like "Beklet"; the screen has no window frame to carry one.
    auto* close = new QPushButton(QStringLiteral("✕"), bar);
    close->setObjectName(QStringLiteral("btnCaptionClose"));
    close->setFocusPolicy(Qt::NoFocus);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &ekle_frm::reject);
    // "Barkod" empties the code box and puts the cursor there for the scanner.
    auto* barkod = new QPushButton(QStringLiteral("Barkod"), bar);
    barkod->setObjectName(QStringLiteral("lblBarkod"));
    barkod->setFocusPolicy(Qt::NoFocus);
    barkod->setAutoDefault(false);
    connect(barkod, &QPushButton::clicked, this, [this] {
        m_code->clear();
        m_code->setFocus();
    });
    row->addWidget(barkod);
    m_code = new QLineEdit(bar);
    m_code->setObjectName(QStringLiteral("h_kod"));
    // The box accepts no more characters than the entry's code limit.
    m_code->setMaxLength(OrderEntry::kCodeLimit);
    m_code->setFixedWidth(kSideWidth - 104);
    // Key presses in the code box go to eventFilter before the box sees them.
    m_code->installEventFilter(this);
    row->addWidget(m_code);
    row->addWidget(close);
    return bar;
}

QWidget* ekle_frm::buildSide()
{
    auto* side = new QWidget(this);
    side->setObjectName(QStringLiteral("pnlSag"));
    side->setFixedWidth(kSideWidth);
    auto* col = new QVBoxLayout(side);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);

    m_quantity = new QPushButton(QStringLiteral("0"), side);
    m_quantity->setObjectName(QStringLiteral("pnlSonuc"));
    m_quantity->setFocusPolicy(Qt::NoFocus);
    m_quantity->setAutoDefault(false);
    // Tapping the quantity display clears the quantity.
    connect(m_quantity, &QPushButton::clicked, this, [this] {
        m_entry->clearQuantity();
        showState(false);
    });
    col->addWidget(m_quantity);

    auto* portions = new QHBoxLayout;
    portions->setSpacing(6);
    // Each button's id is its Portion value, so showState can find the button for the entry's
    // portion.
    m_portions = new QButtonGroup(side);
    m_portions->setExclusive(true);
    for (const auto& [portion, name] : kPortions) {
        auto* b = new QPushButton(portionText(portion), side);
        b->setObjectName(QString::fromLatin1(name));
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setProperty("portion", true);
        m_portions->addButton(b, static_cast<int>(portion));
        portions->addWidget(b);
    }
    connect(m_portions, &QButtonGroup::idClicked, this, [this](int id) {
        m_entry->setPortion(static_cast<Portion>(id));
        showState(false);
    });
    col->addLayout(portions);

    m_keypad = new TouchKeypad({{QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")},
                                {QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")},
                                {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
                                {QStringLiteral("0"), QString(), QStringLiteral(".")}},
                               side);
    m_keypad->setObjectName(QStringLiteral("keypad"));
    auto* grid = static_cast<QGridLayout*>(m_keypad->layout());
    QPushButton* zero = m_keypad->key(QStringLiteral("0"));
    grid->removeWidget(zero);
    // The cell left empty in row 3 lets "0" span two columns.
    grid->addWidget(zero, 3, 0, 1, 2);
    // showState(false) keeps the current tab while typing.
    connect(m_keypad, &TouchKeypad::keyPressed, this, [this](const QString& key) {
        m_entry->key(key);
        showState(false);
    });
    col->addWidget(m_keypad);

    m_pages = new QTabWidget(side);
    m_pages->setObjectName(QStringLiteral("pcEkle"));
    m_featureGrid = touchTable({QStringLiteral("Detay"), QStringLiteral("Fiyat"),
                                QStringLiteral("Seç"), QStringLiteral("Adet")},
                               QStringLiteral("grdExtra"), side);
    // Only column 0 stretches; price, tick and count columns keep fixed widths.
    for (int c = 1; c < 4; ++c)
        m_featureGrid->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
    m_featureGrid->setColumnWidth(1, 70);
    m_featureGrid->setColumnWidth(2, 60);
    m_featureGrid->setColumnWidth(3, 56);
    connect(m_featureGrid, &QTableWidget::cellClicked, this, &ekle_frm::featureTapped);
    m_featureGrid->setObjectName(QStringLiteral("grdExtra"));
    auto* extraPage = new QWidget;
    extraPage->setObjectName(QStringLiteral("tsUrunExtra"));
    auto* extraLayout = new QVBoxLayout(extraPage);
    extraLayout->setContentsMargins(0, 4, 0, 0);
    extraLayout->addWidget(m_featureGrid);
    m_pages->addTab(extraPage, QStringLiteral("Ürün Extra"));

    m_recentGrid = touchTable({QStringLiteral("Ürün Adı"), QStringLiteral("Extra"),
                               QStringLiteral("Adet")},
                              QStringLiteral("grdSon"), side);
    m_recentGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_recentGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    m_recentGrid->setColumnWidth(1, 120);
    m_recentGrid->setColumnWidth(2, 52);
    // Rows grow to fit wrapped text through resizeRowsToContents in showRecent.
    m_recentGrid->setWordWrap(true); // a held line's "RESERVE - ..." shows whole
    m_recentGrid->verticalHeader()->setMinimumSectionSize(46);
    // The lists give way on a short screen (they scroll); the keypad and buttons do not.
    m_recentGrid->setMinimumHeight(60);
    m_featureGrid->setMinimumHeight(60);
    // A double touch on a waiting line takes it back whole.
    connect(m_recentGrid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { removeQueued(row, true); });
    auto* recentPage = new QWidget;
    recentPage->setObjectName(QStringLiteral("tsSonEklenenler"));
    auto* recentLayout = new QVBoxLayout(recentPage);
    recentLayout->setContentsMargins(0, 4, 0, 0);
    recentLayout->addWidget(m_recentGrid);
    // Under the lines it acts on: the selected waiting line, or part of it, taken back.
    QPushButton* sil = button(QStringLiteral("AdvSmoothToggleButton1"),
                              QStringLiteral("Seçili Ürünü Sil"));
    sil->setMinimumHeight(touch::targetSize);
    connect(sil, &QPushButton::clicked, this,
            [this] { removeQueued(m_recentGrid->currentRow(), false); });
    recentLayout->addWidget(sil);
    m_pages->addTab(recentPage, QStringLiteral("Son Eklenenler"));
    // The two tabs share the tab bar's width.
    m_pages->tabBar()->setExpanding(true);
    m_pages->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 130px; padding: 0 8px; }"));
    col->addWidget(m_pages, 1);
    return side;
}

QWidget* ekle_frm::buildFooter()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlAlt"));
    m_footer = bar;
    auto* row = new QGridLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    QPushButton* ekle = button(QStringLiteral("btnBtnEkle"), QStringLiteral("&Ekle"));
    setButtonRole(ekle, ButtonRole::Primary);
    ekle->setMinimumWidth(150);
    // Adding actions are passed as OrderEntry member pointers and run inside guarded() by add().
    connect(ekle, &QPushButton::clicked, this, [this] { add(&OrderEntry::add); });
    QPushButton* extra = button(QStringLiteral("btn3"), QStringLiteral("E&xtra"));
    connect(extra, &QPushButton::clicked, this, [this] { add(&OrderEntry::extra); });
    QPushButton* mars = button(QStringLiteral("btn1"), QStringLiteral("Marş"));
    connect(mars, &QPushButton::clicked, this, [this] { add(&OrderEntry::mars); });
    QPushButton* not_ = button(QStringLiteral("btn7"), QStringLiteral("Masa Notu"));
    connect(not_, &QPushButton::clicked, this, &ekle_frm::masaNotu);
    QPushButton* zayi = button(QStringLiteral("btn2"), QStringLiteral("ZAYI"));
    connect(zayi, &QPushButton::clicked, this, &ekle_frm::zayi);
    QPushButton* kaydet = button(QStringLiteral("btn5"), QStringLiteral("Kaydet"));
    connect(kaydet, &QPushButton::clicked, this, [this] { leave(&OrderEntry::kaydet); });
    QPushButton* beklet = button(QStringLiteral("btn6"), QStringLiteral("Beklet"));
    connect(beklet, &QPushButton::clicked, this, [this] { leave(&OrderEntry::beklet); });
    QPushButton* gonder = button(QStringLiteral("btn4"), QStringLiteral("Gönder"));
    setButtonRole(gonder, ButtonRole::Primary);
    gonder->setMinimumWidth(150);
    connect(gonder, &QPushButton::clicked, this, &ekle_frm::gonder);

    // Order matters: arrangeFooter treats the last three as the buttons that leave the screen.
    m_footerButtons = {ekle, extra, mars, not_, zayi, kaydet, beklet, gonder};
    for (QPushButton* b : m_footerButtons) {
        b->setMinimumWidth(b == ekle || b == gonder ? 130 : b == zayi ? 80 : 92);
        // Every button starts at cell (0, 0); arrangeFooter removes and re-places them.
        row->addWidget(b, 0, 0);
    }
    return bar;
}

QPushButton* ekle_frm::button(const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus); // the code box keeps the keyboard and the scanner
    return b;
}

void ekle_frm::setFeaturesScreen(oz_ekle_frm* screen)
{
    m_features = screen;
    // The callback looks up m_features when it runs, so with no screen set, opening features does
    // nothing.
    m_entry->openFeatures = [this](FeaturesEditor& editor) {
        if (m_features)
            m_features->run(editor);
    };
}

template <typename Action>
bool ekle_frm::guarded(Action action)
{
    // done stays false when the action throws, so callers can tell a failure from a success.
    bool done = false;
    try {
        action();
        done = true;
    } catch (const Error& e) {
        // Error and std::exception are reported to the user; exceptions of other types still
        // propagate.
        m_ui.tell(e.text());
    } catch (const std::exception& e) {
        // Anything else is told as well: an exception must never leave the touch half done
        // with the refresh timer stopped.
        m_ui.tell(QString::fromLocal8Bit(e.what()));
    }
    // What became known about an operation whose commit went with the link.
    if (const QString notice = m_db.takeNotice(); !notice.isEmpty())
        m_ui.tell(notice);
    return done;
}

bool ekle_frm::visit()
{
    // Cleared so the leaving buttons work again on this visit.
    m_leaving = false;
    // If the entry cannot be shown, the screen does not open and false is returned.
    if (!guarded([this] { m_entry->show(); }))
        return false;
    m_code->clear();
    m_hAdet->setText(QStringLiteral("0"));
    m_groups->setColumns(m_entry->groupColumns());
    m_productGrid->setColumns(m_entry->productColumns());
    showGroups();
    m_products.clear();
    // The product tiles stay empty until a group is chosen.
    m_productGrid->setTiles({});
    showState(true);
    m_code->setFocus();
    // Cleared before exec(), so only a send during this visit leaves a notice.
    m_notice.clear();
    arrangeFooter();
    // Blocks until leave() or gonder() accepts the dialog.
    exec();
    return true;
}

// --- showing -------------------------------------------------------------------------------

void ekle_frm::showGroups()
{
    QList<TileGrid::Tile> tiles;
    for (const GroupTile& g : m_entry->groups())
        tiles << TileGrid::Tile{g.GRUP, {}};
    m_groups->setTiles(tiles);
}

void ekle_frm::showProducts()
{
    // Kept so a tile's index maps back to its ProductTile in chooseProduct and doubleTapProduct.
    m_products = m_entry->products();
    // The badge shows what this hall charges, not the first price level.
    QList<TileGrid::Tile> tiles;
    // A price asked at the sale has no amount to show.
    for (const ProductTile& p : m_products)
        tiles << TileGrid::Tile{p.ADI, p.price == -1 ? QStringLiteral("Fiyat sorulur")
                                                     : numfmt::grouped2(p.price)};
    m_productGrid->setTiles(tiles);
}

// With pageFromEntry true, the tab follows the entry: the features list when featuresInFront(),
// otherwise the recent lines; with false, the tab the user chose stays.
void ekle_frm::showState(bool pageFromEntry)
{
    const QString caption = m_entry->caption();
    setWindowTitle(caption);
    m_caption->setText(caption);
    m_quantity->setText(m_entry->quantity());
    // If no button has the entry's portion as its id, the portion buttons keep their checked
    // state.
    if (QAbstractButton* b = m_portions->button(static_cast<int>(m_entry->portion())))
        b->setChecked(true);
    m_edtUrun->setText(m_entry->product());
    m_edtGrup->setText(m_entry->group());
    m_fiy->setText(m_entry->price());
    // The chosen tile stays marked until its line is added.
    if (m_entry->product().isEmpty())
        m_productGrid->setChosen(-1);
    showFeatures();
    showRecent();
    if (pageFromEntry)
        m_pages->setCurrentIndex(m_entry->featuresInFront() ? 0 : 1);
}

void ekle_frm::showFeatures()
{
    const QList<FeatureRow>& rows = m_entry->features();
    // The table owns the items; setItem replaces the items of earlier rows.
    m_featureGrid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const FeatureRow& f = rows[r];
        m_featureGrid->setItem(r, 0, cell(f.detay));
        // A zero price is left blank rather than printed.
        m_featureGrid->setItem(r, 1, cell(f.fiyat != 0 ? numfmt::grouped2(f.fiyat) : QString(),
                                          Qt::AlignRight));
        auto* tick = cell(QString(), Qt::AlignCenter);
        // The tick is checkable but not selectable; taps go through featureTapped and the list is
        // redrawn from the entry.
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        tick->setCheckState(f.sec ? Qt::Checked : Qt::Unchecked);
        m_featureGrid->setItem(r, 2, tick);
        m_featureGrid->setItem(r, 3, cell(f.adet, Qt::AlignCenter));
    }
}

void ekle_frm::showRecent()
{
    const QList<QueueRow>& rows = m_entry->recent();
    m_recentGrid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        m_recentGrid->setItem(r, 0, cell(rows[r].ReceteAdi));
        m_recentGrid->setItem(r, 1, cell(rows[r].ozellik));
        m_recentGrid->setItem(r, 2, cell(numfmt::groupedUpTo2(rows[r].adet), Qt::AlignRight));
    }
    // Rows are fitted to wrapped text, then the list scrolls to its last row.
    m_recentGrid->resizeRowsToContents();
    if (!rows.isEmpty())
        m_recentGrid->scrollToBottom();
}

// --- actions -------------------------------------------------------------------------------

void ekle_frm::chooseGroup(int index)
{
    // The index is checked against the entry's current groups before use.
    if (index < 0 || index >= m_entry->groups().size())
        return;
    const QString group = m_entry->groups().at(index).GRUP;
    guarded([&] { m_entry->chooseGroup(group); });
    // The products are redrawn even if choosing the group threw.
    showProducts();
    showState(false);
}

void ekle_frm::chooseProduct(int index)
{
    if (index < 0 || index >= m_products.size())
        return;
    guarded([&] { m_entry->chooseProduct(m_products.at(index)); });
    // May switch the tab to the features list when the entry wants it in front.
    showState(true);
}

void ekle_frm::doubleTapProduct(int index)
{
    if (index < 0 || index >= m_products.size())
        return;
    guarded([&] { m_entry->doubleTap(m_products.at(index)); });
    showState(true);
    m_code->setFocus();
}

void ekle_frm::featureTapped(int row, int column)
{
    // Column 3 is "Adet".
    m_entry->tapFeature(row, column == 3);
    showFeatures();
}

void ekle_frm::add(bool (OrderEntry::*action)())
{
    // The action's bool result is not used; the screen is redrawn either way.
    guarded([&] { (m_entry.get()->*action)(); });
    showState(true);
    m_code->setFocus();
}

void ekle_frm::leave(void (OrderEntry::*action)())
{
    // A second touch while leaving would run the closing action twice.
    if (m_leaving)
        return;
    m_leaving = true;
    // The lines are written already; a failure of the closing step is told, and the screen
    // closes all the same so the waiter is not stuck on it.
    guarded([&] { (m_entry.get()->*action)(); });
    // Ends exec() in visit.
    QDialog::accept();
}

void ekle_frm::gonder()
{
    if (m_leaving)
        return;
    // A send that failed as a whole keeps the screen open: the waiter can try again or
    // leave the lines waiting with "Beklet".
    SendResult sent;
    // m_leaving is not set on failure, so the send or a leaving button can still be used.
    if (!guarded([&] { sent = m_entry->gonder(*m_sender); })) {
        showState(false);
        return;
    }
    // The notice is built from the send result and the session's table details.
    m_notice = sendNotice(sent, m_session.pos_ed, m_session.masano);
    m_leaving = true;
    QDialog::accept();
}

void ekle_frm::removeQueued(int row, bool whole)
{
    guarded([&] { m_entry->removeQueued(row, whole, *m_sender); });
    showState(false);
    // Shows the recent lines tab, where the removal is visible.
    m_pages->setCurrentIndex(1);
    m_code->setFocus();
}

void ekle_frm::zayi()
{
    guarded([this] { m_entry->zayi(); });
    showState(false);
    m_code->setFocus();
}

void ekle_frm::masaNotu()
{
    guarded([this] { m_entry->masaNotu(); });
    m_code->setFocus();
}

void ekle_frm::reject()
{
    // The close box (and Esc) leave the screen like "Beklet": the lines stay waiting in the
    // kitchen queue, the totals are recalculated.
    leave(&OrderEntry::beklet);
}

bool ekle_frm::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the code box are handled; everything else goes to the default filter.
    if (watched == m_code && event->type() == QEvent::KeyPress)
        return codeKey(static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

bool ekle_frm::codeKey(QKeyEvent* event)
{
    // The filter runs before the box inserts the character, so m_code->text() is the text before
    // this key.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString text = event->text();
    // Editing keys and keys without a character are the box's own.
    if (!enter && (text.isEmpty() || !text.at(0).isPrint()))
        return false;
    CodeKeyResult r;
    if (!guarded([&] { r = m_entry->codeKey(m_code->text(), enter); }))
        return enter;
    if (r.box != m_code->text())
        m_code->setText(r.box);
    if (r.added)
        showState(true);
    // Enter never reaches the dialog: it would press a button.
    return r.swallowKey || enter;
}
