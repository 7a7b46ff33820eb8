#include "service/anamenu_frm.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QScrollArea>
#include <QScroller>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/clock.h"
#include "settings/companions.h"
#include "core/number_format.h"
#include "core/session.h"
#include "core/terminal.h"
#include "data/db.h"
#include "data/store_database.h"
#include "printing/print_job.h"
#include "service/check_panel_model.h"
#include "service/dashboard.h"
#include "service/ekle_frm.h"
#include "service/main_caption.h"
#include "service/mars_frm.h"
#include "service/messages.h"
#include "service/monthly_mail.h"
#include "service/order_send.h"
#include "settings/grid_texts.h"
#include "settings/lang_file.h"
#include "settings/main_visibility.h"
#include "settings/terminal_settings.h"
#include "ui/alert_window.h"
#include "ui/captions.h"
#include "service/dashboard_panel.h"
#include "service/hall_map_view.h"
#include "ui/style.h"
#include "ui/tile_grid.h"
#include "ui/widget_interaction.h"
#include "service/yenimasa_frm.h"

using namespace ostrima;

namespace {

constexpr int kRefreshMs = 2000;

// Service buttons under the map and management buttons on the management page, by object
// name and caption. A button shows when the terminal's settings allow it and its function
// is part of this build.
const QList<QPair<const char*, const char*>> kServiceButtons = {
    {"btnYeniMasa", "Yeni Masa"},     {"btnEkle", "Ekle"},
    {"btnGonder", "Gönder"},          {"btnMars", "Marş"},
    {"btnAdisyon", "Adisyon"},        {"btnHesap", "Hesap"},
    {"btnHesapBolme", "Hesap Bölme"}, {"btnHizliHesap", "Hızlı Hesap"},
    {"btn1", "Ikram"},                {"btnCariSec", "Cari Seç"},
    {"btnIade", "iade"},              {"btnUrunTransfer", "Ürün Transfer"},
    {"btnMasaTransfer", "Masa Transfer"}, {"btnUrunIkram", "Ürün Ikram"},
    {"btnIndirim", "Indirim"},        {"btnIndirimYuzde", "indirim %"},
    {"btnIndTutar", "Ind. Tutar"},    {"btnIndTutar2", "ind Tutar"},
    {"btnServis", "Servis"},          {"btnServisYuzde", "Servis %"},
    {"btnServisTutari", "Servis Tutarı"}, {"btnSTutar", "S.Tutar"},
    {"btnKisiSayisi", "Kişi Sayısı"}, {"btnKisiFiyati", "Kişi Fiyatı"},
    {"btnFiyatDegistir", "Fiyat Değiştir"}, {"btnResmiAdisyon", "Resmi Adisyon"},
    {"btnMaliAdisyon", "Mali Adisyon"}, {"btnMA", "M / A"},
    {"btnA", "A"},                    {"btnMasraf", "Masraf Girisi"},
    {"btnReserve", "Reserve"},        {"btnSelf", "Self"},
    {"btnDestek", "Korvant UZAKTAN DESTEK"}, {"btnKilit", "Kilit"},
    {"btn5", "Çıkış"},
};
const QList<QPair<const char*, const char*>> kManagementButtons = {
    {"btnGunsonu", "Günsonu Raporları"}, {"btnAyarlar", "Ayarlar"},
    {"btnKullanici", "Kullanıcı Tanımları"}, {"btnLoglar", "Loglar"},
    {"btnGrafikler", "Grafikler"},    {"btnKasaIslemleri", "Kasa Işlemleri"},
    {"btnKasaRaporu", "Kasa Raporu"}, {"btnAdisyonKontrol", "Adisyon Kontrol"},
    {"btnYeniCari", "Yeni Cari "},    {"btnCariIslem", "Cari Işlem"},
    {"btnUrunListesi", "Ürün - Grup Listesi"}, {"btnBarSayim", "Bar Sayım"},
    {"btnSubeSiparis", "Şube Sipariş"}, {"btnHappyHours", "Happy Hours"},
    {"btnCariGuncelle", "Cari Data Güncelle"}, {"btnAdmin", "Admin"},
    {"btnClientSetup", "Client Setup"}, {"btnSubeAyarlari", "Şube Ayarları"},
};

// Sent lines of the check are drawn lime green, as every terminal of the system draws them.
const QColor kSentLine(0x00, 0xff, 0x00);

// The header values of "M.Detay": caption and the field of the check header.
struct DetailRow {
    const char* caption;
    QString (*value)(const CheckHeader&);
};

QString amount(double v) { return numfmt::grouped2(v); }
QString number(double v) { return numfmt::groupedUpTo2(v); }

const DetailRow kDetailRows[] = {
    {"Tutar", [](const CheckHeader& h) { return amount(h.subtotal); }},
    {"P.o.s.", [](const CheckHeader& h) { return h.hall_name; }},
    {"Masa", [](const CheckHeader& h) { return h.Masa; }},
    {"Müşteri", [](const CheckHeader& h) { return h.HESADI; }},
    {"Ara Toplam", [](const CheckHeader& h) { return amount(h.total); }},
    {"Garson", [](const CheckHeader& h) { return h.waiter; }},
    {"pax", [](const CheckHeader& h) { return number(h.pax); }},
    {"Ads No", [](const CheckHeader& h) { return number(h.Adsno); }},
    {"Servis Yüzde", [](const CheckHeader& h) { return number(h.servpercent); }},
    {"Servis Tutar", [](const CheckHeader& h) { return amount(h.servtotal); }},
    {"ind %", [](const CheckHeader& h) { return number(h.indpercent); }},
    {"ind Tutarı", [](const CheckHeader& h) { return amount(h.indtotal); }},
    {"Açılış Saati", [](const CheckHeader& h) { return h.gelissaat; }},
    {"Tarih", [](const CheckHeader& h) {
         return h.today.isValid() ? QLocale(QLocale::Turkish).toString(h.today, QLocale::ShortFormat)
                                  : QString();
     }},
    {"Harici Servis", [](const CheckHeader& h) { return amount(h.manser); }},
    {"Harici Servis %", [](const CheckHeader& h) { return number(h.manindyuz); }},
    {"kuv_tut", [](const CheckHeader& h) { return amount(h.kuv_tut); }},
};

QTableWidget* panelTable(const QStringList& columns, const QString& name, QWidget* parent)
{
    auto* t = new QTableWidget(0, static_cast<int>(columns.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(columns);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(38);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    t->horizontalHeader()->setStretchLastSection(false);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setFocusPolicy(Qt::NoFocus);
    t->setWordWrap(false);
    t->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    t->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    t->setStyleSheet(QStringLiteral("QTableView { font-size: 15px; } QHeaderView::section { "
                                    "padding: 4px; font-size: 13px; min-height: 26px; }"));
    QScroller::grabGesture(t->viewport(), QScroller::TouchGesture);
    return t;
}

QTableWidgetItem* item(const QString& text, bool right = false)
{
    auto* i = new QTableWidgetItem(text);
    i->setTextAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return i;
}

} // namespace

anamenu_frm::anamenu_frm(const Terminal& terminal, WidgetInteraction& ui, const QString& siteDir,
                         QWidget* parent)
    : QDialog(parent),
      m_db(terminal.db),
      m_session(terminal.session),
      m_ui(ui),
      m_clock(terminal.clock),
      m_siteDir(siteDir),
      m_tables(terminal),
      m_checkPanel(std::make_unique<CheckPanel>(terminal)),
      m_sender(std::make_unique<OrderSender>(terminal))
{
    setObjectName(QStringLiteral("anamenu_frm"));
    setWindowTitle(QStringLiteral("®"));
    // No close box: "Çıkış" is the only way out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinMaxButtonsHint);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(kRefreshMs);
    connect(m_timer, &QTimer::timeout, this, &anamenu_frm::refreshTick);
    buildScreen();
    if (const auto lang = LangFile::open(m_siteDir))
        applyLanguage(this, *lang);
}

anamenu_frm::~anamenu_frm() = default;

void anamenu_frm::setCaptionScreens(std::function<QList<QWidget*>()> screens)
{
    m_captionScreens = std::move(screens);
}

void anamenu_frm::setOrderScreens(ekle_frm* order, mars_frm* mars)
{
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
    top->addWidget(m_banner, 1);
    m_clientLabel = new QLabel(this);
    m_clientLabel->setObjectName(QStringLiteral("lblpcadi"));
    m_clientLabel->setStyleSheet(QStringLiteral("color: %1;").arg(touch::mutedText.name()));
    m_clientLabel->setMinimumWidth(160);
    m_clientLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(m_clientLabel);
    outer->addLayout(top);
    outer->addWidget(buildSessionBar());

    auto* middle = new QHBoxLayout;
    middle->setSpacing(8);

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
    m_favouriteGrid = new TileGrid(TileKind::Product, tsFav);
    m_favouriteGrid->setObjectName(QStringLiteral("grdHizliSatis"));
    m_favouriteGrid->setColumns(1);
    m_favouriteGrid->setTileHeight(70);
    connect(m_favouriteGrid, &TileGrid::tileDoubleClicked, this, &anamenu_frm::favouriteDblClick);
    favLayout->addWidget(m_favouriteGrid);
    m_nav->addTab(tsFav, QStringLiteral("HIZLI SATIŞ"));
    connect(m_halls, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstPosClick(item->text()); });
    middle->addWidget(m_nav);

    m_grid = new HallMapView(this);
    connect(m_grid, &HallMapView::cellClicked, this, &anamenu_frm::gridClickCell);
    connect(m_grid, &HallMapView::cellDoubleClicked, this,
            [this](const QString&) { gridDblClickCell(); });
    middle->addWidget(m_grid, 3);
    middle->addWidget(buildCheckPanel(), 2);
    outer->addLayout(middle, 1);
    outer->addWidget(buildButtonBar());

    m_alert = new AlertWindow(this);
    connect(m_alert, &AlertWindow::deleteRequested, this, [this] {
        guarded([this] {
            if (const auto message = firstMessage(m_db); message && message->id == m_shownMessage)
                deleteMessage(m_db, *message);
        });
        m_shownMessage = 0;
    });
}

QWidget* anamenu_frm::buildSessionBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlUst"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    struct Field {
        const char* name;
        const char* label;
        int width; // 0: kept hidden
    };
    for (const Field& f : {Field{"pos_ed", "Salon", 150}, Field{"masano", "Masa", 80},
                           Field{"cash_ed", "Kasiyer", 120},
                           Field{"islemyapan", "Onaylayan", 120}, Field{"tarih", "Tarih", 120},
                           Field{"edtkolon", "Kolon", 0},
                           Field{"edtmasa", "Transfer", 0}, Field{"edtumasa", "Ürün Transfer", 0}}) {
        // Caption above the field, so the bar fits the narrowest terminal screen.
        auto* box = new QWidget(bar);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(1);
        auto* caption = new QLabel(QString::fromUtf8(f.label), box);
        caption->setStyleSheet(QStringLiteral("font-size: 12px; color: %1;").arg(touch::mutedText.name()));
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QString::fromLatin1(f.name));
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setMinimumHeight(38);
        edit->setFixedWidth(std::max(f.width, 60));
        edit->setStyleSheet(QStringLiteral("font-size: 17px; padding: 2px 6px;"));
        caption->setBuddy(edit);
        column->addWidget(caption);
        column->addWidget(edit);
        box->setVisible(f.width > 0);
        row->addWidget(box);
        m_fields.insert(QString::fromLatin1(f.name), edit);
    }
    row->addStretch(1);
    return bar;
}

