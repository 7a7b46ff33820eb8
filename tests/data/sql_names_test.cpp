/*
 * Checks that SqlNames::translate rewrites each identifier to the spelling registered for its
 * table, double-quoting it when the second argument is true and leaving it unquoted when false.
 * String literals, parameters, functions and names no table declares are left as written. When the
 * table of a column cannot be decided, translate throws DbError. The second suite draws random
 * word pairs and checks that compareTextKeys orders them exactly as compareTextKeysByCollator
 * does.
 */
#include <gtest/gtest.h>

#include "core/errors.h"
#include "data/sql_names.h"

using namespace ostrima;

namespace {

// Each call builds a fresh registry. The first two tables both have the same column under
// different spellings (Masa and masa), which is what lets the cases show that the table or alias
// decides the spelling, and what makes the error case ambiguous.
SqlNames names()
{
    SqlNames n;
    n.addTable(QStringLiteral("Q_master_table"),
               {QStringLiteral("hall_name"), QStringLiteral("Masa"), QStringLiteral("total")});
    n.addTable(QStringLiteral("Q_master_detay"),
               {QStringLiteral("hall_name"), QStringLiteral("masa"), QStringLiteral("QD_ID")});
    n.addTable(QStringLiteral("Q_userkontrol"), {QStringLiteral("pwd")});
    return n;
}

// The name becomes the test's suffix through the lambda at the end of the instantiation, so it
// must stay a valid test name: letters, digits and underscores, and unique among the cases.
struct NameCase {
    const char* name;
    const char* sql;
    const char* postgres;
};

class SqlNamesTranslate : public ::testing::TestWithParam<NameCase> {};

TEST_P(SqlNamesTranslate, SpellsAndQuotesKnownNames)
{
    const auto& c = GetParam();
    // The true argument asks for quoted output, so every expected string below has its known names
    // in double quotes.
    EXPECT_EQ(names().translate(QString::fromUtf8(c.sql), true).toStdString(), c.postgres);
}

// In alias_decides, t and d map back to their tables, so the same written masa comes out as Masa
// after t and as masa after d.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqlNamesTranslate,
    ::testing::Values(
        NameCase{"column_by_its_table", "SELECT total FROM Q_master_table WHERE masa = :ms",
                 R"(SELECT "total" FROM "Q_master_table" WHERE "Masa" = :ms)"},
        NameCase{"other_table_other_spelling", "DELETE FROM q_master_detay WHERE MASA = :m",
                 R"(DELETE FROM "Q_master_detay" WHERE "masa" = :m)"},
        NameCase{"alias_decides", "SELECT t.masa, d.QD_ID FROM Q_master_table t JOIN "
                                  "Q_master_detay AS d ON d.masa = t.Masa",
                 R"(SELECT t."Masa", d."QD_ID" FROM "Q_master_table" t JOIN "Q_master_detay" AS d ON d."masa" = t."Masa")"},
        NameCase{"table_spelled_otherwise", "select pwd from Q_Userkontrol",
                 R"(select "pwd" from "Q_userkontrol")"},
        NameCase{"literals_params_and_functions_untouched",
                 "SELECT SUM(total) AS total FROM Q_master_table WHERE hall_name = 'Masa' AND "
                 "Masa = :masa",
                 R"(SELECT SUM("total") AS "total" FROM "Q_master_table" WHERE "hall_name" = 'Masa' AND "Masa" = :masa)"},
        NameCase{"insert_column_list", "INSERT INTO Q_master_detay (MASA, QD_ID) VALUES (:a, 1)",
                 R"(INSERT INTO "Q_master_detay" ("masa", "QD_ID") VALUES (:a, 1))"},
        NameCase{"unknown_names_left_alone", "SELECT COUNT(*) AS n FROM other",
                 "SELECT COUNT(*) AS n FROM other"}),
    [](const auto& info) { return std::string(info.param.name); });

// Passing false gives only the case-corrected spelling, with no quotes added.
TEST(SqlNames, SQLiteGetsSpellingWithoutQuotes)
{
    EXPECT_EQ(names().translate(QStringLiteral("SELECT masa FROM Q_master_table"), false),
              QStringLiteral("SELECT Masa FROM Q_master_table"));
}

TEST(SqlNames, UndecidableSpellingIsAnError)
{
    // Both tables are named and the column is written in neither spelling.
    EXPECT_THROW(names().translate(QStringLiteral("SELECT MASA FROM Q_master_table, "
                                                  "Q_master_detay"),
                                   true),
                 DbError);
}

} // namespace

#include <QRandomGenerator>

#include "data/turkish_collation.h"

namespace {

// The shortcut for digits and Turkish letters orders exactly as the ICU collator does, which
// is also what PostgreSQL's collation does.
TEST(TextKeys, ShortcutAgreesWithTheCollator)
{
    // The alphabet holds digits, both dotted and dotless i, the other letters that have upper- and
    // lower-case pairs, space, hyphen and period. These are the characters where a plain
    // code-point order and the collator's order can differ.
    const QString alphabet = QStringLiteral("0189aAbcCçÇdgGğĞhHıIiİjoOöÖsSşŞuUüÜvwxzZ -.");
    // A fixed seed makes every run draw the same 20000 pairs, so a failure can be reproduced.
    QRandomGenerator rng(20261211);
    auto word = [&] {
        QString w;
        const int n = rng.bounded(1, 6);
        for (int i = 0; i < n; ++i)
            w += alphabet[rng.bounded(alphabet.size())];
        return w;
    };
    for (int i = 0; i < 20000; ++i) {
        const QString a = word();
        // For about one pair in four, b is the upper-case form of a. Case-only differences would
        // almost never come up between two independently drawn words.
        const QString b = rng.bounded(4) == 0 ? a.toUpper() : word();
        // ASSERT stops at the first disagreement and prints that pair, instead of flooding the log
        // with thousands of failures.
        ASSERT_EQ(compareTextKeys(a, b), compareTextKeysByCollator(a, b))
            << a.toStdString() << " / " << b.toStdString();
    }
}

} // namespace
