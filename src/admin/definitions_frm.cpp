#include "admin/definitions_frm.h"

#include "admin/ayarlar_frm.h"
#include "admin/clayar_frm.h"
#include "admin/kurulum_frm.h"
#include "admin/urunler_frm.h"
#include "admin/useredit_frm1.h"
#include <memory>
#include <optional>

#include <QDialog>

#include "core/errors.h"
#include "core/interaction.h"

namespace ostrima {

void showDefinitionScreen(QWidget* parent, Db& db, const AdminAccess& access,
                          const QString& clientId)
{
    std::unique_ptr<QDialog> screen;
    switch (access.screen) {
    case AdminScreen::Settings:
        screen = std::make_unique<ayarlar_frm>(db, access, parent);
        break;
    case AdminScreen::Users:
        screen = std::make_unique<useredit_frm1>(db, access, parent);
        break;
    case AdminScreen::Products:
        screen = std::make_unique<urunler_frm>(db, access, parent);
        break;
    case AdminScreen::ClientSetup:
        screen = std::make_unique<clayar_frm>(db, access, clientId, parent);
        break;
    }
    screen->resize(1000, 700);
    screen->exec();
}

bool openDefinitionScreen(QWidget* parent, Db& db, Interaction& ui, AdminScreen screen,
                          const QString& clientId)
{
    const std::optional<AdminAccess> access = openAdminScreen(db, ui, screen);
    if (!access)
        return false;
    showDefinitionScreen(parent, db, *access, clientId);
    return true;
}

bool firstSetUp(QWidget* parent, Db& db, Interaction& ui, const QString& clientId)
{
    for (;;) {
        try {
            const std::optional<AdminAccess> access = openAdminScreen(db, ui, AdminScreen::Users);
            if (!access)
                return false;
            kurulum_frm screen(db, clientId, parent);
            screen.exec();
            return true;
        } catch (const Error& e) {
            ui.tell(e.text());
        }
    }
}

} // namespace ostrima