QWidget* anamenu_frm::buildCheckPanel()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("pnlAdisyon"));
    box->setMinimumWidth(340);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    m_panel = new QTabWidget(box);
    m_panel->setObjectName(QStringLiteral("pcAdisyon"));
    // Five pages share the panel's width; the tabs stay finger-sized.
    m_panel->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 40px; padding: 0 8px; font-size: 15px; }"));

    auto* detay = new QWidget;
    detay->setObjectName(QStringLiteral("tsDetay"));
    auto* detayLayout = new QVBoxLayout(detay);
    detayLayout->setContentsMargins(0, 4, 0, 0);
    m_lines = panelTable({QStringLiteral("Ürün Adı"), QStringLiteral("Extra"),
                          QStringLiteral("Adet"), QStringLiteral("Toplam"), QStringLiteral("Saat"),
                          QStringLiteral("SND"), QStringLiteral("Personel")},
                         QStringLiteral("grdDetay"), detay);
    for (const auto& [c, w] : {std::pair{0, 140}, {1, 64}, {2, 40}, {3, 76}, {4, 70}, {5, 44},
                               {6, 76}})
        m_lines->setColumnWidth(c, w);
    connect(m_lines, &QTableWidget::cellDoubleClicked, this, [this] { detayDblClick(); });
    detayLayout->addWidget(m_lines);
    m_panel->addTab(detay, QStringLiteral("Detay"));

    auto* toplam = new QWidget;
    toplam->setObjectName(QStringLiteral("tsToplam"));
    auto* toplamLayout = new QVBoxLayout(toplam);
    toplamLayout->setContentsMargins(0, 4, 0, 0);
    m_sums = panelTable({QStringLiteral("Ürün Adi"), QStringLiteral("Adet"),
                         QStringLiteral("Maliyet"), QStringLiteral("Tutar")},
                        QStringLiteral("grdToplam"), toplam);
    m_sums->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (const auto& [c, w] : {std::pair{1, 50}, {2, 80}, {3, 86}})
        m_sums->setColumnWidth(c, w);
    toplamLayout->addWidget(m_sums);
    m_panel->addTab(toplam, QStringLiteral("Toplam"));

    m_panel->addTab(buildDetailPage(), QStringLiteral("M.Detay"));

    auto* extra = new QWidget;
    extra->setObjectName(QStringLiteral("tsExtra"));
    m_panel->addTab(extra, QStringLiteral("Extra"));

    auto* yonet = new QWidget;
    yonet->setObjectName(QStringLiteral("syonet"));
    auto* yonetLayout = new QVBoxLayout(yonet);
    m_dashboard = new DashboardPanel(yonet);
    yonetLayout->addWidget(m_dashboard, 1);
    auto* mgmt = new QGridLayout;
    int i = 0;
    for (const auto& [name, caption] : kManagementButtons) {
        QPushButton* b = addButton(QString::fromLatin1(name), QString::fromUtf8(caption));
        b->setParent(yonet);
        mgmt->addWidget(b, i / 2, i % 2);
        ++i;
    }
    yonetLayout->addLayout(mgmt);
    m_panel->addTab(yonet, QStringLiteral("Yönetim"));
    column->addWidget(m_panel, 1);

    m_checkFields = buildCheckFields();
    column->addWidget(m_checkFields);
    // The management page needs the whole height; the check's fields belong to the check pages.
    connect(m_panel, &QTabWidget::currentChanged, this, [this, yonet](int index) {
        m_checkFields->setVisible(m_panel->widget(index) != yonet);
    });
    return box;
}

