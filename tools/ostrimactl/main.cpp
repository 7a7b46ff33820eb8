/*
 * Entry point of ostrimactl. It picks the Qt application class the command needs, then sends the
 * first argument to a command function and returns that function's exit code. export-captions gets
 * a QApplication, report and preview with --png get a QGuiApplication, and every other command
 * gets a QCoreApplication. With no arguments the usage goes to err with code 64, --help or -h
 * prints it to out with 0, and an unknown command prints an error and the usage with 64.
 */
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

#include "commands.h"

namespace {

// Usage text printed for no arguments, --help, -h or an unknown command. It should be kept in step
// with the options the command functions accept.
const char* kUsage =
    "usage: ostrimactl COMMAND [options]\n"
    "\n"
    "commands:\n"
    "  init --site DIR [--server HOST[:PORT]] [--database NAME]\n"
    "        create or upgrade the schema of the site's database (writes ayar.INI when the\n"
    "        site has none: embedded database unless --server is given)\n"
    "  demo --site DIR [--server HOST[:PORT]] [--database NAME] [--client ID] [--force]\n"
    "        create a new site holding the demo restaurant (--force: remove the embedded\n"
    "        database of an existing site first, so the demo starts again)\n"
    "        --history DAYS [--checks N]: closed checks, stock, cash and account movements of\n"
    "        DAYS busy days up to yesterday (N checks a day, 1400 by default), also into a\n"
    "        site that holds the demo restaurant already\n"
    "  client-id\n"
    "        print this machine's client number\n"
    "  check --site DIR\n"
    "        connect and report backend, schema version and row counts\n"
    "  session --site DIR [--client ID]\n"
    "        a scripted terminal: runs the commands read from standard input (see the\n"
    "        README, \"Scripted terminal\"); exit 0 when every command succeeded, 1 when one\n"
    "        failed, 64 for a usage error\n"
    "  export --site DIR FILE\n"
    "        write the site's master data (halls, tables, menu, printer routing, payment\n"
    "        types, users, terminals) as one JSON file; - writes to standard output\n"
    "  import --site DIR FILE\n"
    "        load such a file into a site that has no master data yet (after init)\n"
    "  export-captions --site DIR\n"
    "        write the captions of every screen to DIR/Custom.ini\n"
    "  preview FILE [--png OUT.png] [--text] [--columns N] [--codepage CP]\n"
    "        show a print work file or captured printer bytes as the receipt printer prints\n"
    "        them: --text (the default) writes the text with every command named, --png an\n"
    "        image of the paper; N columns of font A (default 42), text in the code page of\n"
    "        yazici.ini beside FILE (default CP1254)\n"
    "  report KIND --site DIR [--day DATE | --from START --to END] [--pdf FILE] [--csv DIR]\n"
    "        a day-end report (report --list names them) over the business night of DATE\n"
    "        (07:00 to 05:59 next morning; default: the one under way) or the period given\n"
    "        (\"2026-12-13 07:00\"): a PDF of its template, a CSV file of each data set\n";

} // namespace

int main(int argc, char* argv[])
{
    // Only the caption export creates screens; it needs a QApplication, off screen when
    // there is no display. The preview's image is drawn with fonts, which need a
    // QGuiApplication; it never shows a window, so it always runs off screen.
    const bool screens = argc > 1 && qstrcmp(argv[1], "export-captions") == 0;
    // report always needs fonts; preview needs them only when --png appears among its arguments.
    bool fonts = argc > 1 && qstrcmp(argv[1], "report") == 0;
    // Scans from argv[2] only when the command is preview. Example: preview f.bin --png p.png sets
    // fonts, while preview f.bin --text does not.
    for (int i = 2; argc > 1 && qstrcmp(argv[1], "preview") == 0 && i < argc; ++i)
        fonts = fonts || qstrcmp(argv[i], "--png") == 0;
    // Screens fall back to offscreen only when neither DISPLAY nor WAYLAND_DISPLAY is set.
    if (screens && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Commands that need fonts are forced offscreen unless QT_QPA_PLATFORM is already set.
    if (fonts && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Held as a pointer to the base class, so one variable owns whichever of the three kinds was
    // made until main returns.
    std::unique_ptr<QCoreApplication> app =
        screens  ? std::make_unique<QApplication>(argc, argv)
        : fonts ? std::make_unique<QGuiApplication>(argc, argv)
                 : std::make_unique<QCoreApplication>(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The command's arguments come from the application's list, without the program name at index
    // 0.
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("-h")) {
        (args.isEmpty() ? err : out) << kUsage;
        return args.isEmpty() ? 64 : 0;
    }
    const QString command = args.takeFirst();
    // Stays 64 when the command is unknown.
    int rc = 64;
    if (command == QLatin1String("init"))
        rc = ostrimactl::init(args, out, err);
    else if (command == QLatin1String("demo"))
        rc = ostrimactl::demo(args, out, err);
    else if (command == QLatin1String("client-id"))
        rc = ostrimactl::clientId(args, out, err);
    else if (command == QLatin1String("check"))
        rc = ostrimactl::check(args, out, err);
    else if (command == QLatin1String("session")) {
        // Only session reads standard input, so its stream is made here.
        QTextStream in(stdin);
        rc = ostrimactl::session(args, in, out, err);
    } else if (command == QLatin1String("export-captions"))
        rc = ostrimactl::exportCaptions(args, out, err);
    else if (command == QLatin1String("export"))
        rc = ostrimactl::exportData(args, out, err);
    else if (command == QLatin1String("import"))
        rc = ostrimactl::importData(args, out, err);
    else if (command == QLatin1String("preview"))
        rc = ostrimactl::preview(args, out, err);
    else if (command == QLatin1String("report"))
        rc = ostrimactl::report(args, out, err);
    else
        err << "ostrimactl: unknown command '" << command << "'\n" << kUsage;
    // Flushed before returning, so text buffered in either stream is written out.
    out.flush();
    err.flush();
    return rc;
}
