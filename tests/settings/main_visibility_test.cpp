/*
 * Tests layoutFor, which turns a terminal's settings row and its hall count into a map of control
 * names to shown or hidden. It also gives an auto-answer time, map columns, a payment caption and
 * a problem text. row() builds a found row with six columns and sets the chosen flags through
 * member pointers. Each parameterised case names controls that must be in the map and shown, or in
 * the map and hidden. Further tests cover a terminal with no row, how the numeric settings are
 * rounded and limited, and fireAvailable.
 */
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "settings/main_visibility.h"
#include "settings/terminal_settings.h"

using namespace ostrima;

namespace {

using Flag = bool TerminalSettings::*;

TerminalSettings row(std::initializer_list<Flag> on)
{
    // found must be true, or layoutFor treats the row as missing. kolon 6 gives a valid column
    // count and so no problem text. Flags not listed keep their defaults.
    TerminalSettings t;
    t.found = true;
    t.kolon = 6;
    for (Flag f : on)
        t.*f = true;
    return t;
}

// All nine flags together make the everything_on case.
const std::initializer_list<Flag> allOn = {
    &TerminalSettings::mixedmod, &TerminalSettings::yonetim,    &TerminalSettings::urunikr,
    &TerminalSettings::iade,     &TerminalSettings::ind,        &TerminalSettings::cari,
    &TerminalSettings::transfer, &TerminalSettings::hizlisatis, &TerminalSettings::selfservis};

struct VisibilityCase {
    const char* name;
    TerminalSettings t;
    int halls;
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
};

class MainVisibility : public ::testing::TestWithParam<VisibilityCase> {};

TEST_P(MainVisibility, LaterRulesWin)
{
    const MainScreenLayout l = layoutFor(GetParam().t, GetParam().halls);
    for (const char* n : GetParam().shown) {
        // A listed name must be a key of the map, so a control that layoutFor leaves out fails
        // here instead of passing as hidden.
        ASSERT_TRUE(l.visible.contains(QString::fromLatin1(n))) << n;
        EXPECT_TRUE(l.visible.value(QString::fromLatin1(n))) << n << " should be shown";
    }
    for (const char* n : GetParam().hidden) {
        ASSERT_TRUE(l.visible.contains(QString::fromLatin1(n))) << n;
        EXPECT_FALSE(l.visible.value(QString::fromLatin1(n))) << n << " should be hidden";
    }
}

// With ind and without mixedmod, service and percentage buttons show and cash-desk ones hide;
// mixedmod alone does the reverse. One hall hides tsPos, and navBar stays only for favourites.
// Without yonetim the management tab and its buttons hide.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainVisibility,
    ::testing::Values(
        VisibilityCase{"everything_on",
                       row(allOn),
                       2,
                       {"navBar", "tsPos", "tsHizliSatis", "syonet", "btnAdmin", "btn1", "tsToplam",
                        "grdToplam", "tsExtra", "btnHesap", "btnServis", "btnSelf", "btnUrunIkram",
                        "btnIade", "btnIndirimYuzde", "btnCariSec", "btnMasaTransfer",
                        "btnUrunTransfer"},
                       {}},
        VisibilityCase{
            "ordering_terminal_with_discounts",
            row({&TerminalSettings::ind}),
            2,
            {"btnServisTutari", "btnServis", "btnIndirimYuzde", "btnIndTutar2", "btnFiyatDegistir"},
            {"btnHesap", "btnIndirim", "btnIndTutar", "btn1", "tsToplam", "grdToplam", "tsExtra",
             "btnSelf"}},
        VisibilityCase{"cash_desk_without_discounts",
                       row({&TerminalSettings::mixedmod}),
                       2,
                       {"btnHesap", "btnIndirim", "btnIndTutar", "btnSelf"},
                       {"btnServisTutari", "btnServis", "btnIndirimYuzde", "btnFiyatDegistir"}},
        VisibilityCase{"ordering_terminal_with_self_service",
                       row({&TerminalSettings::selfservis}),
                       2,
                       {"btnSelf"},
                       {"btnReserve"}},
        VisibilityCase{"no_favourites_one_hall",
                       row({&TerminalSettings::mixedmod}),
                       1,
                       {},
                       {"tsHizliSatis", "tsPos", "navBar"}},
        VisibilityCase{"favourites_one_hall",
                       row({&TerminalSettings::hizlisatis}),
                       1,
                       {"tsHizliSatis", "navBar"},
                       {"tsPos"}},
        VisibilityCase{
            "no_favourites_two_halls", row({}), 2, {"tsPos", "navBar"}, {"tsHizliSatis"}},
        VisibilityCase{"no_management",
                       row({&TerminalSettings::mixedmod}),
                       2,
                       {"btnHesap"},
                       {"syonet", "btnGunsonu", "btnAyarlar", "btnKullanici", "btnLoglar",
                        "btnGrafikler", "btnKasaIslemleri", "btnAdmin"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A terminal without a row: the hall list and the bar that holds it are the only governed
// controls left, because they depend on the halls, not on the terminal.
TEST(MainVisibilityNoRow, HidesEveryOptionalFunctionAndSaysWhatToConfigure)
{
    // The third argument is the terminal name, which the problem text must contain. Every governed
    // key is false except the hall list and its bar, and btnEkle is not a key at all.
    const MainScreenLayout l = layoutFor(TerminalSettings{}, 2, QStringLiteral("WD-123"));
    for (auto it = l.visible.cbegin(); it != l.visible.cend(); ++it) {
        const bool hallList = it.key() == u"tsPos" || it.key() == u"navBar";
        EXPECT_EQ(it.value(), hallList) << qPrintable(it.key());
    }
    EXPECT_FALSE(l.visible.contains(QStringLiteral("btnEkle"))) << "not governed by settings";
    EXPECT_EQ(l.autoAnswerMs, 0);
    EXPECT_EQ(l.paymentButtonCaption, QString());
    EXPECT_FALSE(l.mapColumns);
    EXPECT_TRUE(l.problem.contains(QStringLiteral("WD-123")));
    EXPECT_TRUE(l.problem.contains(QStringLiteral("Client Setup")));
}

struct NumberCase {
    double sorusure;
    double kolon;
    int autoAnswerMs;
    std::optional<int> columns;
};

TEST(MainLayoutNumbers, AutoAnswerTimeAndMapColumns)
{
    // sorusure 5000 gives 5000 ms, 0 gives 0, -200 is raised to 0, and 1999.6 rounds to 2000.
    // kolon 6 and 1 are used as the column count, while 0 and 2.5 give none. A problem text
    // appears exactly when there are no columns, and odemebutonu becomes the caption.
    for (const NumberCase& c :
         {NumberCase{5000, 6, 5000, 6}, NumberCase{0, 1, 0, 1},
          NumberCase{-200, 0, 0, std::nullopt}, NumberCase{1999.6, 2.5, 2000, std::nullopt}}) {
        TerminalSettings t = row({});
        t.sorusure = c.sorusure;
        t.kolon = c.kolon;
        t.odemebutonu = QStringLiteral("VISA");
        const MainScreenLayout l = layoutFor(t, 1);
        EXPECT_EQ(l.autoAnswerMs, c.autoAnswerMs) << c.sorusure;
        EXPECT_EQ(l.mapColumns, c.columns) << c.kolon;
        EXPECT_EQ(l.problem.isEmpty(), c.columns.has_value()) << c.kolon;
        EXPECT_EQ(l.paymentButtonCaption, QStringLiteral("VISA"));
    }
}

// "Marş" only on a selected table of a hall that holds lines for firing.
TEST(FireFunction, OnlyOnATableOfAHallThatHoldsLines)
{
    struct FireCase {
        bool found, ask_mrs;
        const char* table;
        bool available;
    };
    // Fire is available only when the hall row is found, ask_mrs is set and the table is not
    // blank; "  " counts as blank.
    for (const FireCase& c : {FireCase{true, true, "B1", true}, FireCase{true, false, "B1", false},
                              FireCase{true, true, "", false}, FireCase{true, true, "  ", false},
                              FireCase{false, true, "B1", false}}) {
        HallSettings hall;
        hall.found = c.found;
        hall.ask_mrs = c.ask_mrs;
        EXPECT_EQ(fireAvailable(hall, QString::fromUtf8(c.table)), c.available)
            << c.found << c.ask_mrs << '"' << c.table << '"';
    }
}

} // namespace
