/*
 * Tests the admin master-data operations against a fresh site database for each test: halls,
 * tables, departments, groups, menus, products, users, payments, terminals, rates, currencies and
 * the smaller setting pages. Each test first builds rows, either through the operations themselves
 * or through direct inserts that stand for open checks and journals. It then runs a list of edits
 * that must be refused, through expectRefused. That helper snapshots one table as sorted text,
 * runs the edit, expects a UserError whose text holds a given fragment, and compares the snapshot
 * again, so a refusal must also leave that table unchanged.
 */
#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include "admin/master_data.h"
#include "core/errors.h"
#include "data/db.h"
#include "data/master_code.h"
#include "data/row_writer.h"
#include "demo/demo_restaurant.h"
#include "support/test_database.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

// Reads the literal as UTF-8, so the Turkish letters in names and expected messages compare equal
// to the text the operations store and throw.
QString s(const char* text) { return QString::fromUtf8(text); }

// Each of these names one screen, with an empty second field and true as the third; the tests pass
// them wherever an operation asks for access, and passing the wrong screen's value is how the
// rights checks are tested.
const AdminAccess kSettings{AdminScreen::Settings, {}, true};
const AdminAccess kUsers{AdminScreen::Users, {}, true};
const AdminAccess kProducts{AdminScreen::Products, {}, true};
const AdminAccess kClient{AdminScreen::ClientSetup, {}, true};

// The fixture takes m_db and m_database from SiteDbTest; the helpers below only read through m_db,
// so each test's own calls decide what the tables hold.
class AdminTest : public SiteDbTest {
protected:
    // Counts rows, adding a WHERE clause only when `where` is non-empty; `table` and `where` are
    // pasted into the SQL text, so only test literals go there, and values that vary go through
    // `p` as bound parameters.
    qint64 rows(const QString& table, const QString& where = {}, const Params& p = {})
    {
        return m_db->scalar(s("SELECT COUNT(*) FROM ") + table +
                                (where.isEmpty() ? QString() : s(" WHERE ") + where),
                            p)
            .toLongLong();
    }

    // Every row of a table as text, to show a refused edit left it alone.
    QString dump(const QString& table)
    {
        // Every column is turned into text, and each row becomes one line with cells joined by
        // '|', so a changed value in any column changes the dump.
        Query q = m_db->exec(s("SELECT * FROM ") + table);
        QStringList out;
        while (q.next()) {
            const QSqlRecord r = q.record();
            QStringList cells;
            for (int i = 0; i < r.count(); ++i)
                cells << r.value(i).toString();
            out << cells.join(u'|');
        }
        // Sorted because SELECT * has no ORDER BY, and row order could otherwise differ between
        // two dumps of an unchanged table.
        out.sort();
        return out.join(u'\n');
    }

    // Expects `edit` to be refused with a message holding `part`, and `table` unchanged.
    template <typename F>
    void expectRefused(F&& edit, const char* part, const QString& table)
    {
        // Taken before the edit runs, so the comparison after the catch shows whether the refused
        // edit wrote anything before it threw.
        const QString before = dump(table);
        try {
            edit();
            // Reached only when the edit returned normally; an exception of any other type than
            // UserError is not caught here and fails the test on its own.
            ADD_FAILURE() << "accepted; expected: " << part;
        } catch (const UserError& e) {
            // An empty `part` is contained in every text, so cases with "" only check that a
            // UserError was thrown and the table kept.
            EXPECT_TRUE(e.text().contains(s(part))) << e.text().toStdString();
        }
        // Checked whether or not the edit threw, so an accepted edit is reported twice: once as
        // accepted, and again if it changed the table.
        EXPECT_EQ(dump(table), before) << part;
    }

    // A small restaurant made through the operations themselves.
    void smallRestaurant()
    {
        // The order matters: the menu row names the hall, the group and the department, and the
        // product names the group, and the operations refuse a name that does not exist yet.
        saveHall(*m_db, kSettings, {}, {{s("hall_name"), s("SALON")}});
        saveDepartment(*m_db, kSettings, {}, s("MUTFAK"));
        saveGroup(*m_db, kProducts, {}, {{s("Grup"), s("ÇORBALAR")}, {s("CATEGORY"), s("Yiyecek")}});
        saveMenu(*m_db, kSettings, s("SALON"), s("ÇORBALAR"), {{s("DEPARTMENT"), s("MUTFAK")}});
        m_soup = saveProduct(*m_db, kProducts, {},
                             {{s("GRUP"), s("ÇORBALAR")}, {s("ADI"), s("Mercimek")},
                              {s("SFIYAT"), s("60")}});
    }

    // Code returned by saveProduct for the soup; set only by smallRestaurant, so tests that use it
    // call that first.
    QString m_soup;
};

