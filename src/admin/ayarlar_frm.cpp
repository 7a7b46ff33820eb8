/*
 * Builds the full-screen "Ayarlar" dialog with one DefinitionPanel tab per definition list. Each
 * panel gets a reader that calls readAdminList, a saver that returns the key the saved row is
 * found under, and a deleter. The savers of two-part keys take the key columns out of the typed
 * values and refuse to change them on an existing row. Drop-down choices are wired once all tabs
 * exist, by finding each panel again through page(). Every panel's saved signal reloads all
 * panels, because a new hall or department changes what other lists offer. The "Pos" tab also
 * holds the table generator, which adds tables to the selected hall.
 */
#include "admin/ayarlar_frm.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "admin/admin_lists.h"
#include "admin/definition_panel.h"
#include "admin/master_data.h"
#include "core/errors.h"
#include "ui/screen_fit.h"

using namespace ostrima;
using namespace Qt::StringLiterals;

namespace {

// Puts hall_name first as a Name field captioned "P.O.S.", then the table's own fields. Any field
// spelled exactly hall_name is skipped (case-sensitive), so the column is never listed twice.
std::vector<AdminField> withHall(const AdminTable& t)
{
    std::vector<AdminField> f{{u"hall_name"_s, u"P.O.S."_s, FieldKind::Name}};
    for (const AdminField& x : t.fields) {
        if (x.column != u"hall_name")
            f.push_back(x);
    }
    return f;
}

} // namespace

