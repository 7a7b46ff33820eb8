#pragma once

#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>

namespace ostrima {

class Db;
struct AdminTable;

// One row of a definition list as the screens show and edit it: its key (the names that
// find it again) and every editable value as text, as a person would type it (switches "1"
// or "0", numbers with a point).
struct AdminRow {
    QStringList key;
    QHash<QString, QString> values; // by column, spelled as AdminTable spells it
};

// The lists of the definition screens, ordered as the screens show them.
enum class AdminList {
    Halls,       // Q_Admin by hall
    Tables,      // permanent tables without an amount due, by hall and table
    Routes,      // Q_Admin_Details by hall and department
    Menu,        // Q_Admin_Second by hall and position
    Payments,    // Q_odemetipi by position
    Departments, // Q_Department
    Users,       // Q_userkontrol by name
    Groups,      // Q_Grups (not stock groups)
    Products,    // Q_ITEMS with URUN 1, by group and name
    Terminals,   // q_admin_c by client number
    Expenses,    // Q_masraflar
    TimedGames,  // Q_oyun
    Rates,       // kur by day (newest first) and currency, keyed by auto_no
    ScaleCodes,  // Q_Terazi_par by T_ID (the first row is the one read)
    Staff,       // Q_U_Arac by name
    RequiredItems, // Q_Items_D_Urun by group and name, keyed by MD_ID
    Listing,     // Q_ITEMS with URUN 1 by SIRA and name: "Hit Ürünler" and the menu's products
    Currencies,  // kurtanim by code
};

std::vector<AdminRow> readAdminList(Db& db, AdminList list);

// What a drop-down of the definition screens offers.
enum class AdminChoice {
    Halls,       // hall names
    Groups,      // groups that are not stock groups
    Departments, // production departments
    Categories,  // Q_CATEGORY and the categories the groups use
    Payments,    // payment type names
    Products,    // product names (URUN 1)
    Ingredients, // every item, menu or stock, as "CODE · NAME" (ingredientCode() reads it back)
};
QStringList adminChoices(Db& db, AdminChoice choice);

// An item of a drop-down that shows more than the value it stores.
struct AdminChoiceItem {
    QString value; // what is stored, as typed
    QString label; // what the list shows
};
// "Yazıcı Seç": the check printer models the system prints for, "0 · Yok" first.
std::vector<AdminChoiceItem> printerModelChoices();
// "Döviz Adı" of "Kur Girisi": the currencies of `kurtanim` by their code, "USD · name".
std::vector<AdminChoiceItem> currencyChoices(Db& db);
// The code of an ingredient picked as "CODE · NAME" (a typed code as it is).
QString ingredientCode(const QString& picked);

// The rows that belong to one product or group, keyed by their own text or ingredient code.
std::vector<AdminRow> readProductFeatures(Db& db, const QString& productCode); // DETAY
std::vector<AdminRow> readSharedFeatures(Db& db, const QString& group);        // OZELLIK
std::vector<AdminRow> readRecipe(Db& db, const QString& productCode);          // StokKodu

} // namespace ostrima