// A new hall is created with an empty key and keeps the name it was given; the checks after it
// cover the defaults and each refusal.
TEST_F(AdminTest, HallsAndTheirChecks)
{
    EXPECT_EQ(saveHall(*m_db, kSettings, {},
                       {{s("hall_name"), s("Bahçe")}, {s("kuversor"), s("1")},
                        {s("kuverfiyat"), s("25")}, {s("which_port"), s("tcp://10.0.0.9:9100")}}),
              s("Bahçe"));
    Query q = m_db->exec(s("SELECT * FROM Q_Admin"));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.flag(s("kuversor")));
    EXPECT_EQ(q.number(s("kuverfiyat")), 25);
    EXPECT_EQ(q.number(s("fiyattipi")), 1); // a new hall sells at level 1
    EXPECT_EQ(q.text(s("caption1")), s(""));  // text, never NULL

    // One refused save per row, each with a fresh hall name so that only the field under test can
    // fail.
    struct Case {
        TypedValues values;
        const char* message;
    };
    const Case cases[] = {
        {{{s("hall_name"), s("BAHÇE ")}}, "zaten var"}, // the key rule: case and blanks
        {{{s("hall_name"), s("")}}, "Pos boş bırakılamaz"},
        {{{s("hall_name"), s("Teras")}, {s("fiyattipi"), s("5")}}, "Fiyat Tipi 1 ile 4"},
        {{{s("hall_name"), s("Teras")}, {s("kuverfiyat"), s("-5")}}, "Kuver Fiyatı eksi olamaz"},
        {{{s("hall_name"), s("Teras")}, {s("which_port"), s("ftp://x:21")}}, "Port bir yol"},
        {{{s("hall_name"), s("Teras")}, {s("which_prnt"), s("iki")}}, "Yazıcı Seç bir sayı"},
        {{{s("hall_name"), s("Teras")}, {s("caption1"), QString(51, u'x')}},
         "Ads.Başlık en fazla 50 karakter"},
        {{{s("hall_name"), s("Teras")}, {s("RNK"), s("kırmızı")}}, "Renk 0 ile 16777215"},
        {{{s("hall_name"), s("Teras")}, {s("hall_id"), s("7")}}, "değiştirilebilen bir alan değil"},
    };
    // Every case creates a new hall (empty key) and must leave Q_Admin as it was after the first
    // save.
    for (const Case& c : cases)
        expectRefused([&] { saveHall(*m_db, kSettings, {}, c.values); }, c.message, s("Q_Admin"));
    // An edit looks the hall up by key, and "BAHCE" without the cedilla does not match "Bahçe", so
    // the key rule is not accent-blind.
    expectRefused([&] { saveHall(*m_db, kSettings, s("BAHCE"), {{s("sure"), s("5")}}); },
                  "isimli salon yok", s("Q_Admin"));

    // Renaming carries the hall's tables and the terminals starting in it along.
    addTables(*m_db, kSettings, s("bahçe"), s("2"));
    // The terminal's starting hall is what the rename below must carry along.
    saveTerminal(*m_db, kClient, s("T1"), {{s("dpos"), s("Bahçe")}});
    // The rename finds the hall by its upper-case key and must move both tables made by addTables
    // and the terminal's dpos to the new name.
    saveHall(*m_db, kSettings, s("BAHÇE"), {{s("hall_name"), s("Bahçe Teras")}});
    // Two tables because addTables was asked for 2.
    EXPECT_EQ(rows(s("Q_master_table"), s("hall_name = :h"), {{s("h"), s("Bahçe Teras")}}), 2);
    EXPECT_EQ(rows(s("q_admin_c"), s("dpos = :h"), {{s("h"), s("Bahçe Teras")}}), 1);
}

// The generator never makes a code the hall already has under the key rule, and says which
// it passed over.
TEST_F(AdminTest, TableGeneratorSkipsCodesTheHallHas)
{
    // A second hall holds an X1 of its own, to show that codes in other halls are not counted as
    // clashes.
    saveHall(*m_db, kSettings, {}, {{s("hall_name"), s("SALON")}});
    saveHall(*m_db, kSettings, {}, {{s("hall_name"), s("BAR")}});
    // "x3" and "X5 " differ from the generated X3 and X5 only in case and a trailing blank, so
    // under the key rule they count as taken.
    saveTable(*m_db, kSettings, s("SALON"), {}, {{s("Masa"), s("x3")}});
    saveTable(*m_db, kSettings, s("SALON"), {}, {{s("Masa"), s("X5 ")}});
    saveTable(*m_db, kSettings, s("BAR"), {}, {{s("Masa"), s("X1")}}); // another hall's

    // The hall is given in lower case and still matches SALON. Asked for 6, the generator walks X1
    // to X6, adds the 4 free codes and reports X3 and X5 as passed over, so the hall ends with 2 +
    // 4 = 6 tables.
    const TableGeneration g = addTables(*m_db, kSettings, s("salon"), s("6"));
    EXPECT_EQ(g.added, (QStringList{s("X1"), s("X2"), s("X4"), s("X6")}));
    EXPECT_EQ(g.skipped, (QStringList{s("X3"), s("X5")}));
    EXPECT_EQ(rows(s("Q_master_table"), s("hall_name = 'SALON'")), 6);
    // The sort order follows the number in the code, so X4 gets 4 even though it was the third
    // table added.
    EXPECT_EQ(m_db->scalar(s("SELECT sira FROM Q_master_table WHERE hall_name = 'SALON' AND "
                             "Masa = 'X4'")).toInt(), 4);
    // Again: nothing new, every code named.
    EXPECT_EQ(addTables(*m_db, kSettings, s("SALON"), s("6")).skipped.size(), 6);

    // Counts refused: zero, a count too large, text, a decimal written with a comma, a negative
    // number and an empty string.
    for (const char* count : {"0", "100", "abc", "2,5", "-3", ""})
        expectRefused([&] { addTables(*m_db, kSettings, s("SALON"), s(count)); }, "Masa Sayısı",
                      s("Q_master_table"));
    // Generating for a hall that does not exist is refused before any table is written.
    expectRefused([&] { addTables(*m_db, kSettings, s("YOK"), s("3")); }, "isimli salon yok",
                  s("Q_master_table"));
    // "x1" clashes with the generated X1 under the key rule.
    expectRefused([&] { saveTable(*m_db, kSettings, s("SALON"), {}, {{s("Masa"), s("x1")}}); },
                  "masası zaten var", s("Q_master_table"));
    // Six characters, one more than a table code may hold.
    expectRefused([&] { saveTable(*m_db, kSettings, s("SALON"), {}, {{s("Masa"), s("123456")}}); },
                  "en fazla 5 karakter", s("Q_master_table"));
}

