#include "service/main_buttons_panel.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QList>
#include <QPair>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "service/dashboard_panel.h"
#include "ui/style.h"

namespace ostrima {

namespace {

// Service buttons under the map and management buttons on the management page, by object
// name and caption. A button shows when the terminal's settings allow it and its function
// is part of this build.
const QList<QPair<const char*, const char*>> kServiceButtons = {
    {"btnYeniMasa", "Yeni Masa"},     {"btnEkle", "Ekle"},
    {"btnGonder", "Gönder"},          {"btnMars", "Marş"},
    {"btnAdisyon", "Adisyon"},        {"btnHesap", "Hesap"},
    {"btnHizliHesap", "Hızlı Hesap"},
    {"btn1", "Ikram"},                {"btnCariSec", "Cari Seç"},
    {"btnIade", "iade"},              {"btnUrunTransfer", "Ürün Transfer"},
    {"btnMasaTransfer", "Masa Transfer"},
    {"btnResmiAdisyon", "Resmi Adisyon"},
    {"btnMaliAdisyon", "Mali Adisyon"}, {"btnMA", "M / A"},
    {"btnA", "A"},
    {"btnReserve", "Reserve"},        {"btnSelf", "Self"},
    {"btnDestek", "Korvant UZAKTAN DESTEK"}, {"btnKilit", "Kilit"},
    {"btn5", "Çıkış"},
};
// The discount, service, cover and price buttons on the check panel's page "Extra", each
// function's two buttons side by side.
const QList<QPair<const char*, const char*>> kAdjustmentButtons = {
    {"btnIndirim", "Indirim"},        {"btnIndirimYuzde", "indirim %"},
    {"btnIndTutar", "Ind. Tutar"},    {"btnIndTutar2", "ind Tutar"},
    {"btnServis", "Servis"},          {"btnServisYuzde", "Servis %"},
    {"btnServisTutari", "Servis Tutarı"}, {"btnSTutar", "S.Tutar"},
    {"btnKisiSayisi", "Kişi Sayısı"}, {"btnKisiFiyati", "Kişi Fiyatı"},
    {"btnFiyatDegistir", "Fiyat Değiştir"},
};
const QList<QPair<const char*, const char*>> kManagementButtons = {
    // The split bill heads the management page: a portrait screen has no room for a further
    // row of service buttons, nor the page "Extra" for a fourth row.
    {"btnHesapBolme", "Hesap Bölme"},
    // The selected line on the house, behind its code: the same want of room.
    {"btnUrunIkram", "Ürün Ikram"},
    {"btnGunsonu", "Günsonu Raporları"}, {"btnAyarlar", "Ayarlar"},
    {"btnKullanici", "Kullanıcı Tanımları"}, {"btnLoglar", "Loglar"},
    {"btnGrafikler", "Grafikler"},    {"btnKasaIslemleri", "Kasa Işlemleri"},
    // Expenses beside the cash desk's list: a narrow screen has no room for another row of
    // service buttons.
    {"btnMasraf", "Masraf Girisi"},
    {"btnKasaRaporu", "Kasa Raporu"}, {"btnAdisyonKontrol", "Adisyon Kontrol"},
    {"btnYeniCari", "Yeni Cari "},    {"btnCariIslem", "Cari Işlem"},
    {"btnUrunListesi", "Ürün - Grup Listesi"}, {"btnBarSayim", "Bar Sayım"},
    {"btnSubeSiparis", "Şube Sipariş"}, {"btnHappyHours", "Happy Hours"},
    {"btnCariGuncelle", "Cari Data Güncelle"}, {"btnAdmin", "Admin"},
    {"btnClientSetup", "Client Setup"}, {"btnSubeAyarlari", "Şube Ayarları"},
};

QPushButton* addButton(QHash<QString, QPushButton*>& buttons, const QString& name,
                       const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(touch::targetSize + 8);
    b->hide();
    buttons.insert(name, b);
    return b;
}

} // namespace

QWidget* buildServiceButtonBar(QWidget* screen, QHash<QString, QPushButton*>& buttons)
{
    auto* bar = new QWidget(screen);
    bar->setObjectName(QStringLiteral("pnlButonlar"));
    auto* grid = new QGridLayout(bar);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    int i = 0;
    for (const auto& [name, caption] : kServiceButtons) {
        QPushButton* b =
            addButton(buttons, QString::fromLatin1(name), QString::fromUtf8(caption), bar);
        b->setMinimumHeight(64);
        b->setMaximumWidth(240);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setProperty("barOrder", i++);
        grid->addWidget(b, 0, i);
    }
    addButton(buttons, QStringLiteral("btn20"), QStringLiteral("Custom.ini"), bar);
    setButtonRole(buttons.value(QStringLiteral("btnYeniMasa")), ButtonRole::Primary);
    setButtonRole(buttons.value(QStringLiteral("btn5")), ButtonRole::Danger);
    return bar;
}

void arrangeButtonBar(QWidget* bar, int width, const QSet<QString>& places, int minWidth)
{
    auto* grid = qobject_cast<QGridLayout*>(bar->layout());
    if (!grid)
        return;
    QList<QPushButton*> placed; // in their places: shown, or kept for when they show
    QList<QPushButton*> all;
    for (QPushButton* b : bar->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        if (!b->property("barOrder").isValid())
            continue;
        all << b;
    }
    std::sort(all.begin(), all.end(), [](QPushButton* a, QPushButton* b) {
        return a->property("barOrder").toInt() < b->property("barOrder").toInt();
    });
    for (QPushButton* b : all) {
        grid->removeWidget(b);
        if (!b->isHidden() || places.contains(b->objectName()))
            placed << b;
    }
    // A caption is never cut: the widest caption of a placed button sets the least width of
    // every button.
    for (QPushButton* b : placed)
        minWidth = std::max(minWidth, b->sizeHint().width());
    const int spacing = grid->horizontalSpacing();
    const int perRow = std::max(1, (width + spacing) / (minWidth + spacing));
    const int count = int(placed.size());
    const int rows = std::max(1, (count + perRow - 1) / perRow);
    // Rows as even as the count allows; the columns share the width.
    const int columns = std::max(1, (count + rows - 1) / rows);
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->setColumnStretch(c, c < columns ? 1 : 0);
    // Every row keeps its height while all its buttons are hidden. The layout spaces only
    // rows that hold a shown button, so an empty row takes its spacing as height too: a
    // button that comes ("Marş") finds its place without pushing the regions above it.
    int rowHeight = 0;
    for (QPushButton* b : placed)
        rowHeight = std::max(rowHeight, b->minimumHeight());
    for (int r = 0, last = std::max(rows, grid->rowCount()); r < last; ++r) {
        bool anyShown = false;
        for (int i = r * columns; i < std::min(int(placed.size()), (r + 1) * columns); ++i)
            anyShown = anyShown || !placed[i]->isHidden();
        grid->setRowMinimumHeight(r, r >= rows ? 0
                                     : anyShown ? rowHeight
                                                : rowHeight + grid->verticalSpacing());
    }
    for (int i = 0; i < placed.size(); ++i)
        grid->addWidget(placed[i], i / columns, i % columns);
    for (QPushButton* b : all)
        if (!placed.contains(b))
            grid->addWidget(b, 0, 0); // kept in the layout, out of sight
}

namespace {

// Lays the shown management buttons out two by two, in their order, whenever one of them is
// shown or hidden: the terminal's settings hide most of them, and a hidden button must not
// leave a hole that pushes the next one aside.
// With `minWidth`, a page wider than `columns` such buttons takes more of them to a row (the
// check panel under the map of a portrait screen), so its rows stay few.
class ManagementGrid : public QObject {
public:
    ManagementGrid(QGridLayout* grid, QList<QPushButton*> buttons, QWidget* parent,
                   int columns = 2, int minWidth = 0)
        : QObject(parent)
        , m_page(parent)
        , m_grid(grid)
        , m_buttons(std::move(buttons))
        , m_columns(columns)
        , m_minWidth(minWidth)
    {
        for (QPushButton* b : m_buttons)
            b->installEventFilter(this);
        if (m_minWidth > 0)
            m_page->installEventFilter(this);
        arrange();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_page) {
            if (event->type() == QEvent::Resize && columns() != m_shownColumns)
                arrange();
            return QObject::eventFilter(watched, event);
        }
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
            if (!m_pending) {
                m_pending = true;
                QTimer::singleShot(0, this, [this] { arrange(); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int columns() const
    {
        return m_minWidth > 0 ? std::max(m_columns, m_page->width() / m_minWidth) : m_columns;
    }

    void arrange()
    {
        m_pending = false;
        const int columns = this->columns();
        m_shownColumns = columns;
        for (QPushButton* b : m_buttons)
            m_grid->removeWidget(b);
        for (int c = 0; c < std::max(columns, m_grid->columnCount()); ++c)
            m_grid->setColumnStretch(c, c < columns ? 1 : 0);
        int i = 0;
        for (QPushButton* b : m_buttons) {
            if (!b->isHidden()) {
                m_grid->addWidget(b, i / columns, i % columns);
                ++i;
            }
        }
        for (QPushButton* b : m_buttons) {
            if (b->isHidden())
                m_grid->addWidget(b, 0, 0); // kept in the layout, out of sight
        }
    }

    QWidget* m_page;
    QGridLayout* m_grid;
    QList<QPushButton*> m_buttons;
    int m_columns = 2;
    int m_minWidth = 0;
    int m_shownColumns = 0;
    bool m_pending = false;
};

} // namespace

void buildAdjustmentPage(QWidget* page, QHash<QString, QPushButton*>& buttons)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(4, 8, 4, 4);
    auto* grid = new QGridLayout;
    // Three to a row beside the map, more where the panel is wider: the rows of a terminal's
    // functions keep their touch height in the panel's height.
    constexpr int kColumns = 3;
    constexpr int kMinWidth = 124;
    for (int c = 0; c < kColumns; ++c)
        grid->setColumnStretch(c, 1);
    grid->setSpacing(6);
    QList<QPushButton*> list;
    for (const auto& [name, caption] : kAdjustmentButtons) {
        QPushButton* b =
            addButton(buttons, QString::fromLatin1(name), QString::fromUtf8(caption), page);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setMinimumHeight(touch::targetSize);
        b->setStyleSheet(QStringLiteral("QPushButton { font-size: 14px; padding: 2px 4px; }"));
        list << b;
    }
    column->addLayout(grid);
    column->addStretch(1);
    new ManagementGrid(grid, list, page, kColumns, kMinWidth);
}

QWidget* buildManagementPage(QHash<QString, QPushButton*>& buttons, DashboardPanel** dashboard)
{
    auto* yonet = new QWidget;
    yonet->setObjectName(QStringLiteral("syonet"));
    auto* yonetLayout = new QVBoxLayout(yonet);
    *dashboard = new DashboardPanel(yonet);
    // The figures take what the buttons leave: the buttons keep their touch height whatever
    // the number of functions this terminal shows.
    (*dashboard)->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    yonetLayout->addWidget(*dashboard, 1);
    auto* mgmt = new QGridLayout;
    mgmt->setColumnStretch(0, 1);
    mgmt->setColumnStretch(1, 1);
    QList<QPushButton*> list;
    for (const auto& [name, caption] : kManagementButtons) {
        QPushButton* b =
            addButton(buttons, QString::fromLatin1(name), QString::fromUtf8(caption), yonet);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Two captions as long as "Kullanıcı Tanımları" side by side in the check's third of
        // a 1024 px screen.
        b->setStyleSheet(QStringLiteral("QPushButton { font-size: 14px; padding: 2px 4px; }"));
        list << b;
    }
    yonetLayout->addLayout(mgmt);
    new ManagementGrid(mgmt, list, yonet);
    return yonet;
}

} // namespace ostrima