QWidget* anamenu_frm::buildCheckFields()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("pnlToplam"));
    box->setStyleSheet(QStringLiteral(
        "QLineEdit { min-height: 30px; max-height: 32px; font-size: 15px; padding: 0 4px; "
        "border-width: 1px; border-radius: 4px; }"
        "QLabel[role=\"caption\"] { font-size: 12px; color: #607d8b; }"
        "QLineEdit#toplam_ed { min-height: 44px; max-height: 48px; font-size: 24px; "
        "font-weight: bold; border: 2px solid #1565c0; }"
        "QLabel#onizlebl { font-size: 16px; font-weight: bold; color: #b45309; }"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);

    auto caption = [&](const char* text, int row, int col, int span) {
        auto* l = new QLabel(QString::fromUtf8(text), box);
        l->setProperty("role", QStringLiteral("caption"));
        grid->addWidget(l, row, col, 1, span);
        return l;
    };
    auto field = [&](const char* name, int row, int col, int span, bool right) {
        auto* e = new QLineEdit(box);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setMinimumWidth(40);
        if (right)
            e->setAlignment(Qt::AlignRight);
        grid->addWidget(e, row, col, 1, span);
        m_fields.insert(QString::fromLatin1(name), e);
        return e;
    };
    caption("No.KuverTtr", 0, 0, 3);
    caption("Saat / Fark", 0, 3, 2);
    field("adi_ed", 1, 0, 1, false);
    field("kuv_ed", 1, 1, 1, true);
    field("ktp", 1, 2, 1, true);
    field("saat", 1, 3, 2, false);
    field("zaman", 1, 4, 1, false);
    caption("Garson", 2, 0, 2);
    caption("Servis/Gars.", 2, 2, 1);
    caption("Cari", 2, 3, 2);
    field("garson", 3, 0, 2, false);
    field("garsoncuk", 3, 2, 1, false);
    field("cari_ed", 3, 3, 2, false);
    caption("İndirim / %", 4, 0, 2);
    caption("Servis", 4, 2, 3);
    field("indoran_ed", 5, 0, 1, true);
    field("ind_ed", 5, 1, 1, true);
    field("servis_ed", 5, 2, 1, true);
    field("ser_man", 5, 3, 1, true);
    field("servis_yuz", 5, 4, 1, true);
    // The cover amount box serves the cover function; it is not shown.
    field("kuvtut_ed", 5, 4, 1, true)->hide();

    QPushButton* garson = addButton(QStringLiteral("btnGarsonDegistir"),
                                    QStringLiteral("Garson Degistir"));
    garson->setParent(box);
    garson->setStyleSheet(QStringLiteral("font-size: 14px; padding: 2px 4px;"));
    grid->addWidget(garson, 6, 0, 2, 2, Qt::AlignBottom);
    connect(garson, &QPushButton::clicked, this, &anamenu_frm::btnGarsonDegistirClick);
    caption("Toplam ", 6, 2, 2);
    auto* onizle = new QLabel(QStringLiteral("0"), box);
    onizle->setObjectName(QStringLiteral("onizlebl"));
    onizle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(onizle, 6, 4);
    field("toplam_ed", 7, 2, 3, true);
    for (int c = 0; c < 5; ++c)
        grid->setColumnStretch(c, 1);
    return box;
}

