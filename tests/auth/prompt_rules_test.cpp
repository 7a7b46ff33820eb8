/*
 * Tests the keypad prompt's rules without any screen. promptOk takes a mode number, the typed
 * entry and a context of users, hall settings and table selection. It decides whether the prompt
 * closes, what the entry becomes, which mode and caption follow, and which names and follow-up
 * action it hands back. One table of cases drives a single loop that checks every field of each
 * outcome. Separate tests fix which modes mask input and how promptNumber reads decimals.
 */
#include <optional>

#include <gtest/gtest.h>

#include "auth/prompt_rules.h"
#include "settings/terminal_settings.h"

using namespace ostrima;

namespace {

// Veli comes first and shares Ayşe's code without her rights: "first user with the right"
// must skip him. Kemal is an Admin holding no rights at all.
std::vector<PromptUser> users()
{
    PromptUser veli{.username = QStringLiteral("Veli"), .pwd = QStringLiteral("1111"),
                    .bolum = QStringLiteral("Garson")};
    // Ayşe is the only user with the rights flags set; the users below have only the flags written
    // for them.
    PromptUser ayse{.username = QStringLiteral("Ayşe"), .pwd = QStringLiteral("1111"),
                    .bolum = QStringLiteral("Kasiyer"), .yonetim = true, .iade = true,
                    .ind = true, .servis = true, .uikram = true, .fdegis = true, .hesap = true,
                    .cari = true, .htrans = true, .odenmez = true};
    PromptUser mehmet{.username = QStringLiteral("Mehmet"), .pwd = QStringLiteral("2222"),
                      .bolum = QStringLiteral("Kasiyer")};
    // Ali's only right among the flags is htrans.
    PromptUser ali{.username = QStringLiteral("Ali"), .pwd = QStringLiteral("3333"),
                   .bolum = QStringLiteral("Garson"), .htrans = true};
    // Deniz's code is lowercase, so the mode 102 case typing "AB" shows that an uppercase entry
    // does not match it.
    PromptUser deniz{.username = QStringLiteral("Deniz"), .pwd = QStringLiteral("ab"),
                     .bolum = QStringLiteral("Garson")};
    PromptUser kemal{.username = QStringLiteral("Kemal"), .pwd = QStringLiteral("9090"),
                     .bolum = QStringLiteral("Admin")};
    // Order matters: rules that take the first row with a code reach Veli before Ayşe.
    return {veli, ayse, mehmet, ali, deniz, kemal};
}

// A case picks one of three hall settings in the loop: no settings, settings with a password, or
// the same settings with kuversor also set.
enum Hall { NoHall, PlainHall, GuestsHall };
enum Ends { Closes, Stays };

// The defaults describe the commonest case: plain hall, table selected, no names handed back, no
// follow-up, and the mode and its caption unchanged. A case only sets what differs.
struct Case {
    int mode;
    const char* entry;
    Ends ends;
    const char* entryAfter = nullptr; // null: as typed
    Hall hall = PlainHall;
    // This becomes tableSelected in the context; the mode 9993 case with false refuses a waiter
    // code that is otherwise accepted.
    bool table = true;
    const char* waiter = nullptr;
    const char* islemyapan = nullptr;
    const char* cash_ed = nullptr;
    const char* tableWaiter = nullptr;
    PromptFollowUp followUp = PromptFollowUp::None;
    int nextMode = 0;               // 0: the mode stays
    const char* nextCaption = nullptr;
};

// Turns a case's optional UTF-8 name into the optional QString the outcome holds, so a null
// pointer equals an outcome with no name.
std::optional<QString> name(const char* text)
{
    return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

TEST(PromptRules, OkInEveryMode)
{
    using F = PromptFollowUp;
    // In this table a refused code mostly resets the entry to "0", while a refused number stays as
    // typed. Mode 4447 with a waiter code and the unknown mode 4242 also leave the entry
    // untouched.
    const Case cases[] = {
        // Waiter codes: any role; the first row with the code wins.
        {.mode = 100, .entry = "1111", .ends = Closes, .waiter = "Veli"},
        {.mode = 100, .entry = "3333", .ends = Stays, .entryAfter = "0", .hall = GuestsHall,
         .waiter = "Ali", .nextMode = 200, .nextCaption = "Kuver  "},
        {.mode = 100, .entry = "7777", .ends = Stays, .entryAfter = "0"},
        {.mode = 102, .entry = "3333", .ends = Closes},
        {.mode = 102, .entry = "AB", .ends = Stays, .entryAfter = "0"}, // codes compare exactly
        {.mode = 9992, .entry = "3333", .ends = Closes, .waiter = "Ali"},
        {.mode = 9993, .entry = "3333", .ends = Closes, .tableWaiter = "Ali"},
        {.mode = 9993, .entry = "1111", .ends = Closes, .tableWaiter = "Veli"},
        {.mode = 9993, .entry = "2222", .ends = Stays, .entryAfter = "0"}, // a Kasiyer
        {.mode = 9993, .entry = "3333", .ends = Stays, .entryAfter = "0", .table = false},
        // Rights: the first row holding the right, not the first row with the code.
        {.mode = 300, .entry = "1111", .ends = Closes, .islemyapan = "Ayşe", .followUp = F::DiscountKeypad},
        {.mode = 400, .entry = "1111", .ends = Closes, .islemyapan = "Ayşe", .followUp = F::ServiceKeypad},
        {.mode = 400, .entry = "3333", .ends = Stays, .entryAfter = "0"},
        {.mode = 401, .entry = "3333", .ends = Closes, .islemyapan = "Ali"},
        {.mode = 600, .entry = "1111", .ends = Stays, .entryAfter = "0", .islemyapan = "Ayşe",
         .nextMode = 601, .nextCaption = "İade Miktarı"},
        {.mode = 600, .entry = "2222", .ends = Stays, .entryAfter = "0"},
        {.mode = 1111, .entry = "1111", .ends = Closes, .islemyapan = "Ayşe"},
        {.mode = 1200, .entry = "1111", .ends = Stays, .entryAfter = "0", .islemyapan = "Ayşe",
         .nextMode = 1201, .nextCaption = "Yeni Fiyatı Giriniz"},
        {.mode = 1903, .entry = "1111", .ends = Closes},
        {.mode = 1903, .entry = "9090", .ends = Stays, .entryAfter = "0"},
        {.mode = 4048, .entry = "1111", .ends = Closes},
        {.mode = 4048, .entry = "2222", .ends = Stays, .entryAfter = "0"},
        {.mode = 5858, .entry = "1111", .ends = Closes},
        // Roles.
        {.mode = 3001, .entry = "9090", .ends = Closes, .islemyapan = "Kemal", .followUp = F::AmountKeypad},
        {.mode = 3001, .entry = "1111", .ends = Stays, .entryAfter = "0"},
        {.mode = 9990, .entry = "9090", .ends = Closes},
        {.mode = 9990, .entry = "1111", .ends = Stays, .entryAfter = "0"},
        {.mode = 4447, .entry = "9090", .ends = Closes, .followUp = F::ClosedChecksAdmin},
        {.mode = 4447, .entry = "1111", .ends = Closes, .followUp = F::ClosedChecksCashier},
        {.mode = 4447, .entry = "3333", .ends = Stays}, // entry left as typed
        {.mode = 5000, .entry = "2222", .ends = Closes, .cash_ed = "Mehmet", .followUp = F::CheckPanelRefresh},
        {.mode = 5000, .entry = "3333", .ends = Stays, .entryAfter = "0"},
        // The hall password.
        {.mode = 998, .entry = "77", .ends = Closes},
        {.mode = 998, .entry = "78", .ends = Stays, .entryAfter = "0"},
        {.mode = 998, .entry = "77", .ends = Stays, .entryAfter = "0", .hall = NoHall},
        // Numbers: a refused number stays as typed.
        {.mode = 200, .entry = "4", .ends = Closes},
        {.mode = 200, .entry = "0", .ends = Stays},
        {.mode = 200, .entry = "2.5", .ends = Stays},
        {.mode = 200, .entry = "0.5.", .ends = Stays},
        {.mode = 501, .entry = "5000000000", .ends = Closes},
        {.mode = 501, .entry = "12,5", .ends = Closes},
        {.mode = 501, .entry = "5000000000.5", .ends = Stays},
        {.mode = 601, .entry = "0.5", .ends = Closes},
        {.mode = 601, .entry = "0.", .ends = Stays},
        {.mode = 601, .entry = "0.5.", .ends = Stays},
        {.mode = 1201, .entry = "50000", .ends = Closes},
        {.mode = 1201, .entry = "50000.01", .ends = Stays},
        {.mode = 9991, .entry = "25", .ends = Closes},
        {.mode = 9991, .entry = "0", .ends = Stays},
        {.mode = 3456, .entry = "6021350842", .ends = Closes},
        {.mode = 3456, .entry = "0", .ends = Stays},
        // A mode the prompt does not know never closes.
        {.mode = 4242, .entry = "1111", .ends = Stays},
    };

    // plain is a found hall whose password is "77"; guests copies it and only adds kuversor. none
    // stays default-constructed, so the 998 case with NoHall refuses even "77".
    HallSettings plain;
    plain.found = true;
    plain.hall_pwd = QStringLiteral("77");
    HallSettings guests = plain;
    guests.kuversor = true;
    HallSettings none;

    for (const Case& c : cases) {
        // The hall pointer refers to one of the three locals above, which outlive the loop, so it
        // stays valid for each call.
        const PromptContext context{
            .users = users(),
            .hall = c.hall == GuestsHall ? &guests : c.hall == PlainHall ? &plain : &none,
            .tableSelected = c.table};
        const QString entry = QString::fromUtf8(c.entry);
        const PromptOutcome out = promptOk(PromptMode(c.mode), entry, context);
        // The table rows have no names, so this labels any failure below with the case's mode and
        // entry.
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " entry " << c.entry);
        // Example: the 100 case with "3333" expects 200 here, while a case with nextMode zero
        // expects c.mode back.
        const int nextMode = c.nextMode ? c.nextMode : c.mode;
        EXPECT_EQ(out.close, c.ends == Closes);
        EXPECT_EQ(out.entry, c.entryAfter ? QString::fromUtf8(c.entryAfter) : entry);
        EXPECT_EQ(modeNumber(out.mode), nextMode);
        // When no new caption is given, the outcome must carry promptCaption of the original mode,
        // so a refusal never changes the title.
        EXPECT_EQ(out.caption, c.nextCaption ? QString::fromUtf8(c.nextCaption) : promptCaption(PromptMode(c.mode)));
        // Masking is checked against the mode that follows, so going from 100 (masked) to 200
        // (shown) must unmask the entry.
        EXPECT_EQ(out.masked, promptMasked(PromptMode(nextMode)));
        EXPECT_EQ(out.waiter, name(c.waiter));
        EXPECT_EQ(out.islemyapan, name(c.islemyapan));
        EXPECT_EQ(out.cash_ed, name(c.cash_ed));
        EXPECT_EQ(out.tableWaiter, name(c.tableWaiter));
        EXPECT_EQ(out.followUp, c.followUp);
    }
}

TEST(PromptRules, CodesAreMaskedAndNumbersShown)
{
    // Modes that take codes hide what is typed; modes that take amounts or counts show it.
    for (int mode : {100, 102, 300, 998, 3456, 4447, 5000, 9992, 9993})
        EXPECT_TRUE(promptMasked(PromptMode(mode))) << mode;
    for (int mode : {200, 501, 601, 1201, 9991})
        EXPECT_FALSE(promptMasked(PromptMode(mode))) << mode;
    // Only these two modes are checked for cancelling here.
    EXPECT_FALSE(promptCancellable(PromptMode::Lock));
    EXPECT_TRUE(promptCancellable(PromptMode::WaiterAndGuests));
}

TEST(PromptRules, NumbersReadWithPointOrComma)
{
    // Digits with one point or one comma as the decimal separator are read, and a trailing
    // separator counts, so "0." gives 0. Signs, exponents, spaces, two separators, a lone
    // separator, letters and empty text all give nullopt.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"12", 12.0}, {"12.5", 12.5}, {"12,5", 12.5}, {"0.", 0.0}, {"00", 0.0},
        {"0.5.", std::nullopt}, {"1,2.3", std::nullopt}, {"", std::nullopt}, {".", std::nullopt},
        {"-1", std::nullopt}, {"1e5", std::nullopt}, {"AB", std::nullopt}, {"1 000", std::nullopt}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(promptNumber(QString::fromUtf8(text)), expected) << text;
}

} // namespace