// What open checks or journals still use cannot be deleted; the message names what uses it.
TEST_F(AdminTest, DeletingWhatIsInUseIsRefused)
{
    // Loads the demo site registered to terminal T1; it brings the halls, users, groups, payments
    // and the department the cases below rely on.
    loadDemoRestaurant(*m_db, m_database->siteDir(), s("T1"));
    // The product code is looked up by name, because the loader assigns the codes.
    const QString kebab = m_db->scalar(s("SELECT KODU FROM Q_ITEMS WHERE ADI = 'Adana Kebap'")).toString();
    ASSERT_FALSE(kebab.isEmpty());
    // An open check at SALON 5 with Ali as its waiter and a kebab on it.
    m_db->exec(s("UPDATE Q_master_table SET waiter = 'Ali', total = 90, subtotal = 90 WHERE "
                 "hall_name = 'SALON' AND Masa = '5'"));
    // A detail line of the open check; it makes the kebab product, the waiter and the table "in
    // use" for the cases below.
    insertRow(*m_db, s("Q_master_detay"),
              {{s("hall_name"), s("SALON")}, {s("masa"), s("5")}, {s("ReceteKodu"), kebab},
               {s("ReceteAdi"), s("Adana Kebap")}, {s("adet"), 1.0}, {s("total"), 90.0},
               {s("waiter"), s("Ali")}, {s("sil"), 1.0}});
    // A closed check paid by card by the cashier Mehmet.
    insertRow(*m_db, s("Q_adisyon"),
              {{s("adisyon"), 1.0}, {s("islem"), s("KREDİ KARTI")}, {s("hall_name"), s("TERAS")},
               {s("masa"), s("2")}, {s("kasiyer"), s("Mehmet")}, {s("garson"), s("Zeynep")}});

    // std::function lets lambdas that call different operations share one array; `table` is the
    // table each refusal must leave unchanged.
    struct Case {
        std::function<void()> edit;
        const char* message;
        QString table;
    };
    // Keys are given in other cases and with blanks ("salon", "5 ", "kredi kartı" against "KREDİ
    // KARTI") to show that each delete finds its row by the key rule before counting what uses it.
    // The message names the count and the kind of user.
    const Case cases[] = {
        {[&] { deleteHall(*m_db, kSettings, s("salon")); }, "1 açık masa", s("Q_Admin")},
        {[&] { deleteHall(*m_db, kSettings, s("TERAS")); }, "1 adisyon kaydı", s("Q_Admin")},
        {[&] { deleteTable(*m_db, kSettings, s("SALON"), s("5 ")); }, "1 açık adisyon",
         s("Q_master_table")},
        {[&] { deleteProduct(*m_db, kProducts, kebab); }, "1 açık adisyon satırı", s("Q_ITEMS")},
        {[&] { deleteGroup(*m_db, kProducts, s("IZGARALAR")); }, "ürün", s("Q_Grups")},
        {[&] { deleteUser(*m_db, kUsers, s("Ali")); }, "1 açık masa", s("Q_userkontrol")},
        {[&] { deleteUser(*m_db, kUsers, s("Mehmet")); }, "1 adisyon kaydı", s("Q_userkontrol")},
        {[&] { deletePayment(*m_db, kSettings, s("kredi kartı")); }, "1 adisyon kaydı",
         s("Q_odemetipi")},
        {[&] { deleteDepartment(*m_db, kSettings, s("MUTFAK")); }, "menü tanımı",
         s("Q_Department")},
    };
    // SCOPED_TRACE adds the case's message to any failure, so a failing row in the array can be
    // told apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        expectRefused(c.edit, c.message, c.table);
    }

    // What nothing uses goes, with what belongs to it.
    deleteTable(*m_db, kSettings, s("SALON"), s("6"));
    // A user with no open table or journal entry can be deleted; the next line checks the row is
    // gone.
    deleteUser(*m_db, kUsers, s("Emre"));
    EXPECT_EQ(rows(s("Q_userkontrol"), s("username = 'Emre'")), 0);
    // Deleting a product also removes its feature rows, which are keyed by receno.
    const QString ayran = m_db->scalar(s("SELECT KODU FROM Q_ITEMS WHERE ADI = 'Ayran'")).toString();
    deleteProduct(*m_db, kProducts, ayran);
    EXPECT_EQ(rows(s("Q_ITEMS_DETAYX"), s("receno = :k"), {{s("k"), ayran}}), 0);
}

TEST_F(AdminTest, UsersAndTheirCodes)
{
    // A cash desk name is entered before any user, so a user named the same in another case is
    // refused as a clash with the cash desks.
    insertRow(*m_db, s("Q_Kasa"), {{s("KASAADI"), s("Veli")}, {s("ACIKLAMA"), s("Kasa")}});
    // Once a master code is set, it cannot also be a user's code; a later case checks this.
    setSiteMasterCode(*m_db, s("99887766"));
    // Creating a cashier also creates the cash desk row of the same name.
    createUser(*m_db, kUsers, s("Ayşe"), s("1111"), s("Kasiyer"));
    EXPECT_EQ(rows(s("Q_Kasa"), s("KASAADI = 'Ayşe'")), 1); // a cashier gets a desk
    createUser(*m_db, kUsers, s("admin"), s("7777"), s("Admin")); // only "ADMIN" is refused
    struct Case {
        const char *name, *code, *role, *message;
    };
    // In order: empty name, the reserved ADMIN name, empty code, a name already used in another
    // case, a code already used, a name clashing with a cash desk, code 0, 16 characters against a
    // limit of 15, the master code, and a role outside the three allowed ones.
    const Case cases[] = {
        {"", "1", "Garson", "Lütfen Kullanıcı Adını Boş Bırakmayınız"},
        {"ADMIN", "1", "Admin", "Kullanıcı Adı ADMIN OLAMAZ"},
        {"Ali", "", "Garson", "Lütfen Şifreyi Boş Bırakmayınız"},
        {"AYŞE", "2222", "Garson", "İsimli Kullanıcı Zaten Mevcut (Mükerrer Kayıt)"},
        {"Ali", "1111", "Garson", "Kullanıcı Kodu Zaten Mevcut (Mükerrer Kayıt)"},
        {"veli", "3333", "Garson", "Kasa İşlemleri İçin İsim Mükrerrer"},
        {"Ali", "0", "Garson", "Kodu 0 olamaz"},
        {"Ali", "1234567890123456", "Garson", "en fazla 15 karakter"},
        {"Ali", "99887766", "Garson", "kullanıcı kodu olamaz"},
        {"Ali", "3333", "Şef", "Görevi Kasiyer, Garson ya da Admin"},
    };
    // Each refusal must leave Q_userkontrol unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        expectRefused([&] { createUser(*m_db, kUsers, s(c.name), s(c.code), s(c.role)); },
                      c.message, s("Q_userkontrol"));
    }
    // The grid's path: a code changed there stays unique as well.
    createUser(*m_db, kUsers, s("Ali"), s("3333"), s("Garson"));
    // Editing through saveUser checks the code for uniqueness too; 1111 is already held by another
    // user.
    expectRefused([&] { saveUser(*m_db, kUsers, s("Ali"), {{s("pwd"), s("1111")}}); },
                  "Kullanıcı Kodu Zaten Mevcut", s("Q_userkontrol"));
    // Flag fields accept only 1 or 0; a word is refused.
    expectRefused([&] { saveUser(*m_db, kUsers, s("Ali"), {{s("iade"), s("bazen")}}); },
                  "iade için 1 ya da 0", s("Q_userkontrol"));
    // The user is found by a lower-case key; pwd holds the user code, and the next line reads it
    // back by the stored name.
    saveUser(*m_db, kUsers, s("ali"), {{s("pwd"), s("3434")}, {s("htrans"), s("1")}});
    EXPECT_EQ(m_db->scalar(s("SELECT pwd FROM Q_userkontrol WHERE username = 'Ali'")).toString(),
              s("3434"));
    // A row tied to the user through PR_INFO; the delete below must remove it with the user.
    insertRow(*m_db, s("Q_frm"), {{s("PR_ID"), 1}, {s("PR_INFO"), s("Ali")}, {s("YAZ"), true}});
    deleteUser(*m_db, kUsers, s("Ali"));
    EXPECT_EQ(rows(s("Q_frm")), 0);
    deleteUser(*m_db, kUsers, s("Ayşe"));
    EXPECT_EQ(rows(s("Q_Kasa"), s("KASAADI = 'Ayşe'")), 1); // the desk and its journal stay
}

