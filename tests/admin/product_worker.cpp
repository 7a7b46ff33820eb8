// Adds COUNT products named "<TAG> <i>" to group GRUP, each in its own operation, as a
// terminal does, and prints their codes one per line. Usage: product_worker TAG COUNT SITE_DIR
#include <QCoreApplication>

#include <cstdio>

#include "admin/master_data.h"
#include "data/db.h"
#include "data/site_database.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: product_worker TAG COUNT SITE_DIR\n");
        return 64;
    }
    try {
        const QString tag = QString::fromLocal8Bit(argv[1]);
        const int count = QByteArray(argv[2]).toInt();
        auto db = ostrima::openSiteDatabase(QString::fromLocal8Bit(argv[3]));
        const ostrima::AdminAccess access{ostrima::AdminScreen::Products, {}, true};
        for (int i = 0; i < count; ++i) {
            const QString code = ostrima::saveProduct(
                *db, access, {},
                {{QStringLiteral("GRUP"), QStringLiteral("GRUP")},
                 {QStringLiteral("ADI"), QStringLiteral("%1 %2").arg(tag).arg(i)},
                 {QStringLiteral("SFIYAT"), QStringLiteral("10")}});
            std::printf("%s\n", code.toUtf8().constData());
        }
        return 0;
    } catch (const ostrima::Error& e) {
        std::fprintf(stderr, "%s\n", e.text().toUtf8().constData());
        return 1;
    }
}
