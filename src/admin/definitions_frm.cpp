/*
 * Opens the definition screens and writes their captions file. setStartupScreens stores a
 * process-wide function that supplies the start-up screens, and exportScreenCaptions adds
 * temporary Settings, Users and Products screens to those and hands them all to exportCaptions.
 * showDefinitionScreen builds the dialog that access.screen selects, applies the site's "lang.ini"
 * except on "Client Setup", and runs it modally; openDefinitionScreen first obtains that access
 * from openAdminScreen. firstSetUp asks the Users prompt again after each Error until it yields
 * access or is cancelled.
 */
#include "admin/definitions_frm.h"

#include "admin/ayarlar_frm.h"
#include "admin/clayar_frm.h"
#include "admin/kurulum_frm.h"
#include "admin/urunler_frm.h"
#include "admin/useredit_frm1.h"
#include <memory>
#include <optional>

#include <QDialog>

#include <QDir>

#include "core/errors.h"
#include "core/interaction.h"
#include "settings/lang_file.h"
#include "ui/captions.h"

namespace ostrima {

namespace {

// A function-local static that stays empty until setStartupScreens is called; exportScreenCaptions
// calls it only when it is set.
std::function<QList<QWidget*>()>& startupScreens()
{
    static std::function<QList<QWidget*>()> screens;
    return screens;
}

} // namespace

void setStartupScreens(std::function<QList<QWidget*>()> screens)
{
    startupScreens() = std::move(screens);
}

QString exportScreenCaptions(Db& db, const QString& siteDir)
{
    QList<QWidget*> screens;
    if (startupScreens())
        screens = startupScreens()();
    // Made for the export only; they read their lists but change nothing.
    const AdminAccess reader{AdminScreen::Settings, {}, true};
    ayarlar_frm settings(db, reader);
    useredit_frm1 users(db, {AdminScreen::Users, {}, true});
    urunler_frm products(db, {AdminScreen::Products, {}, true});
    // The start-up screens come first, then the three definition screens; those live on the stack
    // until exportCaptions returns.
    screens << &settings << &users << &products;
    // The file goes directly into the site directory: a siteDir of "site" gives "site/Custom.ini".
    const QString path = QDir(siteDir).filePath(QStringLiteral("Custom.ini"));
    exportCaptions(screens, path);
    return path;
}

void showDefinitionScreen(QWidget* parent, Db& db, const AdminAccess& access,
                          const QString& clientId)
{
    // The dialog is deleted when this function returns, once its modal run has ended.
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
    // "Client Setup" keeps its own captions; the others take "lang.ini" of the site.
    if (access.screen != AdminScreen::ClientSetup) {
        // When no "lang.ini" can be opened, the screen keeps its built-in captions.
        if (const auto lang = LangFile::open(QDir::currentPath()))
            applyLanguage(screen.get(), *lang);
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
    // Each Error from the prompt or from the set-up screen is shown and the prompt asked again; a
    // cancel returns false, and closing the set-up screen returns true.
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
