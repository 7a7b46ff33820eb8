#include "service/main_buttons_panel.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QList>
#include <QPair>
#include <QPushButton>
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

void arrangeButtonBar(QWidget* bar, int width, int places, int minWidth)
{
    auto* grid = qobject_cast<QGridLayout*>(bar->layout());
    if (!grid)
        return;
    QList<QPushButton*> shown;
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
        if (!b->isHidden())
            shown << b;
    }
    // A caption is never cut: the widest caption sets the least width of every button.
    for (QPushButton* b : all)
        if (b->property("barOrder").isValid() && !b->isHidden())
            minWidth = std::max(minWidth, b->sizeHint().width());
    const int spacing = grid->horizontalSpacing();
    const int perRow = std::max(1, (width + spacing) / (minWidth + spacing));
    const int count = std::max(places, int(shown.size()));
    const int rows = std::max(1, (count + perRow - 1) / perRow);
    // Rows as even as the count allows; the columns share the width.
    const int columns = std::max(1, (count + rows - 1) / rows);
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->setColumnStretch(c, c < columns ? 1 : 0);
    for (int i = 0; i < shown.size(); ++i)
        grid->addWidget(shown[i], i / columns, i % columns);
    for (QPushButton* b : all)
        if (b->isHidden())
            grid->addWidget(b, 0, 0); // kept in the layout, out of sight
}

QWidget* buildManagementPage(QHash<QString, QPushButton*>& buttons, DashboardPanel** dashboard)
{
    auto* yonet = new QWidget;
    yonet->setObjectName(QStringLiteral("syonet"));
    auto* yonetLayout = new QVBoxLayout(yonet);
    *dashboard = new DashboardPanel(yonet);
    yonetLayout->addWidget(*dashboard, 1);
    auto* mgmt = new QGridLayout;
    int i = 0;
    for (const auto& [name, caption] : kManagementButtons) {
        QPushButton* b =
            addButton(buttons, QString::fromLatin1(name), QString::fromUtf8(caption), yonet);
        mgmt->addWidget(b, i / 2, i % 2);
        ++i;
    }
    yonetLayout->addLayout(mgmt);
    return yonet;
}

} // namespace ostrima