// Who may open each screen, and an operation checks the right again.
TEST_F(AdminTest, RightsAreCheckedWhereTheScreenOpensAndAgainAtEachEdit)
{
    // Before any master code or user exists, an empty code opens nothing.
    EXPECT_THROW(authoriseAdmin(*m_db, AdminScreen::ClientSetup, s("")), UserError);
    setSiteMasterCode(*m_db, s("123456"));
    createUser(*m_db, kUsers, s("Müdür"), s("9090"), s("Admin"));
    // yonetim is the right this test relies on for Settings, and cari, set below for the waiter,
    // is the one it relies on for Products.
    saveUser(*m_db, kUsers, s("Müdür"), {{s("yonetim"), s("1")}});
    createUser(*m_db, kUsers, s("Garson"), s("5555"), s("Garson"));
    saveUser(*m_db, kUsers, s("Garson"), {{s("cari"), s("1")}});

    // Each call looks the code up and returns who was let in: a user by name, or the master code
    // as a master access.
    EXPECT_EQ(authoriseAdmin(*m_db, AdminScreen::Settings, s("9090")).user, s("Müdür"));
    EXPECT_TRUE(authoriseAdmin(*m_db, AdminScreen::ClientSetup, s("123456")).master);
    EXPECT_EQ(authoriseAdmin(*m_db, AdminScreen::Products, s("5555")).user, s("Garson"));
    // Each of these fails: a waiter on Settings, a manager's user code on ClientSetup, and a code
    // that matches no one.
    EXPECT_THROW(authoriseAdmin(*m_db, AdminScreen::Settings, s("5555")), UserError);
    EXPECT_THROW(authoriseAdmin(*m_db, AdminScreen::ClientSetup, s("9090")), UserError);
    EXPECT_THROW(authoriseAdmin(*m_db, AdminScreen::Users, s("1")), UserError);

    // The access is kept and reused across edits, as a screen that is already open would do.
    const AdminAccess manager = authoriseAdmin(*m_db, AdminScreen::Settings, s("9090"));
    saveHall(*m_db, manager, {}, {{s("hall_name"), s("SALON")}});
    // An edit of another screen is not this screen's.
    EXPECT_THROW(saveGroup(*m_db, manager, {}, {{s("Grup"), s("X")}}), UserError);
    // The right taken away while the screen is open: the next edit is refused.
    saveUser(*m_db, kUsers, s("Müdür"), {{s("yonetim"), s("0")}});
    // The stale access is refused, so each operation reads the user's right again instead of
    // trusting the AdminAccess it is given.
    expectRefused([&] { saveHall(*m_db, manager, {}, {{s("hall_name"), s("BAR")}}); },
                  "Yonetim yetkiniz yok", s("Q_Admin"));
}