QWidget* anamenu_frm::buildDetailPage()
{
    auto* page = new QScrollArea;
    page->setObjectName(QStringLiteral("tsMDetay"));
    page->setWidgetResizable(true);
    page->setFrameShape(QFrame::NoFrame);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(page->viewport(), QScroller::TouchGesture);
    auto* content = new QWidget;
    auto* form = new QGridLayout(content);
    form->setContentsMargins(6, 6, 6, 6);
    form->setVerticalSpacing(4);
    int row = 0;
    for (const DetailRow& r : kDetailRows) {
        auto* key = new QLabel(QString::fromUtf8(r.caption), content);
        key->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(touch::mutedText.name()));
        auto* value = new QLabel(content);
        value->setObjectName(QStringLiteral("mdetay%1").arg(row));
        value->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->addWidget(key, row, 0);
        form->addWidget(value, row, 1);
        m_detail.insert(QString::fromUtf8(r.caption), value);
        ++row;
    }
    form->setRowStretch(row, 1);
    form->setColumnStretch(1, 1);
    page->setWidget(content);
    return page;
}

QWidget* anamenu_frm::buildButtonBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlButonlar"));
    auto* grid = new QHBoxLayout(bar);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    for (const auto& [name, caption] : kServiceButtons) {
        QPushButton* b = addButton(QString::fromLatin1(name), QString::fromUtf8(caption));
        b->setParent(bar);
        b->setMinimumHeight(72);
        b->setMinimumWidth(120);
        grid->addWidget(b);
    }
    grid->addStretch(1);
    QPushButton* exportButton = addButton(QStringLiteral("btn20"), QStringLiteral("Custom.ini"));
    exportButton->setParent(bar);
    exportButton->hide();

    setButtonRole(m_buttons.value(QStringLiteral("btnYeniMasa")), ButtonRole::Primary);
    setButtonRole(m_buttons.value(QStringLiteral("btn5")), ButtonRole::Danger);
    connect(m_buttons.value(QStringLiteral("btnYeniMasa")), &QPushButton::clicked, this,
            &anamenu_frm::btnYeniMasaClick);
    connect(m_buttons.value(QStringLiteral("btnKilit")), &QPushButton::clicked, this,
            &anamenu_frm::btnKilitClick);
    connect(m_buttons.value(QStringLiteral("btnEkle")), &QPushButton::clicked, this,
            &anamenu_frm::btnEkleClick);
    connect(m_buttons.value(QStringLiteral("btnGonder")), &QPushButton::clicked, this,
            &anamenu_frm::btnGonderClick);
    connect(m_buttons.value(QStringLiteral("btnMars")), &QPushButton::clicked, this,
            &anamenu_frm::btnMarsClick);
    // "Adisyon" shows its state; printing the check comes with the check layouts.
    connect(m_buttons.value(QStringLiteral("btn5")), &QPushButton::clicked, this,
            &anamenu_frm::btn5Click);
    connect(exportButton, &QPushButton::clicked, this, &anamenu_frm::btn20Click);
    connect(m_buttons.value(QStringLiteral("btnSelf")), &QPushButton::clicked, this,
            [this] { startCompanion(m_siteDir, QStringLiteral("self")); });
    connect(m_buttons.value(QStringLiteral("btnDestek")), &QPushButton::clicked, this,
            [this] { startCompanion(m_siteDir, QStringLiteral("AlpemixCMX")); });
    return bar;
}

