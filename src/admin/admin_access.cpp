/*
 * Decides who may open each definition screen and rechecks that right inside later operations.
 * openAdminScreen picks a prompt mode, reads a code through Interaction and passes it to
 * authoriseAdmin. authoriseAdmin accepts the site master code for any screen; otherwise it looks
 * up the user whose pwd matches and reads the screen's right column. requireAdmin is the later
 * check: it compares the screen and, for non-master access, reads the right again by username.
 */
#include "admin/admin_access.h"

#include "core/errors.h"
#include "core/interaction.h"
#include "core/terminal.h"
#include "data/db.h"
#include "data/master_code.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// The right a user's code must hold; empty for the master code only.
QString rightOf(AdminScreen screen)
{
    switch (screen) {
    case AdminScreen::Settings:
    case AdminScreen::Users:
        return u"yonetim"_s;
    case AdminScreen::Products:
        return u"cari"_s;
    case AdminScreen::ClientSetup:
        return {};
    }
    // Reached only for a value outside the enum's listed cases.
    return {};
}

QString rightCaption(AdminScreen screen)
{
    return screen == AdminScreen::Products ? u"Cari Kasa Yetki"_s : u"Yonetim"_s;
}

} // namespace

bool siteHasUsers(Db& db)
{
    return db.scalar(u"SELECT COUNT(*) FROM Q_userkontrol"_s).toInt() > 0;
}

bool siteHasCashier(Db& db)
{
    return db.scalar(u"SELECT COUNT(*) FROM Q_userkontrol WHERE bolum = :b"_s,
                     {{u"b"_s, u"Kasiyer"_s}})
               .toInt()
           > 0;
}

QString adminScreenTitle(AdminScreen screen)
{
    switch (screen) {
    case AdminScreen::Settings:
        return u"Ayarlar"_s;
    case AdminScreen::Users:
        return u"Kullanıcı Tanımlama"_s;
    case AdminScreen::Products:
        return u"Ürün - Grup Listesi"_s;
    case AdminScreen::ClientSetup:
        return u"Client Setup"_s;
    }
    return {};
}

PromptMode adminPromptMode(AdminScreen screen)
{
    switch (screen) {
    case AdminScreen::Settings:
    case AdminScreen::Users:
        return PromptMode::Settings;
    case AdminScreen::Products:
        return PromptMode::Accounts;
    case AdminScreen::ClientSetup:
        return PromptMode::MasterCode;
    }
    return PromptMode::Settings;
}

AdminAccess authoriseAdmin(Db& db, AdminScreen screen, const QString& code)
{
    // The master code is tried first, so it opens every screen, Client Setup included, without a
    // user lookup.
    if (isSiteMasterCode(db, code))
        return {screen, {}, true};
    const QString right = rightOf(screen);
    // Client Setup has no right column and an empty code is never looked up, so both fall through
    // to the wrong-code error.
    if (!right.isEmpty() && !code.isEmpty()) {
        // The code identifies one user (codes are unique); the right's column is the
        // program's own name, never typed.
        Query q = db.exec(u"SELECT username, %1 AS hak FROM Q_userkontrol WHERE pwd = :p"_s.arg(right),
                          {{u"p"_s, code}});
        if (q.next()) {
            // A user found without the right gets a message naming the right, not a wrong-code
            // message.
            if (q.flag(u"hak"_s))
                return {screen, q.text(u"username"_s), false};
            throw UserError(u"%1 için %2 yetkiniz yok"_s.arg(adminScreenTitle(screen),
                                                            rightCaption(screen)));
        }
    }
    throw UserError(screen == AdminScreen::ClientSetup ? u"Ana Kod Hatalı"_s
                                                       : u"Kullanıcı Şifresi Hatalı"_s);
}

std::optional<AdminAccess> openAdminScreen(const Terminal& terminal, AdminScreen screen)
{
    return openAdminScreen(terminal.db, terminal.ui, screen);
}

std::optional<AdminAccess> openAdminScreen(Db& db, Interaction& ui, AdminScreen screen)
{
    // With no user rows only the master code can pass authoriseAdmin, so that prompt is asked
    // instead of the screen's own.
    const PromptMode mode = screen == AdminScreen::ClientSetup || !siteHasUsers(db)
                                ? PromptMode::MasterCode
                                : adminPromptMode(screen);
    const PromptResult r = ui.prompt(mode);
    // Cancelling returns nullopt before any check; a code that does not open the screen throws
    // from authoriseAdmin.
    if (r.isCancelled())
        return std::nullopt;
    return authoriseAdmin(db, screen, r.entry());
}

void requireAdmin(Db& db, const AdminAccess& access, AdminScreen screen)
{
    if (access.screen != screen)
        throw UserError(u"Bu işlem %1 ekranında yapılır"_s.arg(adminScreenTitle(screen)));
    if (access.master)
        return;
    const QString right = rightOf(screen);
    // When the screen has no right, yonetim is selected only to keep the query valid. The empty
    // right then throws below, so non-master access to Client Setup is always refused.
    const QVariant v = db.scalar(
        u"SELECT %1 FROM Q_userkontrol WHERE username = :u"_s.arg(right.isEmpty() ? u"yonetim"_s : right),
        {{u"u"_s, access.user}});
    // A username with no row, a null value or a false bit all lead to the refusal.
    if (right.isEmpty() || v.isNull() || !bitValue(v))
        throw UserError(u"%1: %2 yetkiniz yok"_s.arg(access.user, rightCaption(screen)));
}

} // namespace ostrima
