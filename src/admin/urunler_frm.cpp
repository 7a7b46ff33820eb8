/*
 * Builds the "Ürün - Grup Listesi" dialog: six tab pages, each a `DefinitionPanel` whose read,
 * save and delete callbacks call the edits of master_data.h. The features and recipe pages work on
 * the product selected on the products page, and the shared-feature page works on the group
 * selected on the groups page. When the tab changes, the captions are refreshed and the dependent
 * page that becomes visible is reloaded. Groups and products also get a "Resim" button that stores
 * a picture file at once.
 */
#include "admin/urunler_frm.h"

#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "admin/admin_lists.h"
#include "admin/definition_panel.h"
#include "admin/master_data.h"
#include "ui/screen_fit.h"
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
    // The callbacks capture these pointers to the dialog's members. The panels are added to the
    // tab widget, which belongs to the dialog, so the panels cannot outlive the data the pointers
    // reach.
    Db* d = &m_db;
    const AdminAccess* a = &m_access;
    auto* groups = new DefinitionPanel(
        u"Gruplar"_s, groupFields().fields, 3, [d] { return readAdminList(*d, AdminList::Groups); },
        [d, a](const QStringList& key, const TypedValues& v) {
            // An empty key (a new row) gives `key.value(0)` an empty name, so `saveGroup` adds a
            // group. The returned name becomes the row's key.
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
            // A copy is made because DETAY may be taken out of the values before saving.
            TypedValues v = values;
            // On a new row, DETAY comes from the typed values. On an existing row it is the key,
            // and the second `takeTyped` call checks that it was not retyped. In both branches
            // DETAY is taken exactly once.
            const QString text = key.isEmpty() ? takeTyped(v, u"DETAY"_s) : key[0];
            if (!key.isEmpty() && !takeTyped(v, u"DETAY"_s).isEmpty())
                throw UserError(u"DETAY değiştirilemez; yeni satır ekleyiniz"_s);
            saveFeature(*d, *a, products->selectedKey().value(0), text, v);
            // The trimmed text is returned as the key so the panel can find the saved row.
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
            // For a new line, the typed StokKodu is passed through `ingredientCode` before saving.
            // An existing line keeps its key, just as features do.
            const QString stock =
                key.isEmpty() ? ingredientCode(takeTyped(v, u"StokKodu"_s)) : key[0];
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
    auto* required = new DefinitionPanel(
        u"Zorunlu"_s, requiredItemFields().fields, 3,
        [d] { return readAdminList(*d, AdminList::RequiredItems); },
        [d, a](const QStringList& key, const TypedValues& v) {
            return QStringList{saveRequiredItem(*d, *a, key.value(0), v)};
        },
        [d, a](const QStringList& key) { deleteRequiredItem(*d, *a, key[0]); }, tabs);
    // KODU is shown but not typed, because a required item takes its code from the chosen product.
    required->setReadOnly(u"KODU"_s);
    recipe->setChoices(u"StokKodu"_s, [d] { return adminChoices(*d, AdminChoice::Ingredients); },
                       true);
    required->setChoices(u"ADI"_s, [d] { return adminChoices(*d, AdminChoice::Products); }, true);
    // One choice list feeds the GRUP field of both the required-item and product pages.
    const auto groupList = [d] { return adminChoices(*d, AdminChoice::Groups); };
    required->setChoices(u"GRUP"_s, groupList);
    groups->setChoices(u"CATEGORY"_s, [d] { return adminChoices(*d, AdminChoice::Categories); },
                       true);
    products->setChoices(u"GRUP"_s, groupList);
    products->setChoices(u"BIRIM"_s, [] { return QStringList{u"Adet"_s, u"Kg"_s}; });
    addPictureButton(groups, Definition::Group);
    addPictureButton(products, Definition::Product);
    tabs->addTab(groups, u"Gruplar"_s);
    tabs->addTab(shared, u"Grup Ortak Özellikleri"_s);
    tabs->addTab(products, u"Ürünler"_s);
    tabs->addTab(features, u"Ürün Özellikleri"_s);
    tabs->addTab(recipe, u"Reçete"_s);
    tabs->addTab(required, u"Zorunlu Ürünler"_s);
    layout->insertWidget(0, pageButtons(tabs, 3));
    // After a group is saved, for example renamed, the product page reloads so its rows show the
    // current group names.
    connect(groups, &DefinitionPanel::saved, products, &DefinitionPanel::reload);
    // A page of the selected product or group shows that one's rows.
    connect(tabs, &QTabWidget::currentChanged, this,
            [tabs, features, recipe, shared, groups, products] {
                QWidget* w = tabs->currentWidget();
                // The caption uses the product's typed ADI, while the rows are read by the
                // selected key, the product's code.
                const QString product = products->typed(u"ADI"_s);
                const QString group = groups->selectedKey().value(0);
                features->setCaption(product.isEmpty() ? u"Önce Ürünler sayfasında bir ürün seçiniz"_s
                                                       : u"Ürün: "_s + product);
                // The recipe page copies the caption just set on the features page, read back from
                // that panel's child label `Ozellikler_caption`, so both product pages say the
                // same thing.
                recipe->setCaption(features->findChild<QLabel*>(u"Ozellikler_caption"_s)->text());
                shared->setCaption(group.isEmpty() ? u"Önce Gruplar sayfasında bir grup seçiniz"_s
                                                   : u"Grup: "_s + group);
                // Only the dependent page now shown is reloaded, so it reflects the current
                // selection on the groups or products page.
                if (w == features || w == recipe || w == shared)
                    static_cast<DefinitionPanel*>(w)->reload();
            });
    auto* close = new QPushButton(u"Çıkış"_s, this);
    close->setObjectName(u"btnCikis"_s);
    close->setMinimumSize(160, 48);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Only the pages that need no selection load now. The three dependent pages load when their
    // tab is opened.
    groups->reload();
    products->reload();
    required->reload();
}

// "Resim": a picture file for the selected group or product, stored at once.
void urunler_frm::addPictureButton(DefinitionPanel* panel, Definition kind)
{
    // The button is given to the panel, so each of the two pages gets its own.
    auto* button = new QPushButton(u"Resim"_s, panel);
    button->setObjectName(u"btnResim"_s);
    button->setMinimumSize(120, 48);
    panel->addButton(button);
    connect(button, &QPushButton::clicked, this, [this, panel, kind] {
        // The key is the selected row's first key column: a group's name or a product's code. It
        // is empty when nothing is selected.
        const QString key = panel->selectedKey().value(0);
        auto tell = [this](QMessageBox::Icon icon, const QString& text) {
            QMessageBox box(icon, u"Resim"_s, text, QMessageBox::Ok, this);
            box.exec();
        };
        if (key.isEmpty()) {
            tell(QMessageBox::Warning, u"Önce listeden bir satır seçiniz"_s);
            return;
        }
        QFileDialog pick(this, u"Resim Seç"_s, QDir::currentPath(),
                         u"Resimler (*.png *.jpg *.jpeg *.bmp)"_s);
        pick.setOption(QFileDialog::DontUseNativeDialog);
        pick.setFileMode(QFileDialog::ExistingFile);
        screenfit::fillScreen(&pick);
        if (pick.exec() != QDialog::Accepted || pick.selectedFiles().isEmpty())
            return;
        QFile file(pick.selectedFiles().first());
        // The size is checked before anything is read. Anything over `kPictureLimit` (1024 KB) is
        // refused, and a file that fails to open shows the system's error text instead.
        if (!file.open(QIODevice::ReadOnly) || file.size() > kPictureLimit) {
            tell(QMessageBox::Warning, file.isOpen()
                                           ? u"Resim en çok %1 KB olabilir"_s.arg(kPictureLimit / 1024)
                                           : file.errorString());
            return;
        }
        try {
            // Whether the bytes form a PNG, JPEG or BMP is left to `setPicture`; its refusal is
            // shown in the same message box.
            setPicture(m_db, m_access, kind, key, file.readAll());
            tell(QMessageBox::Information, u"Resim kaydedildi"_s);
        } catch (const Error& e) {
            tell(QMessageBox::Warning, e.text());
        }
    });
}

DefinitionPanel* urunler_frm::page(const QString& name) const
{
    // Looks a panel up by object name among the dialog's descendants; returns null when there is
    // none.
    return findChild<DefinitionPanel*>(name);
}
