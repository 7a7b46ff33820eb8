/*
 * The main service screen. It builds a header, a hall list with a favourites tab, the hall map,
 * the check panel and the button bar, then sends every touch to m_model through touch(). touch()
 * stops the single-shot refresh timer, runs the action under guarded(), which tells any error
 * through m_ui, and restarts the timer. refreshTick updates the dashboard, messages and map, and
 * sayfa() restarts the timer, so the refreshes form one chain that never overlaps. The model calls
 * back into the open... methods to show sub-screens. Only btn5 ends the dialog.
 */
#include "service/anamenu_frm.h"

#include <algorithm>
#include <exception>

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "accounts/carisec_frm.h"
#include "accounts/cariislemdetay_frm.h"
#include "accounts/customer_accounts.h"
#include "accounts/yenimusteri_frm.h"
#include "reports/raporlar_frm.h"
#include "admin/definitions_frm.h"
#include "cashdesk/harcama_frm.h"
#include "cashdesk/kasaislem_frm.h"
#include "data/db.h"
#include "core/errors.h"
#include "core/number_format.h"
#include "core/session.h"
#include "core/terminal.h"
#include "service/check_print.h"
#include "service/check_panel_view.h"
#include "service/dashboard.h"
#include "service/dashboard_panel.h"
#include "service/ekle_frm.h"
#include "service/hall_map_view.h"
#include "service/main_buttons_panel.h"
#include "service/mars_frm.h"
#include "service/order_send.h"
#include "service/session_bar_view.h"
#include "service/yenimasa_frm.h"
#include "settings/companions.h"
#include "settings/lang_file.h"
#include "settlement/hesap_frm.h"
#include "settlement/hizlihesap_frm.h"
#include "settlement/hesapbol_frm.h"
#include "ui/alert_window.h"
#include "ui/number_input_dialog.h"
#include "ui/captions.h"
#include "ui/style.h"
#include "ui/tile_grid.h"
#include "ui/widget_interaction.h"

using namespace ostrima;

namespace {

// The refresh timer is single-shot, so the next refresh comes 2000 ms after the previous rebuild
// finished, not on a fixed clock.
constexpr int kRefreshMs = 2000;
// How long a toast stays on screen; each new notify starts the count again.
constexpr int kToastMs = 3500;

} // namespace

// The model is given this form itself; the methods under the navigation-port heading are what it
// calls back into.
anamenu_frm::anamenu_frm(const Terminal& terminal, WidgetInteraction& ui, const QString& siteDir,
                         QWidget* parent)
    : QDialog(parent),
      m_ui(ui),
      m_terminal(terminal),
      m_db(terminal.db),
      m_session(terminal.session),
      m_siteDir(siteDir),
      m_model(terminal, siteDir, *this)
{
    setObjectName(QStringLiteral("anamenu_frm"));
    setWindowTitle(QStringLiteral("®"));
    // No close box: "Çıkış" is the only way out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinMaxButtonsHint);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // Single-shot: it fires once per start. sayfa() restarts it through startTimer, which keeps
    // the cycle going.
    m_timer->setSingleShot(true);
    m_timer->setInterval(kRefreshMs);
    connect(m_timer, &QTimer::timeout, this, &anamenu_frm::refreshTick);
    // Built before the language file is applied, so applyLanguage reaches every widget. With no
    // language file the captions stay as built.
    buildScreen();
    if (const auto lang = LangFile::open(m_siteDir))
        applyLanguage(this, *lang);
}

anamenu_frm::~anamenu_frm() = default;

void anamenu_frm::setCaptionScreens(std::function<QList<QWidget*>()> screens)
{
    // Used only by btn20Click. When it is unset, only this form's captions are exported.
    m_captionScreens = std::move(screens);
}

void anamenu_frm::setOrderScreens(ekle_frm* order, mars_frm* mars)
{
    // Either screen may be null; openOrderScreen and openFireScreen then only stop the timer.
    m_orderScreen = order;
    m_marsScreen = mars;
}

// --- layout --------------------------------------------------------------------------------

