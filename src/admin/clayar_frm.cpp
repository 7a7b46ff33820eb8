/*
 * Builds the full-screen "Client Setup" dialog around one DefinitionPanel of terminal rows, whose
 * fields are a "clnum" client number followed by the terminal fields. Saves and deletes go to
 * saveTerminal and deleteTerminal with the access copied into the dialog, and the hall and payment
 * columns become drop-downs that are refilled at each reload. A second button writes the screens'
 * captions through exportScreenCaptions and reports either the file's path or the error text.
 * After the first reload the panel selects the given client's row, or starts a new row that
 * carries that client id.
 */
#include "admin/clayar_frm.h"

#include <QDir>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/admin_lists.h"
#include "admin/definition_panel.h"
#include "admin/definitions_frm.h"
#include "admin/master_data.h"
#include "core/errors.h"
#include "ui/screen_fit.h"

using namespace ostrima;
using namespace Qt::StringLiterals;

clayar_frm::clayar_frm(Db& db, const AdminAccess& access, const QString& clientId,
                       QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_access(access)
{
    setObjectName(u"clayar_frm"_s);
    setWindowTitle(u"Client Setup"_s);
    // A definition screen takes the whole screen, as the order screen does.
    screenfit::fillScreen(this);
    auto* layout = new QVBoxLayout(this);
    // The lambdas capture pointers to the dialog's own members rather than to the constructor
    // arguments, so they stay valid for as long as the dialog that owns the panel exists.
    Db* d = &m_db;
    const AdminAccess* a = &m_access;
    // Putting "clnum" first makes it the first of the three columns the list shows.
    std::vector<AdminField> fields{{u"clnum"_s, u"Client No"_s, FieldKind::Name}};
    for (const AdminField& f : terminalFields().fields)
        fields.push_back(f);
    m_terminals = new DefinitionPanel(
        u"Terminaller"_s, fields, 3, [d] { return readAdminList(*d, AdminList::Terminals); },
        [d, a](const QStringList& key, const TypedValues& values) {
            // takeTyped removes "clnum" from the copy, so the core receives only terminal fields
            // and the number travels as the key instead.
            TypedValues v = values;
            const QString id = takeTyped(v, u"clnum"_s);
            // For an existing row the panel sends only changed fields, so a "clnum" here means the
            // number was edited; the refusal is shown and the typed row stays.
            if (!key.isEmpty() && !id.isEmpty())
                throw UserError(u"Client No değiştirilemez"_s);
            // A new row takes the typed number trimmed (" 7 " becomes "7"); an existing row keeps
            // its key's first part.
            const QString client = key.isEmpty() ? id.trimmed() : key[0];
            saveTerminal(*d, *a, client, v);
            // The returned key lets the panel select the same row again after it reloads.
            return QStringList{client};
        },
        [d, a](const QStringList& key) { deleteTerminal(*d, *a, key[0]); }, this);
    m_terminals->setChoices(u"dpos"_s, [d] { return adminChoices(*d, AdminChoice::Halls); });
    m_terminals->setChoices(u"odemebutonu"_s,
                            [d] { return adminChoices(*d, AdminChoice::Payments); });
    layout->addWidget(m_terminals, 1);
    auto* bottom = new QHBoxLayout;
    // The captions of the screens, for a translator: "Custom.ini" in the site directory.
    auto* captions = new QPushButton(u"Ekran Yazılarını Dışa Aktar"_s, this);
    captions->setObjectName(u"btnCustomIni"_s);
    captions->setMinimumSize(160, 48);
    bottom->addWidget(captions);
    bottom->addStretch(1);
    auto* close = new QPushButton(u"Çıkış"_s, this);
    close->setObjectName(u"btnCikis"_s);
    close->setMinimumSize(160, 48);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(captions, &QPushButton::clicked, this, [this] {
        QString text;
        QMessageBox::Icon icon = QMessageBox::Information;
        try {
            text = u"Ekran yazıları yazıldı: %1"_s.arg(exportScreenCaptions(m_db, QDir::currentPath()));
        } catch (const Error& e) {
            text = e.text();
            icon = QMessageBox::Warning;
        }
        QMessageBox box(icon, u"Client Setup"_s, text, QMessageBox::Ok, this);
        box.exec();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    m_terminals->reload();
    // This terminal's own row, or a new one with its number.
    m_terminals->select({clientId});
    // select has fallen back to newRow when no row matches clientId, so only then is the number
    // filled in.
    if (m_terminals->selectedKey().isEmpty())
        m_terminals->setTyped(u"clnum"_s, clientId);
}
