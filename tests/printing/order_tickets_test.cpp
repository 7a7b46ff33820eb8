/*
 * Compares four kitchen tickets byte for byte with expected files: an order ticket, a cancellation
 * ticket, a food copy and a fire ticket, all built from the same header and lines and encoded in
 * CP1254.
 */
#include <QFile>

#include <gtest/gtest.h>

#include "printing/order_tickets.h"

using namespace ostrima;
using namespace Qt::StringLiterals;

namespace {

QByteArray fixture(const char* name)
{
    // Unlike the other printing tests, this one only reads the expected file; the environment
    // variable does not rewrite it.
    QFile f(QStringLiteral(OSTRIMA_TEST_FIXTURES "/printing/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing fixture>");
}

TicketHeader header()
{
    return {u"BAHÇE"_s, u"12"_s, 3, u"Şükrü"_s,
            QDateTime(QDate(2026, 12, 11), QTime(14, 5, 9))};
}

// Features of 70 characters (three "+ " lines: 33, 33, 4) and of 100 (four, the last of one),
// and a name longer than the ticket takes.
std::vector<TicketLine> orderLines()
{
    return {
        {u"Mercimek Çorbası"_s, 2, u""_s},
        {u"Adana Kebap D"_s, 1.5,
         u"Acısız, az pişmiş, soğansız; yanına közlenmiş biber ve domates ekleyin"_s},
        {u"Karışık Izgara Tabağı Büyük Boy Özel Sunumlu"_s, 1,
         u"Üstüne ıspanak, Üstüne ıspanak, Üstüne ıspanak, Üstüne ıspanak, Üstüne ıspanak, "
         "Üstüne ıspanak, ÇĞİŞ"_s},
    };
}

TEST(OrderTickets, BytesMatchTheExpectedFiles)
{
    struct Case {
        const char* file;
        PrintJob job;
    };
    // The returned lines include a fractional quantity of 12.5 and one with no feature at all.
    const std::vector<TicketLine> returned = {{u"Mercimek Çorbası"_s, 1, u"yok"_s},
                                              {u"Karışık Izgara Tabağı Büyük Boy Özel"_s, 12.5, {}}};
    const Case cases[] = {
        {"order_ticket.bin", orderTicket(header(), orderLines())},
        {"cancellation_ticket.bin", cancellationTicket(header(), returned)},
        {"food_copy.bin", foodCopy(header(), 57, orderLines())},
        {"fire_ticket.bin", fireTicket(u"BAHÇE"_s, u"12"_s, u"Künefe"_s, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Comparing hex dumps with spaces makes a failure show the differing bytes readably
        // instead of raw control characters.
        EXPECT_EQ(c.job.bytes("CP1254").toHex(' '), fixture(c.file).toHex(' '));
    }
}

} // namespace