void anamenu_frm::buildScreen()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(8);

    auto* top = new QHBoxLayout;
    m_banner = new QLabel(this);
    m_banner->setObjectName(QStringLiteral("lblBaslik"));
    m_banner->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold; padding: 2px;"));
    // A long caption (a long cashier name) is cut, never widens the screen.
    m_banner->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(m_banner, 1);
    m_clientLabel = new QLabel(this);
    m_clientLabel->setObjectName(QStringLiteral("lblpcadi"));
    m_clientLabel->setStyleSheet(QStringLiteral("color: %1;").arg(touch::mutedText.name()));
    m_clientLabel->setMinimumWidth(160);
    m_clientLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(m_clientLabel);
    // "Yazdırma": ticked, a check is numbered and marked printed without printing, and sent
    // lines print no tickets.
    auto* yazdirma = new QCheckBox(QStringLiteral("Yazdırma"), this);
    yazdirma->setObjectName(QStringLiteral("yazdirma"));
    yazdirma->setMinimumHeight(touch::targetSize);
    yazdirma->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 28px; height: 28px; }"));
    // The state goes straight to the model; nothing is written to the database here.
    connect(yazdirma, &QCheckBox::toggled, this, [this](bool on) { m_model.setYazdirma(on); });
    top->addWidget(yazdirma);
    // "Yuvarla": the site's rounding switch, written as it is ticked.
    auto* yuvarla = new QCheckBox(QStringLiteral("Yuvarla"), this);
    yuvarla->setObjectName(QStringLiteral("yuvarla"));
    yuvarla->setMinimumHeight(touch::targetSize);
    yuvarla->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 28px; height: 28px; }"));
    // The setting is written inside guarded, so a failed write is told to the person instead of
    // escaping the slot.
    connect(yuvarla, &QCheckBox::toggled, this,
            [this](bool on) { guarded([&] { m_model.setYuvarla(on); }); });
    top->addWidget(yuvarla);
    outer->addLayout(top);
    m_sessionBar = new SessionBarView(this);
    outer->addWidget(m_sessionBar);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(8);
    // The map side goes in at index 0 and the check panel at index 1. arrangeRegions sets the
    // stretches by these indexes, so the order of addLayout and addWidget below matters.
    m_work = new QBoxLayout(QBoxLayout::LeftToRight);
    m_work->setSpacing(8);

    m_nav = new QTabWidget(this);
    m_nav->setObjectName(QStringLiteral("navBar"));
    m_nav->setFixedWidth(190);
    // Both tabs side by side in the bar's width.
    m_nav->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 40px; padding: 0 10px; }"));
    auto* tsPos = new QWidget;
    tsPos->setObjectName(QStringLiteral("tsPos"));
    auto* posLayout = new QVBoxLayout(tsPos);
    posLayout->setContentsMargins(0, 0, 0, 0);
    m_halls = new QListWidget(tsPos);
    m_halls->setObjectName(QStringLiteral("lstPos"));
    m_halls->setFocusPolicy(Qt::NoFocus);
    m_halls->setStyleSheet(
        QStringLiteral("QListWidget { font-size: 20px; } QListWidget::item { min-height: 64px; "
                       "padding-left: 12px; } QListWidget::item:selected { background: %1; "
                       "color: white; }")
            .arg(touch::accent.name()));
    posLayout->addWidget(m_halls);
    m_nav->addTab(tsPos, QStringLiteral("POS"));
    auto* tsFav = new QWidget;
    tsFav->setObjectName(QStringLiteral("tsHizliSatis"));
    auto* favLayout = new QVBoxLayout(tsFav);
    favLayout->setContentsMargins(0, 4, 0, 0);
    // One column of tall tiles fits the fixed-width tab.
    m_favouriteGrid = new TileGrid(TileKind::Product, tsFav);
    m_favouriteGrid->setObjectName(QStringLiteral("grdHizliSatis"));
    m_favouriteGrid->setColumns(1);
    m_favouriteGrid->setTileHeight(70);
    connect(m_favouriteGrid, &TileGrid::tileDoubleClicked, this, &anamenu_frm::favouriteDblClick);
    favLayout->addWidget(m_favouriteGrid);
    m_nav->addTab(tsFav, QStringLiteral("HIZLI SATIŞ"));
    // The item's text is the hall name passed to the model.
    connect(m_halls, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstPosClick(item->text()); });
    middle->addWidget(m_nav);

    m_grid = new HallMapView(this);
    connect(m_grid, &HallMapView::cellClicked, this, &anamenu_frm::gridClickCell);
    // The double click passes no cell text to the model.
    connect(m_grid, &HallMapView::cellDoubleClicked, this,
            [this](const QString&) { gridDblClickCell(); });
    // Regions keep the share of the screen they are given, whatever they hold.
    m_grid->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    middle->addWidget(m_grid, 1);
    m_checkView = new CheckPanelView(this);
    m_checkView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    connect(m_checkView, &CheckPanelView::lineDoubleClicked, this, &anamenu_frm::detayDblClick);
    // A touch on the guests or on the cover sets them.
    connect(m_checkView, &CheckPanelView::fieldClicked, this, [this](const QString& field) {
        if (field == QStringLiteral("kuv_ed"))
            adjust(Adjustment::Guests);
        else if (field == QStringLiteral("ktp"))
            adjust(Adjustment::CoverPrice);
    });
    // The builders add their buttons to m_buttons by object name. The waiter button is added the
    // same way, so applyTerminalSettings can show or hide it like the others.
    buildAdjustmentPage(m_checkView->extraPage(), m_buttons);
    m_checkView->addPage(buildManagementPage(m_buttons, &m_dashboard), QStringLiteral("Yönetim"));
    QPushButton* garson = m_checkView->waiterButton();
    m_buttons.insert(garson->objectName(), garson);
    connect(garson, &QPushButton::clicked, this, &anamenu_frm::btnGarsonDegistirClick);
    m_work->addLayout(middle, 3);
    m_work->addWidget(m_checkView, 2);
    outer->addLayout(m_work, 1);
    m_buttonBar = buildButtonBar();
    outer->addWidget(m_buttonBar);

    // What a send or a fire did, for a few seconds over the map; it takes no touch.
    m_toast = new QLabel(this);
    m_toast->setObjectName(QStringLiteral("lblBildirim"));
    m_toast->setWordWrap(true);
    m_toast->setAlignment(Qt::AlignCenter);
    m_toast->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_toast->setStyleSheet(QStringLiteral(
        "QLabel#lblBildirim { background: rgba(27, 94, 32, 235); color: white; font-size: 20px;"
        " font-weight: bold; border-radius: 10px; padding: 14px 22px; }"));
    m_toast->hide();
    m_toastTimer = new QTimer(this);
    m_toastTimer->setSingleShot(true);
    m_toastTimer->setInterval(kToastMs);
    // Restarting the timer in notify keeps a newer toast up for the full time.
    connect(m_toastTimer, &QTimer::timeout, m_toast, &QWidget::hide);

    m_alert = new AlertWindow(this);
    connect(m_alert, &AlertWindow::deleteRequested, this,
            [this] { guarded([this] { m_model.deleteShownMessage(); }); });
}

