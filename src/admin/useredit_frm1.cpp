/*
 * Builds the user definition dialog from two definition panels on tabs, one for users and one for
 * service staff, each given callbacks that read, save and delete rows through the shared database
 * and access rights. The panels call these callbacks; the dialog lays them out and loads both
 * lists once at the end.
 */
#include "admin/useredit_frm1.h"

#include <QLineEdit>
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

useredit_frm1::useredit_frm1(Db& db, const AdminAccess& access, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_access(access)
{
    setObjectName(u"useredit_frm1"_s);
    setWindowTitle(u"Kullanıcı Tanımlama"_s);
    // A definition screen takes the whole screen, as the order screen does.
    screenfit::fillScreen(this);
    auto* layout = new QVBoxLayout(this);
    Db* d = &m_db;
    const AdminAccess* a = &m_access;
    m_users = new DefinitionPanel(
        u"Liste"_s, userFields().fields, 3, [d] { return readAdminList(*d, AdminList::Users); },
        [d, a](const QStringList& key, const TypedValues& values) {
            TypedValues v = values;
            // An empty key marks a new row: the name, code and role are taken out of the values,
            // so only the remaining fields reach createUser as extras, and the new row's key is
            // the trimmed name.
            if (key.isEmpty()) {
                const QString name = takeTyped(v, u"username"_s);
                const QString code = takeTyped(v, u"pwd"_s);
                const QString role = takeTyped(v, u"bolum"_s);
                createUser(*d, *a, name, code, role, v);
                return QStringList{name.trimmed()};
            }
            // An existing user is saved under its current key, which is returned unchanged.
            saveUser(*d, *a, key[0], v);
            return key;
        },
        [d, a](const QStringList& key) { deleteUser(*d, *a, key[0]); }, this);
    m_users->maskColumn(u"pwd"_s);
    m_users->setChoices(u"bolum"_s, [] {
        return QStringList{u"Kasiyer"_s, u"Garson"_s, u"Admin"_s};
    });
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(u"pgc"_s);
    tabs->addTab(m_users, u"Liste"_s);
    auto* staff = new DefinitionPanel(
        u"Servis"_s, staffFields().fields, 1, [d] { return readAdminList(*d, AdminList::Staff); },
        [d, a](const QStringList& key, const TypedValues& values) {
            TypedValues v = values;
            QString name = takeTyped(v, u"ARACNO"_s);
            // For an edit whose name field came back empty, the old name is kept.
            if (name.isEmpty() && !key.isEmpty())
                name = key[0]; // nothing changed
            // A new staff row has no key, so key.value(0) passes an empty old name; the row's key
            // is whatever saveServiceStaff returns.
            return QStringList{saveServiceStaff(*d, *a, key.value(0), name)};
        },
        [d, a](const QStringList& key) { deleteServiceStaff(*d, *a, key[0]); }, tabs);
    tabs->addTab(staff, u"Servis Personeli"_s);
    layout->addWidget(pageButtons(tabs, 6));
    layout->addWidget(tabs, 1);
    auto* close = new QPushButton(u"Çıkış"_s, this);
    close->setObjectName(u"btnCikis"_s);
    close->setMinimumSize(160, 48);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Both lists load only after every panel is built and laid out.
    m_users->reload();
    staff->reload();
}
