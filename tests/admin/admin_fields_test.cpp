#include <gtest/gtest.h>

#include "admin/admin_fields.h"
#include "core/errors.h"

using namespace ostrima;

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

struct ValueCase {
    const char* column;
    const char* typed;
    QVariant expected; // invalid: refused
    const char* message = ""; // part of the refusal
};

// Typed values of the product and hall rows as the screens and the script hand them in.
TEST(AdminFields, TypedValuesAreCheckedAsTheirFieldSays)
{
    const ValueCase cases[] = {
        {"SFIYAT", "12,50", 12.5},
        {"SFIYAT", "12.50", 12.5},
        {"SFIYAT", "-1", -1.0},                    // asked at the sale
        {"SFIYAT", "-2", {}, "eksi olamaz"},
        {"sfiyat2", "-1", {}, "eksi olamaz"},
        {"sfiyat3", "abc", {}, "bir sayı olmalı"},
        {"sfiyat4", "1e3", {}, "bir sayı olmalı"},
        {"sfiyat4", "1,000.5", {}, "bir sayı olmalı"},
        {"sfiyat4", "", {}, "bir sayı olmalı"},
        {"KDV", "101", {}, "0 ile 100 arasında"},
        {"SATNO", "2.5", {}, "tam sayı olmalı"},
        {"SATNO", "12", qint64(12)},
        {"secenek", "evet", true},
        {"secenek", "0", false},
        {"secenek", "belki", {}, "1 ya da 0"},
        {"ADI", "", {}, "boş bırakılamaz"},
        {"ADI", "  Ayran ", s("Ayran")},
        {"ADI", "Ay\x1b" "ran", {}, "kontrol karakteri"},
        {"BARKOD", "869000000000000000000000000000000000000000000000001", {},
         "en fazla 50 karakter"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.typed);
        const AdminField* f = productFields().field(s(c.column));
        ASSERT_NE(f, nullptr);
        if (c.expected.isValid()) {
            EXPECT_EQ(checkedValue(productFields().table, *f, s(c.typed)), c.expected);
        } else {
            try {
                checkedValue(productFields().table, *f, s(c.typed));
                ADD_FAILURE() << "accepted";
            } catch (const UserError& e) {
                EXPECT_TRUE(e.text().contains(s(c.message))) << e.text().toStdString();
                EXPECT_TRUE(e.text().startsWith(f->caption)) << e.text().toStdString();
            }
        }
    }
}

TEST(AdminFields, PrinterOutputs)
{
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"/dev/usb/lp0", true},
        {"printers/mutfak.prn", true},
        {"COM1", true},
        {"tcp://192.168.1.40:9100", true},
        {"TCP://bar-yazici.local:9100", true},
        {"tcp://192.168.1.40", false},
        {"tcp://192.168.1.40:", false},
        {"tcp://:9100", false},
        {"tcp://192.168.1.40:0", false},
        {"tcp://192.168.1.40:65536", false},
        {"tcp://192.168.1.40:91a0", false},
        {"tcp://bad host:9100", false},
        {"http://192.168.1.40:9100", false},
        {" /dev/lp0", false},
        {"/dev/lp0\n", false},
    };
    for (const auto& [output, good] : cases)
        EXPECT_EQ(isPrinterOutput(s(output)), good) << output;
}

TEST(AdminFields, OnlyEditableColumnsAndEachOnce)
{
    EXPECT_THROW(checkedValues(hallFields(), {{s("hall_id"), s("5")}}), UserError);
    EXPECT_THROW(checkedValues(hallFields(), {{s("hall_name; DROP TABLE Q_Admin"), s("x")}}),
                 UserError);
    EXPECT_THROW(checkedValues(hallFields(), {{s("sure"), s("5")}, {s("SURE"), s("6")}}),
                 UserError);
    const Row row = checkedValues(hallFields(), {{s("KUVERFIYAT"), s("25")}});
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0].first, s("kuverfiyat")); // spelled as the table spells it
}

} // namespace