QPushButton* anamenu_frm::addButton(const QString& name, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(touch::targetSize + 8);
    b->hide();
    m_buttons.insert(name, b);
    return b;
}

// --- showing -------------------------------------------------------------------------------

void anamenu_frm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        QTimer::singleShot(0, this, &anamenu_frm::FormShow);
}

void anamenu_frm::FormShow()
{
    guarded([this] {
        m_panel->setCurrentIndex(0);
        m_gridTexts = readGridTexts(m_siteDir);
        QStringList halls = HallSettings::mapHalls(m_db);
        m_halls->clear();
        m_halls->addItems(halls);
        applyTerminalSettings();
        sendMonthlyMail(m_db, m_session, m_clock, m_siteDir);
        if (TerminalSettings::readFirstRow(m_db).ibmaktar && !m_store) {
            try {
                m_store = openStoreDatabase(m_db, m_siteDir);
            } catch (const DbError&) {
                m_ui.tell(QStringLiteral("IBM Sunucu Baglantı Hatası"));
            }
        }
    });
    showSession();
    masa_yenile();
}

void anamenu_frm::applyTerminalSettings()
{
    const TerminalSettings t = TerminalSettings::read(m_db, m_session.lblpcadi);
    const MainScreenLayout layout = layoutFor(t, m_halls->count(), m_session.lblpcadi);
    setAutoAnswerMs(layout.autoAnswerMs);
    m_buttons.value(QStringLiteral("btn1"))->setText(layout.paymentButtonCaption);
    m_columns = layout.mapColumns;
    m_problem = layout.problem;
    m_fields.value(QStringLiteral("edtkolon"))
        ->setText(m_columns ? QString::number(*m_columns) : QString());

    // Functions of this build; the others join as their screens are added.
    const QSet<QString> available = {
        QStringLiteral("btnYeniMasa"), QStringLiteral("btnKilit"), QStringLiteral("btn5"),
        QStringLiteral("tsPos"), QStringLiteral("syonet"), QStringLiteral("tsDetay"),
        QStringLiteral("tsToplam"), QStringLiteral("grdToplam"), QStringLiteral("tsHizliSatis"),
        QStringLiteral("btnEkle"), QStringLiteral("btnGonder"), QStringLiteral("btnAdisyon"),
        QStringLiteral("btnMars"), QStringLiteral("btnGarsonDegistir")};
    auto shown = [&](const QString& name) {
        bool ok = available.contains(name);
        if (name == QLatin1String("btnSelf"))
            ok = !companionProgram(m_siteDir, QStringLiteral("self")).isEmpty();
        if (name == QLatin1String("btnDestek"))
            ok = !companionProgram(m_siteDir, QStringLiteral("AlpemixCMX")).isEmpty();
        return ok && layout.visible.value(name, true);
    };
    m_shownByLayout.clear();
    for (auto it = m_buttons.begin(); it != m_buttons.end(); ++it) {
        const bool visible = it.key() != QLatin1String("btn20") && shown(it.key());
        it.value()->setVisible(visible);
        if (visible)
            m_shownByLayout.insert(it.key());
    }
    for (QWidget* page : {m_panel->findChild<QWidget*>(QStringLiteral("tsToplam")),
                          m_panel->findChild<QWidget*>(QStringLiteral("tsExtra")),
                          m_panel->findChild<QWidget*>(QStringLiteral("syonet"))})
        m_panel->setTabVisible(m_panel->indexOf(page), shown(page->objectName()));
    const bool posTab = shown(QStringLiteral("tsPos"));
    const bool favTab = shown(QStringLiteral("tsHizliSatis"));
    m_nav->setTabVisible(0, posTab);
    m_nav->setTabVisible(1, favTab);
    m_nav->setVisible((posTab || favTab) && layout.visible.value(QStringLiteral("navBar"), true));
    m_sums->setVisible(shown(QStringLiteral("grdToplam")));
    if (favTab)
        showFavourites();
    // The timed-game fields only where games are played; without them the time has both
    // places.
    const bool games = m_checkPanel->timedGamesVisible();
    QLineEdit* saat = m_fields.value(QStringLiteral("saat"));
    auto* fieldGrid = static_cast<QGridLayout*>(m_checkFields->layout());
    fieldGrid->removeWidget(saat);
    fieldGrid->addWidget(saat, 1, 3, 1, games ? 1 : 2);
    m_fields.value(QStringLiteral("zaman"))->setVisible(games);
    findChild<QLabel*>(QStringLiteral("onizlebl"))->setVisible(games);
}