QWidget* anamenu_frm::buildButtonBar()
{
    // Every lookup below uses an object name the service button bar registered in m_buttons.
    QWidget* bar = buildServiceButtonBar(this, m_buttons);
    connect(m_buttons.value(QStringLiteral("btnYeniMasa")), &QPushButton::clicked, this,
            &anamenu_frm::btnYeniMasaClick);
    connect(m_buttons.value(QStringLiteral("btnKilit")), &QPushButton::clicked, this,
            &anamenu_frm::btnKilitClick);
    connect(m_buttons.value(QStringLiteral("btnEkle")), &QPushButton::clicked, this,
            &anamenu_frm::btnEkleClick);
    connect(m_buttons.value(QStringLiteral("btnGonder")), &QPushButton::clicked, this,
            &anamenu_frm::btnGonderClick);
    connect(m_buttons.value(QStringLiteral("btnIade")), &QPushButton::clicked, this,
            &anamenu_frm::btnIadeClick);
    connect(m_buttons.value(QStringLiteral("btnMasaTransfer")), &QPushButton::clicked, this,
            &anamenu_frm::btnMasaTransferClick);
    connect(m_buttons.value(QStringLiteral("btnUrunTransfer")), &QPushButton::clicked, this,
            &anamenu_frm::btnUrunTransferClick);
    connect(m_buttons.value(QStringLiteral("btnUrunIkram")), &QPushButton::clicked, this,
            &anamenu_frm::btnUrunIkramClick);
    connect(m_buttons.value(QStringLiteral("btnMars")), &QPushButton::clicked, this,
            &anamenu_frm::btnMarsClick);
    // Discounts, service, cover and prices: each function has its two buttons.
    const std::pair<const char*, Adjustment> adjustments[] = {
        {"btnIndirim", Adjustment::DiscountPercent},
        {"btnIndirimYuzde", Adjustment::DiscountPercent},
        {"btnIndTutar", Adjustment::DiscountAmount},
        {"btnIndTutar2", Adjustment::DiscountAmount},
        {"btnServis", Adjustment::ServicePercent},
        {"btnServisYuzde", Adjustment::ServicePercent},
        {"btnServisTutari", Adjustment::ServiceAmount},
        {"btnSTutar", Adjustment::ServiceAmount},
        {"btnKisiSayisi", Adjustment::Guests},
        {"btnKisiFiyati", Adjustment::CoverPrice},
        {"btnFiyatDegistir", Adjustment::Price}};
    // Each button captures its own Adjustment, so both buttons of a function run the same adjust()
    // path.
    for (const auto& [button, which] : adjustments)
        connect(m_buttons.value(QString::fromLatin1(button)), &QPushButton::clicked, this,
                [this, which] { adjust(which); });
    connect(m_buttons.value(QStringLiteral("btnAdisyon")), &QPushButton::clicked, this,
            &anamenu_frm::btnFisClick);
    for (const char* official : {"btnA", "btnResmiAdisyon"})
        connect(m_buttons.value(QString::fromLatin1(official)), &QPushButton::clicked, this,
                &anamenu_frm::btnresmiadisyonClick);
    for (const char* fiscal : {"btnMA", "btnMaliAdisyon"})
        connect(m_buttons.value(QString::fromLatin1(fiscal)), &QPushButton::clicked, this,
                &anamenu_frm::btnCClick);
    connect(m_buttons.value(QStringLiteral("btn5")), &QPushButton::clicked, this,
            &anamenu_frm::btn5Click);
    // The payment actions run through touch, so the timer is held while their screens are open.
    connect(m_buttons.value(QStringLiteral("btnHesap")), &QPushButton::clicked, this,
            [this] { touch([this] { m_model.hesap(); }); });
    connect(m_buttons.value(QStringLiteral("btnHizliHesap")), &QPushButton::clicked, this,
            [this] { touch([this] { m_model.hizliHesap(); }); });
    connect(m_buttons.value(QStringLiteral("btn1")), &QPushButton::clicked, this,
            [this] { touch([this] { m_model.oneTouchPay(); }); });
    connect(m_buttons.value(QStringLiteral("btnHesapBolme")), &QPushButton::clicked, this,
            [this] { touch([this] { m_model.hesapBolme(); }); });
    connect(m_buttons.value(QStringLiteral("btn20")), &QPushButton::clicked, this,
            &anamenu_frm::btn20Click);
    connect(m_buttons.value(QStringLiteral("btnCariSec")), &QPushButton::clicked, this,
            &anamenu_frm::btnCariSecClick);
    connect(m_buttons.value(QStringLiteral("btnYeniCari")), &QPushButton::clicked, this,
            &anamenu_frm::btnYeniCariClick);
    connect(m_buttons.value(QStringLiteral("btnCariIslem")), &QPushButton::clicked, this,
            &anamenu_frm::btnCariIslemClick);
    // Each screen is created on first use, parented to this form, and reused on later touches.
    connect(m_buttons.value(QStringLiteral("btnMasraf")), &QPushButton::clicked, this, [this] {
        touch([this] {
            if (!m_expenseScreen)
                m_expenseScreen = new harcama_frm(m_terminal, this);
            m_expenseScreen->run();
        });
    });
    connect(m_buttons.value(QStringLiteral("btnKasaIslemleri")), &QPushButton::clicked, this,
            [this] {
                touch([this] {
                    if (!m_cashList)
                        m_cashList = new kasaislem_frm(m_terminal, this);
                    m_cashList->run();
                });
            });
    connect(m_buttons.value(QStringLiteral("btnSelf")), &QPushButton::clicked, this,
            [this] { startCompanion(m_siteDir, QStringLiteral("self")); });
    connect(m_buttons.value(QStringLiteral("btnDestek")), &QPushButton::clicked, this,
            [this] { startCompanion(m_siteDir, QStringLiteral("AlpemixCMX")); });
    // "Günsonu Raporları": the day-end reports behind the management prompt; the map is held
    // while they are open.
    connect(m_buttons.value(QStringLiteral("btnGunsonu")), &QPushButton::clicked, this, [this] {
        // The timer is stopped before touch and restarted after it, so the map stays held until
        // the reports close.
        m_timer->stop();
        touch([this] {
            raporlar_frm reports(m_terminal, m_siteDir, this);
            reports.run();
        });
        startTimer();
    });
    // The definition screens, each behind its prompt; the map is held while one is open and
    // read again with the settings after it closed.
    const std::pair<const char*, AdminScreen> definitions[] = {
        {"btnAyarlar", AdminScreen::Settings},
        {"btnKullanici", AdminScreen::Users},
        {"btnUrunListesi", AdminScreen::Products},
        {"btnClientSetup", AdminScreen::ClientSetup}};
    for (const auto& [button, screen] : definitions) {
        connect(m_buttons.value(QString::fromLatin1(button)), &QPushButton::clicked, this,
                [this, screen] { openDefinitions(screen); });
    }
    return bar;
}

