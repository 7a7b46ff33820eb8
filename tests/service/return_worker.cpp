// A terminal returning lines of table "5" of hall "SALON": reads a line key (`QD_ID`) a line
// from standard input, returns one of it ("iade", no code asked) and prints "returned" or
// "refused". An emptied table is kept. Usage: return_worker SITE_DIR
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
#include "service/line_return.h"
#include "service/order_send.h"

namespace {

// Keeps an emptied table ("Hayır"); every other question gets its first button.
class Keeper : public ostrima::Interaction {
public:
    int ask(const ostrima::TaskDialog& d) override { return d.buttons.size() > 1 ? 101 : 100; }
    void tell(const QString&) override {}
    ostrima::PromptResult prompt(ostrima::PromptMode) override
    {
        return ostrima::PromptResult::passed(QStringLiteral("1"));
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: return_worker SITE_DIR\n");
        return 64;
    }
    try {
        auto db = ostrima::openSiteDatabase(QString::fromLocal8Bit(argv[1]));
        ostrima::Session session;
        session.pos_ed = QStringLiteral("SALON");
        session.masano = QStringLiteral("5");
        session.lblpcadi = QStringLiteral("PC2");
        session.cash_ed = QStringLiteral("Ayşe");
        Keeper ui;
        const ostrima::Printer printer(QDir::currentPath());
        const ostrima::Terminal terminal{*db, session, ui, ostrima::Clock::system(), printer};
        ostrima::OrderSender sender(terminal);
        ostrima::LineReturn operation(terminal, sender);
        std::string line;
        while (std::getline(std::cin, line)) {
            const qint64 id = std::stoll(line);
            const bool returned = operation.iade(id).returned();
            std::printf("%s\n", returned ? "returned" : "refused");
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