ayarlar_frm::ayarlar_frm(Db& db, const AdminAccess& access, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_access(access)
{
    setObjectName(u"ayarlar_frm"_s);
    setWindowTitle(u"Ayarlar"_s);
    // A definition screen takes the whole screen, as the order screen does.
    screenfit::fillScreen(this);
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"pgc"_s);
    layout->addWidget(m_tabs);
    // Every reader, saver and deleter lambda captures these two pointers, so all panels read and
    // write through the dialog's Db and access.
    Db* d = &m_db;
    const AdminAccess* a = &m_access;

    // "Pos": one hall at a time, with the table generator beside it.
    auto* pos = new QWidget(m_tabs);
    auto* posLayout = new QVBoxLayout(pos);
    auto* halls = new DefinitionPanel(
        u"Pos"_s, hallFields().fields, 1, [d] { return readAdminList(*d, AdminList::Halls); },
        [d, a](const QStringList& key, const TypedValues& v) {
            // saveHall returns the hall's key, which becomes the row's one-part key; an empty
            // key.value(0) marks a new hall.
            return QStringList{saveHall(*d, *a, key.value(0), v)};
        },
        [d, a](const QStringList& key) { deleteHall(*d, *a, key.value(0)); }, pos);
    posLayout->addWidget(halls, 1);
    auto* generator = new QHBoxLayout;
    generator->addWidget(new QLabel(u"Masa Sayısı"_s, pos));
    m_count = new QSpinBox(pos);
    m_count->setObjectName(u"edtMasaSayisi"_s);
    // The count is passed to addTables as text when "Masa Ekle" is pressed, and is reset to 0
    // after a successful run.
    m_count->setRange(0, 99);
    m_count->setMinimumSize(200, 48);
    // Arrows a finger hits.
    m_count->setStyleSheet(u"QSpinBox { padding-right: 96px; } QSpinBox::up-button, "
                           u"QSpinBox::down-button { width: 44px; height: 44px; } "
                           u"QSpinBox::up-button { subcontrol-position: right; } "
                           u"QSpinBox::down-button { subcontrol-position: right; right: 48px; }"_s);
    generator->addWidget(m_count);
    auto* add = new QPushButton(u"Masa Ekle"_s, pos);
    add->setObjectName(u"btnMasaEkle"_s);
    add->setMinimumSize(160, 48);
    generator->addWidget(add);
    generator->addStretch(1);
    posLayout->addLayout(generator);
    connect(add, &QPushButton::clicked, this, &ayarlar_frm::btnMasaEkleClick);
    m_tabs->addTab(pos, u"Pos"_s);

    m_tabs->addTab(new DefinitionPanel(
                       u"Menu"_s, menuFields().fields, 4,
                       [d] { return readAdminList(*d, AdminList::Menu); },
                       [d, a](const QStringList& key, const TypedValues& values) {
                           // Takes the hall and group out of the typed values. On an existing row
                           // both must come back empty, because its stored key cannot change here.
                           // A new row uses the typed pair, so k always has two parts.
                           TypedValues v = values;
                           const QString hall = takeTyped(v, u"hall_name"_s);
                           const QString group = takeTyped(v, u"GRUP"_s);
                           if (!key.isEmpty() && (!hall.isEmpty() || !group.isEmpty()))
                               throw UserError(u"Pos ve GRUP değiştirilemez; yeni satır ekleyiniz"_s);
                           const QStringList k = key.isEmpty() ? QStringList{hall, group} : key;
                           saveMenu(*d, *a, k[0], k[1], v);
                           return k;
                       },
                       [d, a](const QStringList& key) { deleteMenu(*d, *a, key[0], key[1]); }),
                   u"Menu Tanımları"_s);
    m_tabs->addTab(new DefinitionPanel(
                       u"Siparis"_s, routeFields().fields, 3,
                       [d] { return readAdminList(*d, AdminList::Routes); },
                       [d, a](const QStringList& key, const TypedValues& values) {
                           // Same key rule as the menu panel: hall and department name the route,
                           // and on an existing row they can only be kept.
                           TypedValues v = values;
                           const QString hall = takeTyped(v, u"hall_name"_s);
                           const QString dept = takeTyped(v, u"DEPARTMENT"_s);
                           if (!key.isEmpty() && (!hall.isEmpty() || !dept.isEmpty()))
                               throw UserError(
                                   u"Salon Adı ve Departman değiştirilemez; yeni satır ekleyiniz"_s);
                           const QStringList k = key.isEmpty() ? QStringList{hall, dept} : key;
                           saveRoute(*d, *a, k[0], k[1], v);
                           return k;
                       },
                       [d, a](const QStringList& key) { deleteRoute(*d, *a, key[0], key[1]); }),
                   u"Siparis Yazıcıları"_s);
    m_tabs->addTab(new DefinitionPanel(
                       u"Masalar"_s, withHall(tableFields()), 3,
                       [d] { return readAdminList(*d, AdminList::Tables); },
                       [d, a](const QStringList& key, const TypedValues& values) {
                           TypedValues v = values;
                           const QString hall = takeTyped(v, u"hall_name"_s);
                           if (!key.isEmpty() && !hall.isEmpty())
                               throw UserError(u"P.O.S. değiştirilemez"_s);
                           // An existing table keeps its key's hall. saveTable gets an empty table
                           // name for a new row, and the name it returns becomes the second key
                           // part.
                           const QString h = key.isEmpty() ? hall : key[0];
                           return QStringList{
                               h, saveTable(*d, *a, h, key.isEmpty() ? QString() : key[1], v)};
                       },
                       [d, a](const QStringList& key) { deleteTable(*d, *a, key[0], key[1]); }),
                   u"Masa Tanımları"_s);
    m_tabs->addTab(new DefinitionPanel(
                       u"Odeme"_s, paymentFields().fields, 4,
                       [d] { return readAdminList(*d, AdminList::Payments); },
                       [d, a](const QStringList& key, const TypedValues& v) {
                           return QStringList{savePayment(*d, *a, key.value(0), v)};
                       },
                       [d, a](const QStringList& key) { deletePayment(*d, *a, key[0]); }),
                   u"Ödeme Tip"_s);
    m_tabs->addTab(new DefinitionPanel(
                       u"Depolar"_s, {{u"DEPARTMENT"_s, u"DEPARTMENT"_s, FieldKind::Name}}, 1,
                       [d] { return readAdminList(*d, AdminList::Departments); },
                       [d, a](const QStringList& key, const TypedValues& values) {
                           TypedValues v = values;
                           // An empty typed name on an existing row keeps the old name. The old
                           // key tells saveDepartment which row to rename, or is empty for a new
                           // one.
                           QString name = takeTyped(v, u"DEPARTMENT"_s);
                           if (name.isEmpty() && !key.isEmpty())
                               name = key[0]; // nothing changed
                           saveDepartment(*d, *a, key.value(0), name);
                           // The returned key is the trimmed name, so the panel finds the row
                           // again under the name that was stored.
                           return QStringList{name.trimmed()};
                       },
                       [d, a](const QStringList& key) { deleteDepartment(*d, *a, key[0]); }),
                   u"Depolar"_s);
    m_tabs->addTab(new DefinitionPanel(
                       u"Masraflar"_s, expenseFields().fields, 1,
                       [d] { return readAdminList(*d, AdminList::Expenses); },
                       [d, a](const QStringList& key, const TypedValues& values) {
                           TypedValues v = values;
                           QString name = takeTyped(v, u"MASRAFYERI"_s);
                           if (name.isEmpty() && !key.isEmpty())
                               name = key[0]; // nothing changed
                           // Same rule as departments, but saveExpensePlace itself returns the key
                           // the row is stored under.
                           return QStringList{saveExpensePlace(*d, *a, key.value(0), name)};
                       },
                       [d, a](const QStringList& key) { deleteExpensePlace(*d, *a, key[0]); }),
                   u"Masraf Yerleri"_s);

    // "Hit Ürünler": the favourites switch and position of every product; rows are only edited.
    auto* hits = new DefinitionPanel(
        u"Hit"_s, listingFields().fields, 3, [d] { return readAdminList(*d, AdminList::Listing); },
        [d, a](const QStringList& key, const TypedValues& v) {
            // Saving a listing never changes the product code, so the same key is returned and the
            // deleter does nothing.
            saveListing(*d, *a, key.value(0), v);
            return key;
        },
        [](const QStringList&) {});
    hits->setReadOnly(u"ADI"_s);
    hits->setReadOnly(u"GRUP"_s);
    hits->setEditOnly();
    // Index 6 places "Hit Ürünler" after Pos, Menu, Siparis, Masalar, Odeme and Depolar, and just
    // before "Masraf Yerleri".
    m_tabs->insertTab(6, hits, u"Hit Ürünler"_s);
    // The currencies come before their rates: a rate is entered for a defined currency.
    m_tabs->addTab(new DefinitionPanel(
                       u"Doviz"_s, currencyFields().fields, 2,
                       [d] { return readAdminList(*d, AdminList::Currencies); },
                       [d, a](const QStringList& key, const TypedValues& v) {
                           return QStringList{saveCurrency(*d, *a, key.value(0), v)};
                       },
                       [d, a](const QStringList& key) { deleteCurrency(*d, *a, key[0]); }),
                   u"Döviz Tanımları"_s);
    auto* rates = new DefinitionPanel(
        u"Kur"_s, rateFields().fields, 4, [d] { return readAdminList(*d, AdminList::Rates); },
        [d, a](const QStringList& key, const TypedValues& v) {
            return QStringList{saveRate(*d, *a, key.value(0), v)};
        },
        [d, a](const QStringList& key) { deleteRate(*d, *a, key[0]); });
    // Given as a function, so today's date is read each time it is called rather than once when
    // the dialog opens.
    rates->setNewRowDefault(u"kurdate"_s,
                            [] { return QDate::currentDate().toString(u"dd.MM.yyyy"_s); });
    m_tabs->addTab(rates, u"Kur Girisi"_s);
    m_tabs->addTab(new DefinitionPanel(
                       u"Sureli"_s, timedGameFields().fields, 5,
                       [d] { return readAdminList(*d, AdminList::TimedGames); },
                       [d, a](const QStringList& key, const TypedValues& v) {
                           return QStringList{saveTimedGame(*d, *a, key.value(0), v)};
                       },
                       [d, a](const QStringList& key) { deleteTimedGame(*d, *a, key[0]); }),
                   u"Süreli Ayar"_s);

    auto* scale = new DefinitionPanel(
        u"Terazi"_s, scaleFields().fields, 5,
        [d] { return readAdminList(*d, AdminList::ScaleCodes); },
        [d, a](const QStringList& key, const TypedValues& v) {
            return QStringList{saveScaleCode(*d, *a, key.value(0), v)};
        },
        [d, a](const QStringList& key) { deleteScaleCode(*d, *a, key[0]); });
    m_tabs->addTab(scale, u"Terazi Ayarları"_s);

    // Names chosen from what is defined, not typed.
    const auto hallNames = [d] { return adminChoices(*d, AdminChoice::Halls); };
    const auto departments = [d] { return adminChoices(*d, AdminChoice::Departments); };
    page(u"Menu"_s)->setChoices(u"hall_name"_s, hallNames);
    page(u"Menu"_s)->setChoices(u"GRUP"_s, [d] { return adminChoices(*d, AdminChoice::Groups); });
    page(u"Menu"_s)->setChoices(u"DEPARTMENT"_s, departments);
    page(u"Siparis"_s)->setChoices(u"hall_name"_s, hallNames);
    page(u"Siparis"_s)->setChoices(u"DEPARTMENT"_s, departments);
    page(u"Masalar"_s)->setChoices(u"hall_name"_s, hallNames);
    // The hall's check printer by its model's name, not its number.
    page(u"Pos"_s)->setLabelledChoices(u"which_prnt"_s, [] { return printerModelChoices(); });
    // The currencies the payment screen exchanges; another code may still be typed.
    page(u"Kur"_s)->setLabelledChoices(
        u"kisa"_s, [d] { return currencyChoices(*d); }, true, true);
    // The page buttons go above the tabs, at the top of the dialog's layout.
    layout->insertWidget(0, pageButtons(m_tabs, 6));

    auto* close = new QPushButton(u"Çıkış"_s, this);
    close->setObjectName(u"btnCikis"_s);
    close->setMinimumSize(160, 48);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // A stored row can change what the other lists offer.
    for (DefinitionPanel* p : findChildren<DefinitionPanel*>())
        connect(p, &DefinitionPanel::saved, this, &ayarlar_frm::reloadAll);
    // The first reload fills every list, including the choices the panels just received.
    reloadAll();
    // The first hall is shown, so its settings and the table generator are at hand.
    if (DefinitionPanel* halls = page(u"Pos"_s); halls->list()->rowCount() > 0)
        halls->list()->setCurrentCell(0, 0);
}