void anamenu_frm::arrangeRegions()
{
    // A screen taller than wide puts the check under the map. Example: 800×1280 is tall, giving
    // stretches 3:5; 1280×800 is wide.
    const bool tall = height() > width();
    m_work->setDirection(tall ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_work->setStretch(0, tall ? 3 : 3);
    m_work->setStretch(1, tall ? 5 : 2);
    // Beside the map the width policy is Fixed, so the fixed width below holds. Under the map it
    // is Ignored, so the check follows the layout.
    m_checkView->setSizePolicy(tall ? QSizePolicy::Ignored : QSizePolicy::Fixed,
                               QSizePolicy::Ignored);
    // Beside the map the check takes about a third of a wide screen; under it, the width.
    if (tall) {
        m_checkView->setMinimumWidth(340);
        // Resets the maximum that setFixedWidth set while the screen was wide; without this the
        // check would stay narrow after turning tall.
        m_checkView->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        // 36% of the width, kept between 340 and 600. A width of 1280 gives 460; a width of 2000
        // gives 720, which is cut to 600.
        m_checkView->setFixedWidth(std::clamp(width() * 36 / 100, 340, 600));
    }
    const QMargins m = layout()->contentsMargins();
    // The bar is laid out for the width inside the margins, using only the buttons the layout
    // shows.
    arrangeButtonBar(m_buttonBar, width() - m.left() - m.right(), m_shownByLayout);
    placeToast();
}

void anamenu_frm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    arrangeRegions();
}