void anamenu_frm::showFavourites()
{
    m_favourites = m_checkPanel->favourites();
    QList<TileGrid::Tile> tiles;
    for (const Favourite& f : m_favourites)
        tiles << TileGrid::Tile{f.ADI, numfmt::grouped2(f.SFIYAT)};
    m_favouriteGrid->setTiles(tiles);
}

void anamenu_frm::showSession()
{
    m_fields.value(QStringLiteral("pos_ed"))->setText(m_session.pos_ed);
    m_fields.value(QStringLiteral("masano"))->setText(m_session.masano);
    m_fields.value(QStringLiteral("cash_ed"))->setText(m_session.cash_ed);
    m_fields.value(QStringLiteral("islemyapan"))
        ->setText(m_session.islemyapan == QLatin1String("1") ? QString() : m_session.islemyapan);
    m_fields.value(QStringLiteral("tarih"))
        ->setText(QLocale(QLocale::Turkish).toString(m_session.tarih, QLocale::ShortFormat));
    m_fields.value(QStringLiteral("edtmasa"))->setText(m_session.edtmasa);
    m_fields.value(QStringLiteral("edtumasa"))->setText(m_session.edtumasa);
    m_clientLabel->setText(m_session.lblpcadi);
    for (int i = 0; i < m_halls->count(); ++i) {
        QListWidgetItem* item = m_halls->item(i);
        item->setSelected(item->text() == m_session.pos_ed);
    }
}

void anamenu_frm::showSelectedTable()
{
    const QString code = m_session.masano.trimmed();
    QString selected;
    for (const MapCell& c : m_map.cells) {
        if (!c.newTableCell && !code.isEmpty() && c.code.trimmed() == code)
            selected = c.code;
    }
    m_grid->setSelectedCode(selected);
}