// Returns the first descendant panel with that object name, or null when none has it.
DefinitionPanel* ayarlar_frm::page(const QString& name) const
{
    return findChild<DefinitionPanel*>(name);
}

void ayarlar_frm::reloadAll()
{
    for (DefinitionPanel* p : findChildren<DefinitionPanel*>())
        p->reload();
}

// The hall is the first key part of the selected Pos row. With no selection it is empty, and
// addTables decides what that means. On success the counter goes back to 0, and the report names
// the tables added and those skipped because the hall already had them. Any Error shows its text
// in a warning box. The lists are reloaded either way, so "Masa Tanımları" shows what was added.
void ayarlar_frm::btnMasaEkleClick()
{
    DefinitionPanel* halls = page(u"Pos"_s);
    const QString hall = halls->selectedKey().value(0);
    try {
        const TableGeneration g = addTables(m_db, m_access, hall, QString::number(m_count->value()));
        m_count->setValue(0);
        QString text = u"Masalar Eklendi <b>OK</b>: %1"_s.arg(g.added.join(u", "_s));
        if (!g.skipped.isEmpty())
            text += u"<br>Salonda zaten olan masalar eklenmedi: %1"_s.arg(g.skipped.join(u", "_s));
        QMessageBox box(QMessageBox::Information, u"Ayarlar"_s, text, QMessageBox::Ok, this);
        box.exec();
    } catch (const Error& e) {
        QMessageBox box(QMessageBox::Warning, u"D I K K A T"_s, e.text(), QMessageBox::Ok, this);
        box.exec();
    }
    reloadAll();
}