void anamenu_frm::notify(const QString& text)
{
    // Callers pass their notice even when nothing happened; an empty text shows nothing.
    if (text.isEmpty())
        return;
    m_toast->setText(text);
    placeToast();
    m_toast->show();
    m_toast->raise();
    m_toastTimer->start();
}

// Returns the text only while the toast is visible; a hidden toast gives an empty string.
QString anamenu_frm::notice() const { return m_toast->isHidden() ? QString() : m_toast->text(); }

void anamenu_frm::placeToast()
{
    // At most 640 px wide, and 40 px narrower than the form. On a 1280 px form the toast is 640
    // wide at x 320.
    const int w = std::min(width() - 40, 640);
    const int h = m_toast->heightForWidth(w);
    const int bottom = m_buttonBar->geometry().top() - 12;
    // The toast sits 12 px above the button bar and is never pushed above the form's top.
    m_toast->setGeometry((width() - w) / 2, std::max(0, bottom - h), w, h);
}

void anamenu_frm::btnCariSecClick()
{
    touch([this] {
        // Requires a selected table first. The check and map are redrawn only when the account
        // screen reports a change.
        TableAccount(m_terminal).requireTable();
        if (!m_accountSelect)
            m_accountSelect = new carisec_frm(m_terminal, this);
        if (m_accountSelect->runForTable())
            masa_yenile();
    });
}

void anamenu_frm::btnYeniCariClick()
{
    touch([this] {
        if (!m_newCustomer)
            m_newCustomer = new yenimusteri_frm(m_terminal, this);
        m_newCustomer->run();
    });
}

void anamenu_frm::btnCariIslemClick()
{
    touch([this] {
        if (!m_accountMovements)
            m_accountMovements = new cariislemdetay_frm(m_terminal, this);
        m_accountMovements->run();
    });
}

void anamenu_frm::openDefinitions(AdminScreen screen)
{
    // The map is held while a definition screen is open.
    m_timer->stop();
    bool opened = false;
    guarded([&] {
        opened = openDefinitionScreen(this, m_db, m_ui, screen, m_session.lblpcadi);
    });
    // Only after a screen was actually opened are the settings, halls and layout read again. sayfa
    // then restarts the timer; otherwise the timer is simply restarted.
    if (opened) {
        guarded([this] {
            m_model.readSettings();
            // Refilling the list drops the selection; sayfa's showSession selects the current hall
            // again.
            m_halls->clear();
            m_halls->addItems(m_model.halls());
            applyTerminalSettings();
        });
        sayfa();
    } else {
        startTimer();
    }
}

// --- showing -------------------------------------------------------------------------------

void anamenu_frm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show made by the program, not one from the window system, queues FormShow. The 0 ms
    // delay runs it from the event loop after showing finishes.
    if (!event->spontaneous())
        QTimer::singleShot(0, this, &anamenu_frm::FormShow);
}

void anamenu_frm::FormShow()
{
    // Settings are read before the halls and layout that depend on them. A failure skips the rest
    // of the block, but the session and the table are still drawn below.
    guarded([this] {
        m_checkView->showFirstPage();
        m_model.readSettings();
        m_halls->clear();
        m_halls->addItems(m_model.halls());
        applyTerminalSettings();
        m_model.startOfDay();
    });
    showSession();
    masa_yenile();
}

void anamenu_frm::applyTerminalSettings()
{
    const MainScreenLayout& layout = m_model.layout();
    setAutoAnswerMs(layout.autoAnswerMs);
    m_buttons.value(QStringLiteral("btn1"))->setText(layout.paymentButtonCaption);
    // An empty string when the layout sets no column count.
    m_sessionBar->setColumns(layout.mapColumns ? QString::number(*layout.mapColumns) : QString());

    // Rebuilt on every call. btn20 is never shown by the layout, whatever the model says.
    m_shownByLayout.clear();
    for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it) {
        const bool visible = it.key() != QLatin1String("btn20") && m_model.shows(it.key());
        it.value()->setVisible(visible);
        if (visible)
            m_shownByLayout.insert(it.key());
    }
    for (const QString& page :
         {QStringLiteral("tsToplam"), QStringLiteral("tsExtra"), QStringLiteral("syonet")})
        m_checkView->setPageVisible(page, m_model.shows(page));
    const bool posTab = m_model.shows(QStringLiteral("tsPos"));
    const bool favTab = m_model.shows(QStringLiteral("tsHizliSatis"));
    // Tab 0 is POS and tab 1 is HIZLI SATIŞ, in the order buildScreen added them.
    m_nav->setTabVisible(0, posTab);
    m_nav->setTabVisible(1, favTab);
    // The bar is hidden when both tabs are hidden, or when the layout marks navBar hidden; an
    // unlisted navBar counts as visible.
    m_nav->setVisible((posTab || favTab) && layout.visible.value(QStringLiteral("navBar"), true));
    m_checkView->setSumsVisible(m_model.shows(QStringLiteral("grdToplam")));
    // Favourites are read only when their tab is shown.
    if (favTab)
        showFavourites();
    m_checkView->setTimedGames(m_model.timedGames());
    // Rearranged because the set of shown buttons changed.
    arrangeRegions();
}