void anamenu_frm::showCheckView(const CheckView& view)
{
    for (const auto& [name, text] : view.fields) {
        if (name == QLatin1String("onizlebl")) {
            findChild<QLabel*>(name)->setText(text);
        } else if (QLineEdit* e = m_fields.value(name)) {
            e->setText(text);
            e->setCursorPosition(0);
        }
    }
    // Other functions read the check number and account from the session.
    m_session.adi_ed = view.field(QStringLiteral("adi_ed"));
    m_session.cari_ed = view.field(QStringLiteral("cari_ed"));

    m_lines->setRowCount(static_cast<int>(view.lines.size()));
    for (int r = 0; r < view.lines.size(); ++r) {
        const CheckLine& l = view.lines[r];
        const QList<QTableWidgetItem*> cells = {
            item(l.ReceteAdi),          item(l.ozellik),
            item(number(l.adet), true), item(amount(l.total), true),
            item(l.sip_time),           item(l.yaz ? QStringLiteral("✔") : QString()),
            item(l.waiter)};
        for (int c = 0; c < cells.size(); ++c) {
            if (l.yaz) {
                cells[c]->setBackground(kSentLine);
                cells[c]->setForeground(QColor(Qt::black));
            }
            m_lines->setItem(r, c, cells[c]);
        }
    }
    if (!view.lines.isEmpty())
        m_lines->scrollToBottom();

    m_sums->setRowCount(static_cast<int>(view.sums.size()));
    for (int r = 0; r < view.sums.size(); ++r) {
        const CheckSum& sum = view.sums[r];
        m_sums->setItem(r, 0, item(sum.ReceteAdi));
        m_sums->setItem(r, 1, item(number(sum.Miktar), true));
        m_sums->setItem(r, 2, item(amount(sum.Mal), true));
        m_sums->setItem(r, 3, item(amount(sum.Tutar), true));
    }

    for (const DetailRow& d : kDetailRows)
        m_detail.value(QString::fromUtf8(d.caption))
            ->setText(view.header.found ? d.value(view.header) : QString());

    const PanelButtons& b = view.buttons;
    m_buttons.value(QStringLiteral("btnGonder"))->setEnabled(b.btnGonder);
    m_buttons.value(QStringLiteral("btnAdisyon"))->setEnabled(b.btnAdisyon);
    if (b.btnHesapBolme)
        m_buttons.value(QStringLiteral("btnHesapBolme"))->setEnabled(*b.btnHesapBolme);
    m_buttons.value(QStringLiteral("btnHesap"))->setEnabled(b.btnHesap);
    m_buttons.value(QStringLiteral("btn1"))->setEnabled(b.btn1);
    m_buttons.value(QStringLiteral("btnHizliHesap"))->setEnabled(b.btnHizliHesap);

    // "Marş" only on a selected table of a hall that holds lines for firing.
    m_buttons.value(QStringLiteral("btnMars"))
        ->setVisible(m_shownByLayout.contains(QStringLiteral("btnMars")) && view.hasTable &&
                     marsAllowed());
}

bool anamenu_frm::marsAllowed()
{
    if (m_session.pos_ed.isEmpty() || m_session.masano.trimmed().isEmpty())
        return false;
    bool allowed = false;
    guarded([&] { allowed = HallSettings::read(m_db, m_session.pos_ed).ask_mrs; });
    return allowed;
}

// --- map and timer -------------------------------------------------------------------------

void anamenu_frm::sayfa()
{
    m_timer->stop();
    guarded([this] {
        m_map = ostrima::sayfa(m_db, m_session, m_clock, m_columns);
        // What the terminal's settings lack says more than what the map could not do.
        if (!m_problem.isEmpty())
            m_map.problem = m_problem;
        if (m_map.problem.isEmpty() && m_map.cells.empty())
            m_map.problem = m_gridTexts.noData;
        m_grid->setMap(m_map);
        showSelectedTable();
        m_banner->setText(mainCaption(m_db, m_session, m_clock));
        setWindowTitle(m_banner->text());
    });
    showSession();
    startTimer();
}

void anamenu_frm::masa_yenile()
{
    guarded([this] { showCheckView(refreshCheck(m_db, m_session.pos_ed, m_session.masano)); });
    sayfa();
}

void anamenu_frm::startTimer()
{
    if (!m_exit && isVisible())
        m_timer->start();
}

void anamenu_frm::refreshTick()
{
    guarded([this] {
        const TerminalSettings t = TerminalSettings::read(m_db, m_session.lblpcadi);
        if (t.yonetim) {
            Dashboard d = readDashboard(m_db);
            m_dashboard->setDashboard(d);
        }
        showMessages();
    });
    sayfa();
}

void anamenu_frm::showMessages()
{
    const auto message = firstMessage(m_db);
    if (!message) {
        if (m_shownMessage != 0)
            m_alert->hide();
        m_shownMessage = 0;
        return;
    }
    if (message->id == m_shownMessage && m_alert->isVisible())
        return;
    m_shownMessage = message->id;
    m_alert->showAlert(messageHtml(*message), 0, true);
}

// --- actions -------------------------------------------------------------------------------

template <typename Action>
void anamenu_frm::guarded(Action action)
{
    try {
        action();
    } catch (const Error& e) {
        m_ui.tell(e.text());
    }
}

void anamenu_frm::lstPosClick(const QString& hall)
{
    m_timer->stop(); // no rebuild under an open prompt; the next map rebuild restarts it
    guarded([&] { m_tables.selectHall(hall); });
    masa_yenile();
}

void anamenu_frm::gridClickCell(const QString& cellText)
{
    m_timer->stop();
    TableClick result = TableClick::Nothing;
    guarded([&] { result = m_tables.gridClickCell(cellText); });
    // A click on a table clears the panel; a table with lines then shows its check.
    m_panel->setCurrentIndex(0);
    showCheckView(clearedCheck());
    showSession();
    showSelectedTable();
    switch (result) {
    case TableClick::NewTableRequested:
        newTable();
        return;
    case TableClick::OpenOrderScreen:
        openOrderScreen();
        return;
    case TableClick::ShowCheck:
        guarded([this] { showCheckView(showCheck(m_db, m_session.pos_ed, m_session.masano)); });
        showSession();
        startTimer();
        return;
    default:
        masa_yenile();
        return;
    }
}