TEST_F(AdminTest, ProductsPricesFeaturesAndRecipes)
{
    smallRestaurant();
    // On a fresh database the first product gets code 1.
    EXPECT_EQ(m_soup, s("1"));
    // A code typed in elsewhere is passed over by the counter.
    insertRow(*m_db, s("Q_ITEMS"), {{s("KODU"), s("2")}, {s("ADI"), s("Un")}, {s("GRUP"), s("HAMMADDE")},
                                    {s("MALIYET"), 25.0}, {s("KDV"), 10.0}});
    // The group is given in lower case and matches ÇORBALAR. Price1 of -1 is accepted here, unlike
    // Fiyat3 below. Code 2 was inserted directly, so the counter passes over it and returns 3.
    const QString open = saveProduct(*m_db, kProducts, {},
                                     {{s("GRUP"), s("çorbalar")}, {s("ADI"), s("Günün Çorbası")},
                                      {s("SFIYAT"), s("-1")}, {s("sfiyat2"), s("0")}});
    EXPECT_EQ(open, s("3"));
    Query q = m_db->exec(s("SELECT * FROM Q_ITEMS WHERE KODU = '3'"));
    ASSERT_TRUE(q.next());
    // A saved product is marked URUN, and its receno is set to its own code.
    EXPECT_TRUE(q.flag(s("URUN")));
    EXPECT_EQ(q.text(s("receno")), s("3"));
    EXPECT_EQ(q.number(s("SFIYAT")), -1);

    struct Case {
        QString code;
        TypedValues values;
        const char* message;
    };
    // In order: the same name in the same group (MERCİMEK matches Mercimek under Turkish casing),
    // a missing group, no group, a negative third price, a price that is not a number, and an edit
    // of a code that does not exist.
    const Case cases[] = {
        {{}, {{s("GRUP"), s("ÇORBALAR")}, {s("ADI"), s("MERCİMEK")}}, "isimli ürün zaten var"},
        {{}, {{s("GRUP"), s("YOK")}, {s("ADI"), s("Ayran")}}, "isimli grup yok"},
        {{}, {{s("ADI"), s("Ayran")}}, "Grup boş bırakılamaz"},
        {{}, {{s("GRUP"), s("ÇORBALAR")}, {s("ADI"), s("Ayran")}, {s("sfiyat3"), s("-1")}},
         "Fiyat3 eksi olamaz"},
        {m_soup, {{s("SFIYAT"), s("altmış")}}, "Fiyat1 bir sayı olmalı"},
        {s("999"), {{s("SFIYAT"), s("5")}}, "kodlu ürün yok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        expectRefused([&] { saveProduct(*m_db, kProducts, c.code, c.values); }, c.message,
                      s("Q_ITEMS"));
    }
    // A decimal comma is accepted: "65,5" is stored as 65.5.
    saveProduct(*m_db, kProducts, m_soup, {{s("sfiyat2"), s("65,5")}, {s("KDV"), s("10")}});
    EXPECT_EQ(m_db->scalar(s("SELECT sfiyat2 FROM Q_ITEMS WHERE KODU = '1'")).toDouble(), 65.5);

    // Feature names follow the key rule, so "acılı" updates the "Acılı" row instead of adding a
    // second one.
    saveFeature(*m_db, kProducts, m_soup, s("Acılı"), {{s("FIYAT"), s("0")}});
    saveFeature(*m_db, kProducts, m_soup, s("acılı"), {{s("FIYAT"), s("5")}}); // the same one
    EXPECT_EQ(rows(s("Q_ITEMS_DETAYX")), 1);
    expectRefused([&] { saveFeature(*m_db, kProducts, m_soup, s("Limon"), {{s("FIYAT"), s("-5")}}); },
                  "FIYAT eksi olamaz", s("Q_ITEMS_DETAYX"));
    // A shared feature is stored under the group's name in ADI.
    saveSharedFeature(*m_db, kProducts, s("ÇORBALAR"), s("Ekmeksiz"), {});
    EXPECT_EQ(rows(s("Q_ITEMS_ORTAK"), s("ADI = 'ÇORBALAR'")), 1);

    // Recipe line: the ingredient is code 2 (Un, with cost 25) at 0,05 per portion, so Tutar is
    // 0.05 × 25 = 1.25, and StokAdi is copied from the ingredient.
    saveRecipeLine(*m_db, kProducts, m_soup, s("2"), {{s("Miktar"), s("0,05")}});
    q = m_db->exec(s("SELECT * FROM Q_ITEMS_DETAY"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(s("StokAdi")), s("Un"));
    EXPECT_DOUBLE_EQ(q.number(s("Tutar")), 0.05 * 25);
    // A quantity of zero is refused.
    expectRefused([&] { saveRecipeLine(*m_db, kProducts, m_soup, s("2"), {{s("Miktar"), s("0")}}); },
                  "Miktar", s("Q_ITEMS_DETAY"));
    // The ingredient code must name an existing product.
    expectRefused([&] { saveRecipeLine(*m_db, kProducts, m_soup, s("YOK"), {{s("Miktar"), s("1")}}); },
                  "stok kartı yok", s("Q_ITEMS_DETAY"));
    // A product cannot be an ingredient of itself.
    expectRefused([&] { saveRecipeLine(*m_db, kProducts, m_soup, m_soup, {{s("Miktar"), s("1")}}); },
                  "kendi reçetesinde", s("Q_ITEMS_DETAY"));
    // An ingredient a recipe uses is not deleted.
    expectRefused([&] { deleteProduct(*m_db, kProducts, s("2")); }, "reçete satırı", s("Q_ITEMS"));
}

TEST_F(AdminTest, PrinterRoutesMenuPaymentsAndTerminals)
{
    smallRestaurant();
    // The department is given in lower case here and in upper case next; both name the same route,
    // so the second save updates it.
    saveRoute(*m_db, kSettings, s("SALON"), s("mutfak"), {{s("PRNT_PATH"), s("tcp://10.0.0.7:9100")}});
    saveRoute(*m_db, kSettings, s("SALON"), s("MUTFAK"), {{s("PRNT_PATH"), s("printers/mutfak.prn")}});
    EXPECT_EQ(rows(s("Q_Admin_Details")), 1); // one row per hall and department
    const std::pair<QString, const char*> bad[] = {
        {s("tcp://10.0.0.7"), "Printer Path bir yol ya da tcp://"},
        {s("tcp://10.0.0.7:99999"), "Printer Path bir yol"},
        {s("smb://srv/mutfak"), "Printer Path bir yol"},
        {QString(51, u'p'), "Printer Path en fazla 50 karakter"},
    };
    // Each bad output goes to the existing SALON/MUTFAK route and must leave Q_Admin_Details
    // unchanged.
    for (const auto& [output, message] : bad)
        expectRefused([&] { saveRoute(*m_db, kSettings, s("SALON"), s("MUTFAK"),
                                      {{s("PRNT_PATH"), output}}); },
                      message, s("Q_Admin_Details"));
    // BAR was never made a department in this test, so the route is refused.
    expectRefused([&] { saveRoute(*m_db, kSettings, s("SALON"), s("BAR"), {}); },
                  "isimli departman yok", s("Q_Admin_Details"));
    // A menu row needs an existing group; TATLILAR does not exist here.
    expectRefused([&] { saveMenu(*m_db, kSettings, s("SALON"), s("TATLILAR"),
                                 {{s("DEPARTMENT"), s("MUTFAK")}}); },
                  "isimli grup yok", s("Q_Admin_Second"));

    savePayment(*m_db, kSettings, {}, {{s("odemetipi"), s("NAKIT")}, {s("POS"), s("1")}});
    savePayment(*m_db, kSettings, {}, {{s("odemetipi"), s("KREDİ KARTI")}, {s("POS"), s("evet")}});
    // A new payment type gets the next SIRA, here 2, since it is the second row.
    EXPECT_EQ(m_db->scalar(s("SELECT SIRA FROM Q_odemetipi WHERE odemetipi = 'KREDİ KARTI'")).toInt(), 2);
    // "nakit" is "NAKİT" in Turkish; the key rule ignores blanks and case.
    expectRefused([&] { savePayment(*m_db, kSettings, {}, {{s("odemetipi"), s(" Nakıt ")}}); },
                  "zaten var", s("Q_odemetipi"));
    // SIRA must be numeric.
    expectRefused([&] { savePayment(*m_db, kSettings, s("NAKIT"), {{s("SIRA"), s("bir")}}); },
                  "Sıra bir sayı olmalı", s("Q_odemetipi"));

    // A terminal row is created on its first save under its name.
    saveTerminal(*m_db, kClient, s("KASA-1"), {{s("dpos"), s("SALON")}, {s("mixedmod"), s("1")}});
    Query q = m_db->exec(s("SELECT * FROM q_admin_c"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.number(s("kolon")), 6); // a new terminal can lay its map out
    EXPECT_TRUE(q.flag(s("mixedmod")));
    // In order: a start hall that does not exist, a column count with a decimal, a font size
    // outside 1 to 20, an unsupported output scheme, and a negative warning time.
    const std::pair<TypedValues, const char*> badTerminal[] = {
        {{{s("dpos"), s("TERAS")}}, "isimli salon yok"},
        {{{s("kolon"), s("2,5")}}, "Kolon tam sayı olmalı"},
        {{{s("urunfont"), s("0")}}, "Ürün Sıra 1 ile 20"},
        {{{s("abiyer"), s("lpt://1")}}, "Abiyer bir yol"},
        {{{s("sorusure"), s("-200")}}, "Uyarı Süresi eksi olamaz"},
    };
    // Each case edits the existing terminal, and q_admin_c must stay as it was.
    for (const auto& [values, message] : badTerminal)
        expectRefused([&] { saveTerminal(*m_db, kClient, s("KASA-1"), values); }, message,
                      s("q_admin_c"));
}

TEST_F(AdminTest, ExpensePlacesAndTimedGames)
{
    // An expense place is a single name; the second save below, with case and blanks changed, is a
    // duplicate.
    saveExpensePlace(*m_db, kSettings, {}, s("Market"));
    expectRefused([&] { saveExpensePlace(*m_db, kSettings, {}, s(" MARKET ")); }, "zaten var",
                  s("Q_masraflar"));
    // Renames the place it finds by a lower-case key.
    saveExpensePlace(*m_db, kSettings, s("market"), s("Manav"));
    EXPECT_EQ(rows(s("Q_masraflar"), s("MASRAFYERI = 'Manav'")), 1);

    // A game with its base time and price, plus an extra price per step of herbirsure minutes.
    saveTimedGame(*m_db, kSettings, {},
                  {{s("oyun"), s("Bilardo")}, {s("sure"), s("60")}, {s("fiyat"), s("200")},
                   {s("ekfiyat"), s("50")}, {s("herbirsure"), s("15")}});
    // A game without a step cannot be charged at the check: refused here already.
    expectRefused([&] { saveTimedGame(*m_db, kSettings, s("bilardo"), {{s("herbirsure"), s("0")}}); },
                  "Herbirsure 1 ile 1440", s("Q_oyun"));
    // A new game without sure is refused even though it has a price.
    expectRefused([&] { saveTimedGame(*m_db, kSettings, {}, {{s("oyun"), s("Langırt")}, {s("fiyat"), s("10")}}); },
                  "Sure boş bırakılamaz", s("Q_oyun"));
    expectRefused([&] { saveTimedGame(*m_db, kSettings, s("Bilardo"), {{s("fiyat"), s("-1")}}); },
                  "Fiyat eksi olamaz", s("Q_oyun"));
    // Deleted by "BİLARDO" with a dotted capital İ, which matches "Bilardo" under Turkish casing.
    deleteTimedGame(*m_db, kSettings, s("BİLARDO"));
    EXPECT_EQ(rows(s("Q_oyun")), 0);
}

// Two terminals adding products at the same moment get different codes.
// Rates, scale codes, service staff, required items, favourites and pictures: each page's
// checks as a table of refusals that leave the table alone, then what is stored.
TEST_F(AdminTest, RatesScaleCodesStaffRequiredItemsAndPictures)
{
    smallRestaurant();
    // The rate accepts both a decimal comma and a decimal point, and returns its key, which the
    // later edits and the delete use.
    const QString rate = saveRate(*m_db, kSettings, {},
                                  {{s("kurdate"), s("13.12.2026")}, {s("kisa"), s("USD")},
                                   {s("tlal"), s("34,1")}, {s("tlsat"), s("34.5")}});
    saveServiceStaff(*m_db, kUsers, {}, s("Kurye Ahmet"));
    // A required item is named by product; the lower-case name finds Mercimek, and the returned
    // key is used to delete it at the end.
    const QString required = saveRequiredItem(*m_db, kProducts, {}, {{s("ADI"), s("mercimek")}});
    // A 4×4 PNG built in memory, so setPicture gets real image bytes; the inner scope ends the
    // buffer before png is used.
    QByteArray png;
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    struct Case {
        std::function<void()> edit;
        const char* message;
        QString table;
    };
    // Rate cases: a day that does not exist in that month, the same day and currency given in
    // another date format and case, a missing selling price, a negative buying price on the
    // existing rate, a currency code that is too long, a key that does not exist, and a Products
    // access.
    const Case cases[] = {
        {[&] { saveRate(*m_db, kSettings, {}, {{s("kurdate"), s("31.02.2026")}, {s("kisa"), s("EUR")}, {s("tlsat"), s("36")}}); },
         "Tarih gün.ay.yıl", s("kur")},
        {[&] { saveRate(*m_db, kSettings, {}, {{s("kurdate"), s("2026-12-13")}, {s("kisa"), s("usd ")}, {s("tlsat"), s("35")}}); },
         "usd kuru zaten girilmiş", s("kur")},
        {[&] { saveRate(*m_db, kSettings, {}, {{s("kurdate"), s("14.12.2026")}, {s("kisa"), s("EUR")}}); },
         "Satış Fiyatı sıfırdan büyük", s("kur")},
        {[&] { saveRate(*m_db, kSettings, rate, {{s("tlal"), s("-1")}}); }, "Alış Fiyatı eksi olamaz",
         s("kur")},
        {[&] { saveRate(*m_db, kSettings, {}, {{s("kurdate"), s("14.12.2026")}, {s("kisa"), s("STERLINLER1")}, {s("tlsat"), s("40")}}); },
         "Döviz Adı", s("kur")},
        {[&] { saveRate(*m_db, kSettings, s("999"), {{s("tlsat"), s("40")}}); }, "numaralı kur yok",
         s("kur")},
        {[&] { saveRate(*m_db, kProducts, rate, {{s("tlsat"), s("40")}}); }, "", s("kur")},
        {[&] { saveScaleCode(*m_db, kSettings, {}, {{s("Baslama"), s("3")}, {s("stokkodu"), s("5")}, {s("kilo"), s("2")}, {s("gram"), s("3")}, {s("barkodsayisi"), s("11")}}); },
         "barkodsayisi (11) basamağa sığmıyor", s("Q_Terazi_par")},
        {[&] { saveScaleCode(*m_db, kSettings, {}, {{s("Baslama"), s("1")}, {s("kilo"), s("2")}}); },
         "Stokkodu ile Kg ya da Gram", s("Q_Terazi_par")},
        {[&] { saveScaleCode(*m_db, kSettings, {}, {{s("stokkodu"), s("5,5")}}); }, "tam sayı olmalı",
         s("Q_Terazi_par")},
        {[&] { saveServiceStaff(*m_db, kUsers, {}, s("KURYE  AHMET")); }, "zaten var",
         s("Q_U_Arac")},
        {[&] { saveServiceStaff(*m_db, kUsers, {}, s(" ")); }, "Personel boş", s("Q_U_Arac")},
        {[&] { saveServiceStaff(*m_db, kSettings, {}, s("Mehmet")); }, "", s("Q_U_Arac")},
        {[&] { saveRequiredItem(*m_db, kProducts, {}, {{s("ADI"), s("Mercimek")}}); },
         "zaten zorunlu ürün", s("Q_Items_D_Urun")},
        {[&] { saveRequiredItem(*m_db, kProducts, {}, {{s("ADI"), s("Yayla")}}); },
         "\"Yayla\" isimli ürün yok", s("Q_Items_D_Urun")},
        {[&] { saveRequiredItem(*m_db, kProducts, {}, {{s("ADI"), s("Mercimek")}, {s("KODU"), s("1")}}); },
         "Kodu ürünün kodudur", s("Q_Items_D_Urun")},
        {[&] { deleteProduct(*m_db, kProducts, m_soup); }, "1 zorunlu ürün satırı", s("Q_ITEMS")},
        {[&] { saveListing(*m_db, kSettings, m_soup, {{s("ADI"), s("Başka")}}); },
         "Ürün Adı burada değiştirilemez", s("Q_ITEMS")},
        {[&] { saveListing(*m_db, kSettings, m_soup, {{s("ENHIT"), s("belki")}}); },
         "Gözüksün için 1 ya da 0", s("Q_ITEMS")},
        {[&] { setPicture(*m_db, kProducts, Definition::Product, m_soup, "not a picture"); },
         "okunabilen bir resim değil", s("Q_ITEMS")},
        {[&] { setPicture(*m_db, kProducts, Definition::Product, m_soup, QByteArray(kPictureLimit + 1, 'x')); },
         "en çok 1024 KB", s("Q_ITEMS")},
        {[&] { setPicture(*m_db, kProducts, Definition::Group, s("YOK"), png); },
         "isimli grup yok", s("Q_Grups")},
    };
    // Each refusal must leave its own table unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        expectRefused(c.edit, c.message, c.table);
    }

    // The rate is read by its day and code, as the check reads it.
    EXPECT_EQ(findRate(*m_db, QDate(2026, 12, 13), s("usd")), rate);
    // An edit by the stored key; the comma decimal is stored as 34.75.
    saveRate(*m_db, kSettings, rate, {{s("tlsat"), s("34,75")}});
    EXPECT_DOUBLE_EQ(m_db->scalar(s("SELECT tlsat FROM kur")).toDouble(), 34.75);
    // The same layout that failed at 11 digits fits in 13.
    const QString scale = saveScaleCode(*m_db, kSettings, {},
                                        {{s("Baslama"), s("3")}, {s("stokkodu"), s("5")},
                                         {s("kilo"), s("2")}, {s("gram"), s("3")},
                                         {s("barkodsayisi"), s("13")}});
    // Widening gram to 5 on the stored layout pushes it past 13 digits, so the same check runs on
    // an edit.
    expectRefused([&] { saveScaleCode(*m_db, kSettings, scale, {{s("gram"), s("5")}}); },
                  "basamağa sığmıyor", s("Q_Terazi_par"));
    // The staff row is found by a lower-case key, and ARACNO is replaced.
    saveServiceStaff(*m_db, kUsers, s("kurye ahmet"), s("Kurye Mehmet"));
    EXPECT_EQ(m_db->scalar(s("SELECT ARACNO FROM Q_U_Arac")).toString(), s("Kurye Mehmet"));
    // The required item took the product's code, name and group.
    EXPECT_EQ(m_db->scalar(s("SELECT KODU FROM Q_Items_D_Urun")).toString(), m_soup);
    EXPECT_EQ(m_db->scalar(s("SELECT ADI FROM Q_Items_D_Urun")).toString(), s("Mercimek"));
    // The listing page may set ENHIT and SIRA.
    saveListing(*m_db, kSettings, m_soup, {{s("ENHIT"), s("1")}, {s("SIRA"), s("4")}});
    EXPECT_TRUE(bitValue(m_db->scalar(s("SELECT ENHIT FROM Q_ITEMS WHERE KODU = :k"), {{s("k"), m_soup}})));
    // The picture is read back byte for byte, and saving empty bytes clears it.
    setPicture(*m_db, kProducts, Definition::Product, m_soup, png);
    EXPECT_EQ(readPicture(*m_db, Definition::Product, m_soup), png);
    setPicture(*m_db, kProducts, Definition::Product, m_soup, {});
    EXPECT_TRUE(readPicture(*m_db, Definition::Product, m_soup).isEmpty());

    // Each delete uses the key its save returned, or the key rule for staff, and leaves all four
    // tables empty.
    deleteRequiredItem(*m_db, kProducts, required);
    deleteRate(*m_db, kSettings, rate);
    deleteScaleCode(*m_db, kSettings, scale);
    deleteServiceStaff(*m_db, kUsers, s("KURYE MEHMET"));
    for (const char* t : {"Q_Items_D_Urun", "kur", "Q_Terazi_par", "Q_U_Arac"})
        EXPECT_EQ(rows(s(t)), 0) << t;
}

// "Döviz Tanımları": codes unique under the key rule, names that fit, and a currency that
// rates or the cash desk's journals carry is neither deleted nor given another code.
TEST_F(AdminTest, CurrenciesAndWhatUsesThem)
{
    // Saving a new currency returns its code.
    EXPECT_EQ(saveCurrency(*m_db, kSettings, {}, {{s("kisa"), s("USD")}, {s("ad"), s("Dolar")}}),
              s("USD"));
    saveCurrency(*m_db, kSettings, {}, {{s("kisa"), s("EUR")}, {s("ad"), s("Euro")}});
    saveCurrency(*m_db, kSettings, {}, {{s("kisa"), s("GBP")}, {s("ad"), s("Sterlin")}});
    saveCurrency(*m_db, kSettings, {}, {{s("kisa"), s("CHF")}});
    // From here USD is used by a rate, EUR by a currency exchange row and GBP by a cash desk line;
    // CHF is used by nothing.
    saveRate(*m_db, kSettings, {},
             {{s("kurdate"), s("13.12.2026")}, {s("kisa"), s("USD")}, {s("tlsat"), s("34.5")}});
    insertRow(*m_db, s("exchanget"), {{s("kisa"), s("EUR")}, {s("kisacevir"), s("TL")},
                                      {s("kur"), 36.0}, {s("miktar"), 10.0}, {s("toplam"), 360.0}});
    // The cash desk line holds the currency code in its Q_odemetipi column.
    insertRow(*m_db, s("Q_kasa_detay"), {{s("Q_odemetipi"), s("GBP")}, {s("Alacak"), 5.0}});
    struct Case {
        std::function<void()> edit;
        const char* message; // empty: accepted
    };
    // Every case goes through expectRefused. The last one, with an empty message, checks only that
    // a Products access is refused; the CHF code change and delete succeed later under the
    // Settings access.
    const Case cases[] = {
        {[&] { saveCurrency(*m_db, kSettings, {}, {{s("kisa"), s("usd ")}}); },
         "\"USD\" dövizi zaten var"},
        {[&] { saveCurrency(*m_db, kSettings, {}, {{s("kisa"), s(" ")}}); },
         "Döviz Kodu boş bırakılamaz"},
        {[&] { saveCurrency(*m_db, kSettings, {}, {{s("kisa"), s("DOLARLAR123")}}); },
         "Döviz Kodu"},
        {[&] { saveCurrency(*m_db, kSettings, {}, {{s("kisa"), s("JPY")}, {s("ad"), s("Yen\x07")}}); },
         "kontrol karakteri"},
        {[&] { saveCurrency(*m_db, kSettings, s("CHF"), {{s("kisa"), s("eur")}}); },
         "\"EUR\" dövizi zaten var"},
        {[&] { saveCurrency(*m_db, kSettings, s("TRY"), {{s("ad"), s("Lira")}}); },
         "\"TRY\" dövizi yok"},
        {[&] { saveCurrency(*m_db, kSettings, s("USD"), {{s("kisa"), s("USX")}}); },
         "\"USD\" döviz kodu değiştirilemez; kullanan: 1 kur"},
        {[&] { deleteCurrency(*m_db, kSettings, s("usd")); }, "\"USD\" dövizi silinemez; kullanan: 1 kur"},
        {[&] { deleteCurrency(*m_db, kSettings, s("EUR")); }, "1 döviz bozdurma"},
        {[&] { deleteCurrency(*m_db, kSettings, s("GBP")); }, "1 kasa hareketi"},
        {[&] { deleteCurrency(*m_db, kSettings, s("TRY")); }, "\"TRY\" dövizi yok"},
        {[&] { deleteCurrency(*m_db, kProducts, s("CHF")); }, ""},
    };
    // Each case must leave kurtanim unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        expectRefused(c.edit, c.message, s("kurtanim"));
    }
    // What is allowed: a used currency's name, an unused one's code, deleting an unused one.
    saveCurrency(*m_db, kSettings, s("usd"), {{s("ad"), s("Amerikan Doları")}});
    // A used currency's name may change; only its code is locked.
    EXPECT_EQ(m_db->scalar(s("SELECT ad FROM kurtanim WHERE kisa = 'USD'")).toString(),
              s("Amerikan Doları"));
    // CHF is used by nothing, so its code can change; the new code is returned.
    EXPECT_EQ(saveCurrency(*m_db, kSettings, s("CHF"), {{s("kisa"), s("JPY")}}), s("JPY"));
    // findCurrency matches by the key rule and returns the stored code; the old code no longer
    // finds anything.
    EXPECT_EQ(findCurrency(*m_db, s("jpy")), s("JPY"));
    EXPECT_TRUE(findCurrency(*m_db, s("CHF")).isEmpty());
    deleteCurrency(*m_db, kSettings, s("JPY"));
    // Four currencies were created, CHF became JPY and JPY was deleted, leaving 3.
    EXPECT_EQ(rows(s("kurtanim")), 3);
}

