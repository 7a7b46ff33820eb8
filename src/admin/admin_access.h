#pragma once

#include <optional>

#include <QString>

#include "core/prompt.h"

namespace ostrima {

class Db;
class Interaction;
struct Terminal;

// The definition screens and what opens each.
enum class AdminScreen {
    Settings,    // "Ayarlar": a code with the management right (prompt 1903)
    Users,       // "Kullanıcı Tanımlama": a code with the management right (prompt 1903)
    Products,    // "Ürün - Grup Listesi": a code with the accounts right (prompt 5858)
    ClientSetup, // "Client Setup": the site's master code (prompt 3456)
};

// Who opened a definition screen. The master code opens every one of them (it is how a new
// site without users is set up); a user's right is read again by every operation.
struct AdminAccess {
    AdminScreen screen = AdminScreen::Settings;
    QString user; // empty when the master code opened it
    bool master = false;
};

QString adminScreenTitle(AdminScreen screen);
PromptMode adminPromptMode(AdminScreen screen);

// What `code` opens: throws UserError when it is neither the site's master code nor (except
// for "Client Setup") the code of a user holding the screen's right.
AdminAccess authoriseAdmin(Db& db, AdminScreen screen, const QString& code);

// The prompt the screen asks before it opens, through the terminal's interaction: the
// screen's mode, or the master code's on "Client Setup" and on a site without any user.
// Empty when the prompt was cancelled; throws UserError when the code does not open it.
std::optional<AdminAccess> openAdminScreen(const Terminal& terminal, AdminScreen screen);
std::optional<AdminAccess> openAdminScreen(Db& db, Interaction& ui, AdminScreen screen);

// Whether any user is defined: a site without one is set up with the master code.
bool siteHasUsers(Db& db);
// Whether a cashier is defined: a new site cannot be left for the login without one.
bool siteHasCashier(Db& db);

// An operation's own check, inside its transaction: the screen it belongs to is the one
// open, and the user still holds the right. Throws UserError.
void requireAdmin(Db& db, const AdminAccess& access, AdminScreen screen);

} // namespace ostrima
