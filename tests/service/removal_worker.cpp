// A terminal working on table "5" of hall "SALON": reads a queue row key (`QT_ID`) a line
// from standard input and either sends the table ("Gönder"; prints "printed" when a ticket
// went out, else "nothing") or takes that row back whole (prints "removed" or "refused").
// Usage: removal_worker SITE_DIR send|remove
#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <iostream>
#include <string>

#include "core/clock.h"
#include "core/interaction.h"
#include "core/session.h"
#include "core/terminal.h"
#include "data/db.h"
#include "data/site_database.h"
#include "printing/print_job.h"
#include "service/check_lines.h"
#include "service/order_send.h"

namespace {

// This Interaction never waits for anyone: ask returns 100, prompt cancels, inputText reports
// failure and choose returns -1.
class Silent : public ostrima::Interaction {
public:
    int ask(const ostrima::TaskDialog&) override { return 100; }
    void tell(const QString&) override {}
    ostrima::PromptResult prompt(ostrima::PromptMode) override
    {
        return ostrima::PromptResult::cancelled();
    }
    QString inputText(const QString&, const QString&, bool* ok) override
    {
        *ok = false;
        return {};
    }
    int choose(const QString&, const QStringList&) override { return -1; }
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Mode is read only with exactly two arguments; anything else prints the usage and exits with
    // 64.
    const QString mode = argc == 3 ? QString::fromLatin1(argv[2]) : QString();
    if (mode != QLatin1String("send") && mode != QLatin1String("remove")) {
        std::fprintf(stderr, "usage: removal_worker SITE_DIR send|remove\n");
        return 64;
    }
    try {
        auto db = ostrima::openSiteDatabase(QString::fromLocal8Bit(argv[1]));
        ostrima::Session session;
        session.pos_ed = QStringLiteral("SALON");
        session.masano = QStringLiteral("5");
        // "PC2" differs from the fixture's "PC1" terminal, so this worker acts as a second
        // terminal.
        session.lblpcadi = QStringLiteral("PC2");
        session.cash_ed = QStringLiteral("Ayşe");
        Silent ui;
        // Outputs resolve against the working directory, which the race test sets to the site
        // directory.
        const ostrima::Printer printer(QDir::currentPath());
        const ostrima::Terminal terminal{*db, session, ui, ostrima::Clock::system(), printer};
        ostrima::OrderSender sender(terminal);
        ostrima::CheckLineWriter writer(terminal);
        std::string line;
        // Writes one answer per input line; the loop ends when the test closes standard input.
        while (std::getline(std::cin, line)) {
            // A line that is not a number makes stoll throw, which ends the worker with exit code
            // 1.
            const qint64 id = std::stoll(line);
            const char* answer = nullptr;
            if (mode == QLatin1String("send")) {
                answer = sender.send().printed.isEmpty() ? "nothing" : "printed";
            } else {
                // If the row is gone or its adet is not positive, one unit is taken back.
                const double adet =
                    db->scalar(QStringLiteral("SELECT adet FROM Q_master_delete WHERE "
                                              "QT_ID = :id"),
                               {{QStringLiteral("id"), id}})
                        .toDouble();
                answer = writer.writeRemoval({id, adet > 0 ? adet : 1}).written() ? "removed"
                                                                                   : "refused";
            }
            std::printf("%s\n", answer);
            // Flushing at once lets the parent read each answer as soon as it is written, instead
            // of waiting on a buffered pipe.
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        // The message goes to stderr, which the race test prints when an answer is missing.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