void anamenu_frm::gridDblClickCell()
{
    m_timer->stop();
    TableClick result = TableClick::Nothing;
    guarded([&] { result = m_tables.gridDblClickCell(); });
    if (result == TableClick::OpenOrderScreen)
        openOrderScreen();
    else
        masa_yenile();
}

void anamenu_frm::openOrderScreen()
{
    // No map rebuild while the order screen is up; masa_yenile restarts the timer.
    m_timer->stop();
    if (m_orderScreen && !m_session.masano.trimmed().isEmpty())
        m_orderScreen->visit();
    masa_yenile();
}

void anamenu_frm::btnEkleClick()
{
    if (m_session.masano.trimmed().isEmpty())
        return;
    m_timer->stop();
    // The question on a printed check names the line the person has selected.
    QString line;
    if (m_lines->currentRow() >= 0 && m_lines->item(m_lines->currentRow(), 0))
        line = m_lines->item(m_lines->currentRow(), 0)->text();
    bool open = false;
    guarded([&] { open = m_checkPanel->ekle(line); });
    if (open)
        openOrderScreen();
    else
        masa_yenile();
}

void anamenu_frm::btnGonderClick()
{
    if (m_session.masano.trimmed().isEmpty())
        return;
    m_timer->stop();
    guarded([this] { m_sender->send(); });
    masa_yenile();
}

void anamenu_frm::btnMarsClick()
{
    if (m_session.masano.trimmed().isEmpty() || !marsAllowed())
        return;
    openMars();
}

void anamenu_frm::detayDblClick()
{
    if (marsAllowed())
        openMars();
}

void anamenu_frm::openMars()
{
    if (!m_marsScreen)
        return;
    m_timer->stop();
    m_marsScreen->run(*m_sender);
    masa_yenile();
}

void anamenu_frm::btnGarsonDegistirClick()
{
    if (m_session.masano.trimmed().isEmpty())
        return;
    m_timer->stop();
    guarded([this] { m_checkPanel->garsonDegistir(); });
    masa_yenile();
}

void anamenu_frm::favouriteDblClick(int index)
{
    if (index < 0 || index >= m_favourites.size() || m_session.masano.trimmed().isEmpty())
        return;
    m_timer->stop();
    guarded([&] { m_checkPanel->favouriteAdd(m_favourites.at(index), *m_sender); });
    masa_yenile();
}

void anamenu_frm::btnYeniMasaClick() { newTable(); }

void anamenu_frm::newTable()
{
    m_timer->stop();
    bool allowed = false;
    guarded([&] { allowed = m_tables.canCreateTables(m_session.pos_ed); });
    if (!allowed || !m_newTableScreen) {
        masa_yenile();
        return;
    }
    if (m_newTableScreen->exec() == QDialog::Accepted) {
        const QString code = m_newTableScreen->createdCode();
        TableClick result = TableClick::Nothing;
        guarded([&] { result = m_tables.openNewTable(code); });
        if (result == TableClick::OpenOrderScreen) {
            openOrderScreen();
            return;
        }
    }
    masa_yenile();
}

void anamenu_frm::btnKilitClick()
{
    m_timer->stop();
    guarded([this] { m_tables.lock(); });
    masa_yenile();
}

void anamenu_frm::btn5Click()
{
    TaskDialog d;
    d.title = QStringLiteral("DIKKAT");
    d.instruction = QStringLiteral(" Programı Kapatmak İstiyor musunuz ? ");
    d.content = QStringLiteral("Program Kapatılıyor");
    d.expandedText = QStringLiteral("Devam Etmek İçin Onaylayınız");
    d.buttons = {QStringLiteral("Programdan Çıkış"), QStringLiteral("İşlemi İptal Et")};
    d.defaultButton = 0;
    m_timer->stop();
    if (m_ui.ask(d) != 100) {
        startTimer();
        return;
    }
    m_exit = true;
    m_alert->hide();
    done(QDialog::Accepted);
}

void anamenu_frm::btn20Click()
{
    guarded([this] {
        const QList<QWidget*> screens =
            m_captionScreens ? m_captionScreens() : QList<QWidget*>{this};
        exportCaptions(screens, QDir(m_siteDir).filePath(QStringLiteral("Custom.ini")));
    });
}

void anamenu_frm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_enters.press()) {
            // The master-code prompt of the third Enter; the terminal settings screen it
            // leads to joins the program with the settings screens.
            m_timer->stop();
            m_masterCodeGiven = isMasterCode(m_ui.prompt(PromptMode::MasterCode).entry());
            startTimer();
        }
        return;
    }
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
    if (!m_exit)
        event->ignore();
}