TEST_F(AdminTest, TwoTerminalsAddingProductsGetDistinctCodes)
{
    // Skipped on SQLite, so the race runs only on the PostgreSQL backend.
    if (testBackend() == Backend::SQLite)
        GTEST_SKIP() << "the terminals of a shared site use PostgreSQL";
    // Products need an existing group, so it is created before the workers start.
    saveGroup(*m_db, kProducts, {}, {{s("Grup"), s("GRUP")}});
    constexpr int kEach = 25;
    QProcess a;
    QProcess b;
    // Both worker processes are started before either is waited on, so their saves into the same
    // site database overlap. Each is given a label, a count and the site directory.
    a.start(s(OSTRIMA_PRODUCT_WORKER), {s("A"), QString::number(kEach), m_database->siteDir()});
    b.start(s(OSTRIMA_PRODUCT_WORKER), {s("B"), QString::number(kEach), m_database->siteDir()});
    QSet<QString> codes;
    for (QProcess* p : {&a, &b}) {
        // Each process gets up to 120 seconds; a worker that fails reports on stderr, which is
        // printed with the failure.
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        // Each non-empty line of a worker's output is taken as one product code; the set drops
        // repeats, so duplicate codes show up as a smaller size.
        for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
            if (!line.isEmpty())
                codes.insert(QString::fromUtf8(line));
        }
    }
    // 2 × 25 = 50 codes must be distinct in the output, in the row count, and in the table itself.
    EXPECT_EQ(codes.size(), 2 * kEach);
    EXPECT_EQ(rows(s("Q_ITEMS")), 2 * kEach);
    EXPECT_EQ(m_db->scalar(s("SELECT COUNT(DISTINCT KODU) FROM Q_ITEMS")).toInt(), 2 * kEach);
}

} // namespace
