/*
 * Builds the first-start dialog for a site with no users. It shows a word-wrapped notice, one tall
 * button per definition screen, and a "Girişe Geç" button. Each definition button opens its screen
 * over this dialog, with the shared Db and this terminal's client id. The last button closes the
 * dialog with accept only once the database holds a cashier.
 */
#include "admin/kurulum_frm.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/admin_access.h"
#include "admin/definitions_frm.h"
#include "data/db.h"
#include "ui/screen_fit.h"

using namespace ostrima;
using namespace Qt::StringLiterals;

kurulum_frm::kurulum_frm(Db& db, const QString& clientId, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_clientId(clientId)
{
    setObjectName(u"kurulum_frm"_s);
    setWindowTitle(u"İlk Kurulum"_s);
    // A definition screen takes the whole screen, as the order screen does.
    screenfit::fillScreen(this);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(u"Bu sitede henüz kullanıcı yok. Salonları, menüyü, kullanıcıları ve "
                            u"bu terminalin ayarlarını tanımlayınız; sonra yeni kasiyerin "
                            u"koduyla giriş yapılır."_s,
                            this);
    text->setWordWrap(true);
    layout->addWidget(text);
    // Each entry pairs a widget object name, a caption and the screen it opens. Buttons appear in
    // this array's order, so adding a screen here adds its button.
    const struct {
        const char* name;
        QString caption;
        AdminScreen screen;
    } buttons[] = {
        {"btnAyarlar", u"Ayarlar"_s, AdminScreen::Settings},
        {"btnUrunListesi", u"Ürün - Grup Listesi"_s, AdminScreen::Products},
        {"btnKullanici", u"Kullanıcı Tanımları"_s, AdminScreen::Users},
        {"btnClientSetup", u"Client Setup"_s, AdminScreen::ClientSetup},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.caption, this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setMinimumHeight(64);
        layout->addWidget(button);
        // The screen is copied into a local so the lambda captures it by value. The array and the
        // loop reference end with the constructor, long before a click runs the lambda.
        const AdminScreen screen = b.screen;
        connect(button, &QPushButton::clicked, this, [this, screen] {
            showDefinitionScreen(this, m_db, {screen, {}, true}, m_clientId);
        });
    }
    auto* go = new QPushButton(u"Girişe Geç"_s, this);
    go->setObjectName(u"btnGiris"_s);
    go->setMinimumHeight(64);
    layout->addWidget(go);
    connect(go, &QPushButton::clicked, this, &kurulum_frm::btnGirisClick);
    resize(520, 480);
}

void kurulum_frm::btnGirisClick()
{
    // Login is offered only when the site has a cashier. Otherwise a modal warning points to the
    // users screen, and the dialog stays open for more definitions.
    if (!siteHasCashier(m_db)) {
        QMessageBox box(QMessageBox::Warning, u"D I K K A T"_s,
                        u"Önce \"Kullanıcı Tanımları\" ekranında bir Kasiyer tanımlayınız"_s,
                        QMessageBox::Ok, this);
        box.exec();
        return;
    }
    accept();
}
