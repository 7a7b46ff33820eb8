// Adds one line after another to table "5" of hall "SALON", as a terminal does, printing the
// number of each line added, until killed. Usage: add_worker SITE_DIR
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

#include "core/clock.h"
#include "core/interaction.h"
#include "core/session.h"
#include "core/terminal.h"
#include "data/db.h"
#include "data/site_database.h"
#include "printing/print_job.h"
#include "service/order_entry.h"

namespace {

// Nobody is there to answer: every question gets its first button, every prompt "0".
class NoOne : public ostrima::Interaction {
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: add_worker SITE_DIR\n");
        return 64;
    }
    try {
        auto db = ostrima::openSiteDatabase(QString::fromLocal8Bit(argv[1]));
        ostrima::Session session;
        session.pos_ed = QStringLiteral("SALON");
        session.masano = QStringLiteral("5");
        session.lblpcadi = QStringLiteral("PC1");
        session.waiter = QStringLiteral("Ali");
        NoOne ui;
        const ostrima::Printer printer(QDir::currentPath());
        ostrima::OrderEntry entry(ostrima::Terminal{*db, session, ui, ostrima::Clock::system(), printer});
        entry.show();
        entry.chooseGroup(QStringLiteral("Izgara"));
        const ostrima::ProductTile tile = entry.products().at(0);
        for (long n = 1;; ++n) {
            entry.chooseProduct(tile);
            entry.key(QStringLiteral("1"));
            if (!entry.add())
                return 2;
            std::printf("%ld\n", n);
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