void anamenu_frm::showFavourites()
{
    QList<TileGrid::Tile> tiles;
    // The card shows what the current hall charges, as the order screen's tiles do.
    guarded([&] {
        for (const Favourite& f : m_model.favourites()) {
            const double price = m_model.favouritePrice(f);
            // -1 marks a price the person is asked for. If reading fails partway, the tiles read
            // so far are still shown.
            tiles << TileGrid::Tile{f.ADI, price == -1 ? QStringLiteral("Fiyat sorulur")
                                                       : numfmt::grouped2(price)};
        }
    });
    m_favouriteGrid->setTiles(tiles);
}

void anamenu_frm::showSession()
{
    m_sessionBar->showSession(m_session);
    m_clientLabel->setText(m_session.lblpcadi);
    for (int i = 0; i < m_halls->count(); ++i) {
        QListWidgetItem* item = m_halls->item(i);
        // The hall whose text equals pos_ed is selected and every other hall is deselected.
        item->setSelected(item->text() == m_session.pos_ed);
    }
}

void anamenu_frm::showSelectedTable()
{
    const QString code = m_session.masano.trimmed();
    QString selected;
    for (const MapCell& c : m_map.cells) {
        // Cells that create a new table are skipped, and codes are compared trimmed. With no match
        // the empty code clears the selection.
        if (!c.newTableCell && !code.isEmpty() && c.code.trimmed() == code)
            selected = c.code;
    }
    m_grid->setSelectedCode(selected);
}

void anamenu_frm::showCheckView(const CheckView& view)
{
    m_checkView->showCheck(view);
    const PanelButtons& b = view.buttons;
    m_buttons.value(QStringLiteral("btnGonder"))->setEnabled(b.btnGonder);
    m_buttons.value(QStringLiteral("btnAdisyon"))->setEnabled(b.btnAdisyon);
    // btnHesapBolme is left as it is when the view does not set it.
    if (b.btnHesapBolme)
        m_buttons.value(QStringLiteral("btnHesapBolme"))->setEnabled(*b.btnHesapBolme);
    m_buttons.value(QStringLiteral("btnHesap"))->setEnabled(b.btnHesap);
    m_buttons.value(QStringLiteral("btn1"))->setEnabled(b.btn1);
    m_buttons.value(QStringLiteral("btnHizliHesap"))->setEnabled(b.btnHizliHesap);

    bool fire = false;
    // Fire is offered only when the layout shows btnMars, a table is shown and the model allows
    // it.
    if (m_shownByLayout.contains(QStringLiteral("btnMars")) && view.hasTable)
        guarded([&] { fire = m_model.fireAllowed(); });
    QPushButton* mars = m_buttons.value(QStringLiteral("btnMars"));
    // Acts only when the visibility must change: a hidden button with fire true is shown, and the
    // regions are rearranged only then.
    if (mars->isHidden() == fire) {
        mars->setVisible(fire);
        arrangeRegions();
    }
}

// --- map and timer -------------------------------------------------------------------------

void anamenu_frm::sayfa()
{
    // Stopped first and started again at the end, so the next tick comes a full interval after
    // this rebuild.
    m_timer->stop();
    guarded([this] {
        m_map = m_model.map();
        m_grid->setMap(m_map);
        showSelectedTable();
        m_banner->setText(m_model.caption());
        // The window title follows the banner.
        setWindowTitle(m_banner->text());
    });
    showSession();
    startTimer();
}

void anamenu_frm::masa_yenile()
{
    // The check is drawn first, then the map; a failed check read still lets the map refresh.
    guarded([this] { showCheckView(m_model.tableCheck()); });
    sayfa();
}

void anamenu_frm::startTimer()
{
    // No restart after exit or while the form is hidden, so a hidden form does not refresh.
    if (!m_exit && isVisible())
        m_timer->start();
}

