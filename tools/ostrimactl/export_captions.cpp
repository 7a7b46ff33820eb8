/*
 * Implements export-captions. It builds every terminal screen against the site's database, with a
 * fresh Session and a WidgetInteraction, then writes the screens' captions to Custom.ini in the
 * site directory. It catches its own errors instead of using guarded, with the same exit codes: 64
 * for UserError and 1 for DbError.
 */
#include <QApplication>
#include <QDir>

#include "core/clock.h"
#include "core/session.h"
#include "app/startup.h"
#include "commands.h"
#include "core/errors.h"
#include "data/site_database.h"
#include "ui/captions.h"
#include "app/terminal_screens.h"
#include "ui/widget_interaction.h"

using namespace ostrima;

namespace ostrimactl {

// The same file as the main screen's hidden export button writes: every screen of the
// terminal, created as the program creates them, with the site's "lang.ini" applied.
int exportCaptions(const QStringList& args, QTextStream& out, QTextStream& err)
{
    try {
        if (!args.contains(QLatin1String("--site")))
            throw UserError(QStringLiteral("--site DIR is required"));
        const StartupOptions options = parseStartupOptions(args);
        if (!options.rest.isEmpty())
            throw UserError(QStringLiteral("unknown option '%1'").arg(options.rest.first()));
        // Screens are created with the site as the working directory, so any relative path they
        // read resolves inside the site.
        QDir::setCurrent(options.siteDir);
        auto db = openSiteDatabase(options.siteDir);
        Session session;
        session.lblpcadi = options.clientId;
        WidgetInteraction ui;
        TerminalScreens screens(*db, session, ui, Clock::system(), options.siteDir,
                                options.clientId);
        const QString path = QDir(options.siteDir).filePath(QStringLiteral("Custom.ini"));
        ostrima::exportCaptions(screens.inCreationOrder(), path);
        out << "wrote " << path << "\n";
        return 0;
    } catch (const UserError& e) {
        err << "ostrimactl: " << e.text() << "\n";
        return 64;
    } catch (const DbError& e) {
        err << "ostrimactl: " << e.text() << "\n";
        return 1;
    }
}

} // namespace ostrimactl
