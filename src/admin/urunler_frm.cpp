#include "admin/urunler_frm.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "admin/admin_lists.h"
#include "admin/definition_panel.h"
#include "admin/master_data.h"
#include "core/errors.h"
#include "ui/screen_fit.h"

using namespace ostrima;
using namespace Qt::StringLiterals;

urunler_frm::urunler_frm(Db& db, const AdminAccess& access, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_access(access)
{
    setObjectName(u"urunler_frm"_s);
    setWindowTitle(u"Ürün - Grup Listesi"_s);
    // A definition screen takes the whole screen, as the order screen does.
    screenfit::fillScreen(this);
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    layout->addWidget(tabs, 1);
    Db* d = &m_db;
    const AdminAccess* a = &m_access;
    auto* groups = new DefinitionPanel(
        u"Gruplar"_s, groupFields().fields, 3, [d] { return readAdminList(*d, AdminList::Groups); },
        [d, a](const QStringList& key, const TypedValues& v) {
            return QStringList{saveGroup(*d, *a, key.value(0), v)};
        },
        [d, a](const QStringList& key) { deleteGroup(*d, *a, key[0]); }, tabs);
    auto* products = new DefinitionPanel(
        u"Urunler"_s, productFields().fields, 3,
        [d] { return readAdminList(*d, AdminList::Products); },
        [d, a](const QStringList& key, const TypedValues& v) {
            return QStringList{saveProduct(*d, *a, key.value(0), v)};
        },
        [d, a](const QStringList& key) { deleteProduct(*d, *a, key[0]); }, tabs);
    // The rows of the product (or group) selected on its page.
    auto* features = new DefinitionPanel(
        u"Ozellikler"_s, featureFields().fields, 2,
        [d, products] { return readProductFeatures(*d, products->selectedKey().value(0)); },
        [d, a, products](const QStringList& key, const TypedValues& values) {
            TypedValues v = values;
            const QString text = key.isEmpty() ? takeTyped(v, u"DETAY"_s) : key[0];
            if (!key.isEmpty() && !takeTyped(v, u"DETAY"_s).isEmpty())
                throw UserError(u"DETAY değiştirilemez; yeni satır ekleyiniz"_s);
            saveFeature(*d, *a, products->selectedKey().value(0), text, v);
            return QStringList{text.trimmed()};
        },
        [d, a, products](const QStringList& key) {
            deleteFeature(*d, *a, products->selectedKey().value(0), key[0]);
        },
        tabs);
    auto* recipe = new DefinitionPanel(
        u"Recete"_s, recipeFields().fields, 2,
        [d, products] { return readRecipe(*d, products->selectedKey().value(0)); },
        [d, a, products](const QStringList& key, const TypedValues& values) {
            TypedValues v = values;
            const QString stock = key.isEmpty() ? takeTyped(v, u"StokKodu"_s) : key[0];
            if (!key.isEmpty() && !takeTyped(v, u"StokKodu"_s).isEmpty())
                throw UserError(u"Stok Kodu değiştirilemez; yeni satır ekleyiniz"_s);
            saveRecipeLine(*d, *a, products->selectedKey().value(0), stock, v);
            return QStringList{stock.trimmed()};
        },
        [d, a, products](const QStringList& key) {
            deleteRecipeLine(*d, *a, products->selectedKey().value(0), key[0]);
        },
        tabs);
    auto* shared = new DefinitionPanel(
        u"Ortak"_s, sharedFeatureFields().fields, 2,
        [d, groups] { return readSharedFeatures(*d, groups->selectedKey().value(0)); },
        [d, a, groups](const QStringList& key, const TypedValues& values) {
            TypedValues v = values;
            const QString text = key.isEmpty() ? takeTyped(v, u"OZELLIK"_s) : key[0];
            if (!key.isEmpty() && !takeTyped(v, u"OZELLIK"_s).isEmpty())
                throw UserError(u"OZELLIK değiştirilemez; yeni satır ekleyiniz"_s);
            saveSharedFeature(*d, *a, groups->selectedKey().value(0), text, v);
            return QStringList{text.trimmed()};
        },
        [d, a, groups](const QStringList& key) {
            deleteSharedFeature(*d, *a, groups->selectedKey().value(0), key[0]);
        },
        tabs);
    tabs->addTab(groups, u"Gruplar"_s);
    tabs->addTab(shared, u"Grup Ortak Özellikleri"_s);
    tabs->addTab(products, u"Ürünler"_s);
    tabs->addTab(features, u"Ürün Özellikleri"_s);
    tabs->addTab(recipe, u"Reçete"_s);
    connect(groups, &DefinitionPanel::saved, products, &DefinitionPanel::reload);
    // A page of the selected product or group shows that one's rows.
    connect(tabs, &QTabWidget::currentChanged, this, [tabs, features, recipe, shared] {
        QWidget* w = tabs->currentWidget();
        if (w == features || w == recipe || w == shared)
            static_cast<DefinitionPanel*>(w)->reload();
    });
    auto* close = new QPushButton(u"Çıkış"_s, this);
    close->setObjectName(u"btnCikis"_s);
    close->setMinimumSize(160, 48);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    groups->reload();
    products->reload();
}

DefinitionPanel* urunler_frm::page(const QString& name) const
{
    return findChild<DefinitionPanel*>(name);
}