void anamenu_frm::refreshTick()
{
    guarded([this] {
        // The dashboard is updated only when the model returns one; otherwise the previous figures
        // stay.
        if (const std::optional<Dashboard> d = m_model.dashboard())
            m_dashboard->setDashboard(*d);
        showMessages();
    });
    // sayfa restarts the timer, which keeps the refresh chain going.
    sayfa();
}

void anamenu_frm::showMessages()
{
    // The model is told whether the alert is up and answers Show, Hide or neither.
    const MessageUpdate update = m_model.messageUpdate(m_alert->isVisible());
    if (update.action == MessageUpdate::Hide)
        m_alert->hide();
    else if (update.action == MessageUpdate::Show)
        m_alert->showAlert(update.html, 0, true);
}

// --- the navigation port -------------------------------------------------------------------

void anamenu_frm::showCheck(const CheckView& view)
{
    // Returns to the first page so the shown check is visible.
    m_checkView->showFirstPage();
    showCheckView(view);
    showSession();
    showSelectedTable();
}

void anamenu_frm::refresh() { masa_yenile(); }

void anamenu_frm::openOrderScreen()
{
    // No map rebuild while the order screen is up; the model's refresh restarts the timer.
    m_timer->stop();
    // The notice is taken after the order screen returns and shown as a toast.
    if (m_orderScreen) {
        m_orderScreen->visit();
        notify(m_orderScreen->takeNotice());
    }
}

QString anamenu_frm::openNewTableScreen()
{
    m_timer->stop();
    // A missing screen or a screen closed without accepting gives an empty code.
    if (m_newTableScreen && m_newTableScreen->exec() == QDialog::Accepted)
        return m_newTableScreen->createdCode();
    return {};
}

void anamenu_frm::openFireScreen(OrderSender& sender)
{
    m_timer->stop();
    if (m_marsScreen) {
        m_marsScreen->run(sender);
        notify(m_marsScreen->takeNotice());
    }
}

// --- touches -------------------------------------------------------------------------------

