/*
 * Tests AmountKeypad on its own, without a screen: a helper turns key labels into press, back and
 * clear calls, one table of cases checks the entry text the keys build, and another checks what
 * ok() takes or refuses for each AmountMode and limit. A last test checks that cancel closes with
 * no value. Each case builds its own keypad, so no entry carries over from one case to the next. A
 * refusal is a TaskDialog whose instruction, title and single button are compared, and it leaves
 * the keypad open with no result.
 */
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "settlement/amount_keypad.h"

using namespace ostrima;

namespace {

// Builds the QString from UTF-8 so expected texts with Turkish letters compare exactly with the
// keypad's output.
QString s(const char* text) { return QString::fromUtf8(text); }

// The keys as the screen's buttons press them ("<" the back key, "S" "Sil").
void type(AmountKeypad& k, const std::vector<const char*>& keys)
{
    for (const char* key : keys) {
        // The labels are compared as QByteArray so the text is compared, not the pointer; "<" and
        // "S" are therefore taken by back and clear and can never reach press.
        if (QByteArray(key) == "<")
            k.back();
        else if (QByteArray(key) == "S")
            k.clear();
        else
            k.press(s(key));
    }
}

// What the keys make of the entry.
TEST(AmountKeypadTest, KeysBuildTheEntry)
{
    struct Case {
        const char* name;
        std::vector<const char*> keys;
        const char* entry;
    };
    // The entry holds at most ten characters: the eleventh digit is dropped, and "00" after nine
    // digits would make eleven, so it is dropped whole and the entry stays 123456789 rather than
    // taking one zero.
    const Case cases[] = {
        {"fresh", {}, "0"},
        {"0 on 0 does nothing", {"0"}, "0"},
        {"00 on 0 does nothing", {"00"}, "0"},
        {"a digit replaces the 0", {"7"}, "7"},
        {"00 appends", {"5", "00"}, "500"},
        {"the decimal key keeps the 0", {","}, "0,"},
        {"a decimal", {"1", "2", ",", "5"}, "12,5"},
        {"the point is the decimal key", {"1", ".", "5"}, "1,5"},
        {"a second decimal key is ignored", {"1", ",", "5", ","}, "1,5"},
        {"an eleventh character is ignored", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1"},
         "1234567890"},
        {"00 that does not fit is ignored", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "00"},
         "123456789"},
        {"back", {"1", "2", "<"}, "1"},
        {"back to nothing reads 0", {"1", "<"}, "0"},
        {"back on 0", {"<"}, "0"},
        {"Sil", {"1", "2", "S"}, "0"},
        {"other keys do nothing", {"a", "-", "1"}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh keypad; the mode and limit matter only to ok(), which no case in
        // this table calls.
        AmountKeypad k({AmountMode::ServiceAmount, 0});
        type(k, c.keys);
        EXPECT_EQ(k.entry(), s(c.entry));
    }
}

// OK by mode: the refusals keep the keypad open; a taken value closes it.
TEST(AmountKeypadTest, OkChecksByMode)
{
    struct Case {
        const char* name;
        AmountMode mode;
        double limit;
        std::vector<const char*> keys;
        const char* refusal; // the instruction; nullptr when taken
        double value;
    };
    // The bounds differ by mode: with DiscountAmount and limit 50, 50 is refused and 49.99 taken,
    // so the amount must stay below the limit; with TransferQuantity and limit 3, 0 and 4 are
    // refused and 3 taken, so the quantity runs from 1 up to the limit. Keys "8", "," read as 8.
    const Case cases[] = {
        {"99.5 % is taken", AmountMode::DiscountPercent, 0, {"9", "9", ",", "5"}, nullptr, 99.5},
        {"100 % is refused", AmountMode::DiscountPercent, 0, {"1", "0", "0"},
         "Oran  100 ve 100 den Büyük Olamaz ", 0},
        {"0 % is taken (it removes the discount)", AmountMode::DiscountPercent, 0, {}, nullptr,
         0},
        {"the amount due itself is refused", AmountMode::DiscountAmount, 50, {"5", "0"},
         "Indirim Tutarı Hatalı ", 0},
        {"a cent less is taken", AmountMode::DiscountAmount, 50, {"4", "9", ",", "9", "9"},
         nullptr, 49.99},
        {"service 0 is taken", AmountMode::ServiceAmount, 0, {"0"}, nullptr, 0},
        {"service % is taken", AmountMode::ServicePercent, 0, {"1", "5"}, nullptr, 15},
        {"a transfer of 0 is refused", AmountMode::TransferQuantity, 3, {},
         "Transfer Adedi 0 Olamaz ", 0},
        {"more than the line is refused", AmountMode::TransferQuantity, 3, {"4"},
         "Miktar Çok Fazla Girildi ", 0},
        {"the line's quantity is taken", AmountMode::TransferQuantity, 3, {"3"}, nullptr, 3},
        {"a split discount of 0 is refused", AmountMode::SplitDiscount, 0, {}, "Indirim ", 0},
        {"a trailing decimal key reads whole", AmountMode::SplitDiscount, 0, {"8", ","}, nullptr,
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AmountKeypad k({c.mode, c.limit});
        type(k, c.keys);
        // ok() returns the dialog to show when it refuses and nothing when it takes the value.
        const std::optional<TaskDialog> refusal = k.ok();
        if (c.refusal) {
            ASSERT_TRUE(refusal.has_value());
            EXPECT_EQ(refusal->instruction, s(c.refusal));
            EXPECT_EQ(refusal->title, s("D I K K A T"));
            EXPECT_EQ(refusal->buttons, QStringList{s("Tamam")});
            // After a refusal the keypad is still open and holds no result, so the user can
            // correct the entry and press OK again.
            EXPECT_FALSE(k.closed());
            EXPECT_FALSE(k.result().has_value());
        } else {
            EXPECT_FALSE(refusal.has_value());
            EXPECT_TRUE(k.closed());
            ASSERT_TRUE(k.result().has_value());
            // The entry uses a comma as decimal mark, so "4", "9", ",", "9", "9" must come back as
            // the double 49.99.
            EXPECT_DOUBLE_EQ(*k.result(), c.value);
        }
    }
}

// "Close" gives no value, whatever was typed: the caller changes nothing.
TEST(AmountKeypadTest, CloseGivesNoValue)
{
    AmountKeypad k({AmountMode::DiscountPercent, 0});
    type(k, {"1", "0"});
    // Cancel closes the keypad even with "10" typed, and result() stays empty.
    k.cancel();
    EXPECT_TRUE(k.closed());
    EXPECT_FALSE(k.result().has_value());
    // The caption is the one DiscountPercent gives and is still readable after cancel.
    EXPECT_EQ(k.caption(), s("indirim Oranını Giriniz"));
}

} // namespace
