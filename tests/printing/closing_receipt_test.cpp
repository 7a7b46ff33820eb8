/*
 * Checks the closing receipt, first byte for byte against an expected file. It then changes one
 * field of the full receipt at a time and looks for a byte string that must appear and one that
 * must not. fullReceipt sets every part, including the same item at two prices, and closingReceipt
 * turns it into a job encoded in CP1254. fixture can rewrite the expected file when the
 * environment variable is set.
 */
#include <QFile>

#include <gtest/gtest.h>

#include "printing/closing_receipt.h"

using namespace ostrima;
using namespace Qt::StringLiterals;

namespace {

QString fixturePath(const QString& name)
{
    return QStringLiteral(OSTRIMA_TEST_FIXTURES "/printing/") + name;
}

// OSTRIMA_WRITE_FIXTURES=1 writes the expected file anew; read it before committing.
QByteArray fixture(const QString& name, const QByteArray& actual)
{
    // With the variable set, the expected file is overwritten first, so that run compares the
    // bytes with themselves.
    if (qEnvironmentVariableIsSet("OSTRIMA_WRITE_FIXTURES")) {
        QFile out(fixturePath(name));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(actual);
    }
    QFile f(fixturePath(name));
    // A missing file gives a placeholder that no receipt equals.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing fixture>");
}

// Every part of the receipt: captions, the check number, a customer with a 70-character
// address, both discounts, both services, cover, the same item at two prices.
ClosingReceiptDocument fullReceipt()
{
    ClosingReceiptDocument d;
    d.hall = u"BAHÇE"_s;
    d.table = u"12"_s;
    d.checkNumber = u"1235"_s;
    d.now = QDateTime(QDate(2026, 12, 11), QTime(21, 5, 9));
    d.paymentText = u" NAKIT 40 KREDI 25"_s;
    d.caption1 = u"Lokanta Özgür"_s;
    d.caption2 = u"Kadıköy İstanbul"_s;
    d.adisyonyaz = d.cariadres = true;
    d.masaadi = u"Köşe"_s;
    d.waiter = u"Şükrü"_s;
    d.pax = 2;
    d.total = 1250.5;
    d.indpercent = 10;
    d.indtotal = 125.05;
    d.manindyuz = 20;
    d.servpercent = 10;
    d.manser = 15;
    d.kuv_tut = 50;
    d.subtotal = 1275.5;
    d.customer = CheckCustomer{u"Gündoğdu Ltd."_s, u"0216 555 12 34"_s,
                               u"Caferağa Mah. Moda Cad. No: 123 Kat: 4 Daire: 9 Kadıköy İstanbul "
                               "TR 34"_s};
    d.items = {
        {u"Mercimek Çorbası"_s, 85, 2, 170},
        {u"Karışık Izgara Tabağı Büyük Boy"_s, 450, 1.5, 675},
        {u"Künefe"_s, 150, 2, 300.5},
        {u"Künefe"_s, 105, 1, 105},
    };
    return d;
}

TEST(ClosingReceipt, MatchesItsExpectedFile)
{
    const QByteArray bytes = closingReceipt(fullReceipt()).bytes("CP1254");
    EXPECT_EQ(bytes, fixture(u"closing_receipt.bin"_s, bytes));
}

TEST(ClosingReceipt, PartsLeftOutAsTheCheckHasThem)
{
    struct Case {
        const char* name;
        // Each case changes its own copy of the full receipt, so cases never affect one another.
        std::function<void(ClosingReceiptDocument&)> change;
        QByteArray present;
        QByteArray absent;
    };
    const std::vector<Case> cases = {
        {"no caption1: no heading, even with caption2",
         [](ClosingReceiptDocument& d) { d.caption1.clear(); },
         "Tarih   : 11.12.2026   21:05:09\r\n", "\x1b!\x18"},
        {"no customer row: no account lines", [](ClosingReceiptDocument& d) { d.customer.reset(); },
         "Garson  : Sukru\r\n", "Cari Hesap"},
        {"without adjustments only the sub-total line differs",
         [](ClosingReceiptDocument& d) {
             // Zeroing every discount, service and cover field must leave the sub-total line
             // standing while no discount line appears.
             d.indpercent = d.indtotal = d.manindyuz = d.servpercent = d.manser = d.kuv_tut = 0;
         },
         "  Ara Toplam     :  ", "Indirim"},
        {"a complimentary close names IKRAM",
         [](ClosingReceiptDocument& d) { d.paymentText = u"IKRAM"_s; },
         "Odeme Tipi:...IKRAM\r\n\r\n\r\n\x1b!\r\n\x1b\r\n\x1bi\r\n\r\n\r\n", "NAKIT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClosingReceiptDocument d = fullReceipt();
        c.change(d);
        const QByteArray bytes = closingReceipt(d).bytes("CP1254");
        // A case passes when its present text is in the bytes and its absent text is not.
        EXPECT_TRUE(bytes.contains(c.present));
        EXPECT_FALSE(bytes.contains(c.absent));
    }
    // 70 characters of address: pieces of 33, 33 and 4.
    const QByteArray bytes = closingReceipt(fullReceipt()).bytes("CP1254");
    // Letters come out folded to ASCII, and pieces break at 33 characters even inside a word, as
    // "K" and "at" show.
    EXPECT_TRUE(bytes.contains("+ Caferaga Mah. Moda Cad. No: 123 K\r\n"
                               "+ at: 4 Daire: 9 Kadikoy Istanbul T\r\n+ R 34\r\n"));
}

} // namespace