template <typename Action>
bool anamenu_frm::guarded(Action action)
{
    // Returns true only when the action ran to its end. Error and std::exception are told; other
    // exceptions pass on.
    bool done = false;
    try {
        action();
        done = true;
    } catch (const Error& e) {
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

template <typename Action>
void anamenu_frm::touch(Action action)
{
    m_timer->stop();
    // After a failed action the check and map are drawn again. Starting a timer that is already
    // running restarts it.
    if (!guarded(action))
        masa_yenile();
    startTimer();
}

void anamenu_frm::lstPosClick(const QString& hall)
{
    touch([&] { m_model.selectHall(hall); });
    // The favourites are reloaded because their prices follow the newly selected hall.
    if (m_model.shows(QStringLiteral("tsHizliSatis")))
        showFavourites();
}

void anamenu_frm::gridClickCell(const QString& cellText)
{
    QString notice;
    touch([&] {
        // Only a click that completed a transfer produces a notice. The destination is read from
        // the session, which now names the clicked table.
        if (m_model.gridClickCell(cellText) == TableClick::TransferRequested) {
            const TransferOutcome& out = m_model.lastTransfer();
            if (out.kind == TransferOutcome::Kind::TableMoved)
                notice = QStringLiteral("Masa Transfer: %1 (%2) → %3 (%4)")
                             .arg(out.fromTable.trimmed(), out.fromHall,
                                  m_session.masano.trimmed(), m_session.pos_ed);
            else if (out.kind == TransferOutcome::Kind::ItemMoved)
                notice = QStringLiteral("Ürün Transfer: %1 × %2 — %3 (%4) → %5 (%6)")
                             .arg(out.item.name, numfmt::groupedUpTo2(out.item.quantity),
                                  out.fromTable.trimmed(), out.fromHall,
                                  m_session.masano.trimmed(), m_session.pos_ed);
        }
    });
    notify(notice);
}

void anamenu_frm::btnMasaTransferClick()
{
    bool marked = false;
    touch([&] { marked = m_model.masaTransfer(); });
    // A marked source asks the person to touch the target table.
    if (marked)
        notify(QStringLiteral("Masa Transfer: %1 (%2) — hedef masaya dokunun")
                   .arg(m_session.edtmasa.trimmed(), m_session.edtsalon));
}

void anamenu_frm::btnUrunTransferClick()
{
    bool marked = false;
    touch([&] { marked = m_model.urunTransfer(m_checkView->selectedLineId()); });
    if (marked)
        notify(QStringLiteral("Ürün Transfer: %1 (%2) — hedef masaya dokunun")
                   .arg(m_session.edtumasa.trimmed(), m_session.edtpos));
}

void anamenu_frm::btnUrunIkramClick()
{
    touch([this] { m_model.urunIkram(m_checkView->selectedLineId()); });
}

void anamenu_frm::gridDblClickCell()
{
    touch([this] { m_model.gridDblClickCell(); });
}

void anamenu_frm::btnYeniMasaClick()
{
    touch([this] { m_model.newTable(); });
}

void anamenu_frm::btnEkleClick()
{
    // The question on a printed check names the line the person has selected.
    touch([this] { m_model.ekle(m_checkView->selectedLine()); });
}

void anamenu_frm::btnIadeClick()
{
    QString notice;
    touch([&] {
        // The notice is built only when a line was returned.
        const ReturnOutcome out = m_model.iade(m_checkView->selectedLineId());
        if (out.returned())
            notice = sendNotice(out.sent, m_session.pos_ed, m_session.masano);
    });
    notify(notice);
}

void anamenu_frm::adjust(Adjustment which)
{
    touch([&] { m_model.adjust(which, m_checkView->selectedLineId()); });
}

void anamenu_frm::btnGonderClick()
{
    QString notice;
    touch([&] {
        const SendResult sent = m_model.send();
        notice = sendNotice(sent, m_session.pos_ed, m_session.masano);
    });
    notify(notice);
}

bool anamenu_frm::openQuickCloseScreen(QuickClose& model)
{
    m_timer->stop();
    // Created on first use and reused afterwards.
    if (!m_quickCloseScreen)
        m_quickCloseScreen = new hizlihesap_frm(m_ui, this);
    return m_quickCloseScreen->run(model);
}

void anamenu_frm::openSplitScreen(SplitBill& model)
{
    m_timer->stop();
    if (!m_splitScreen)
        m_splitScreen = new hesapbol_frm(m_ui, this);
    m_splitScreen->run(model);
}

bool anamenu_frm::openPaymentScreen(Payment& model)
{
    m_timer->stop();
    // With no payment screen set, the model's payment is closed at once and false is returned.
    if (!m_paymentScreen) {
        model.kapat();
        return false;
    }
    return m_paymentScreen->run(model);
}

void anamenu_frm::btnFisClick()
{
    touch([this] { m_model.adisyon(); });
}

void anamenu_frm::btnresmiadisyonClick()
{
    touch([this] { m_model.officialCheck(); });
}

void anamenu_frm::btnCClick()
{
    touch([this] { m_model.fiscalCheck(); });
}

void anamenu_frm::btnMarsClick()
{
    touch([this] { m_model.fire(); });
}

void anamenu_frm::detayDblClick()
{
    // Double-clicking a check line fires, as btnMars does.
    touch([this] { m_model.fire(); });
}

void anamenu_frm::btnGarsonDegistirClick()
{
    touch([this] { m_model.changeWaiter(); });
}

void anamenu_frm::favouriteDblClick(int index)
{
    const QList<Favourite>& favourites = m_model.favourites();
    // An index outside the list is ignored.
    if (index < 0 || index >= favourites.size())
        return;
    QString notice;
    touch([&] {
        const SendResult sent = m_model.favouriteAdd(favourites.at(index));
        notice = sendNotice(sent, m_session.pos_ed, m_session.masano);
    });
    notify(notice);
}

void anamenu_frm::btnKilitClick()
{
    touch([this] { m_model.lock(); });
}

void anamenu_frm::btn5Click()
{
    m_timer->stop();
    // A refused exit restarts the timer and leaves the screen open.
    if (!m_model.confirmExit()) {
        startTimer();
        return;
    }
    // Set before done so closeEvent accepts the close and startTimer no longer restarts the timer.
    m_exit = true;
    m_alert->hide();
    done(QDialog::Accepted);
}

void anamenu_frm::btn20Click()
{
    guarded([this] {
        const QList<QWidget*> screens =
            m_captionScreens ? m_captionScreens() : QList<QWidget*>{this};
        // Captions are written to Custom.ini in the site directory.
        exportCaptions(screens, QDir(m_siteDir).filePath(QStringLiteral("Custom.ini")));
    });
}

void anamenu_frm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter does something only when the model accepts it; the master code is asked with the
        // timer held.
        if (m_model.enterPressed()) {
            m_timer->stop();
            guarded([this] { m_model.askMasterCode(); });
            startTimer();
            // The master code leads to the terminal settings.
            if (m_model.masterCodeGiven())
                guarded([this] {
                    // A given master code opens the terminal settings screen.
                    showDefinitionScreen(this, m_db, {AdminScreen::ClientSetup, {}, true},
                                         m_session.lblpcadi);
                });
        }
        return;
    }
    // Esc is swallowed, so QDialog never sees it.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void anamenu_frm::reject()
{
    // Esc and the window manager's close do not end the main screen; "Çıkış" does.
}

void anamenu_frm::closeEvent(QCloseEvent* event)
{
    // Any close before btn5 set m_exit is refused.
    if (!m_exit)
        event->ignore();
}
