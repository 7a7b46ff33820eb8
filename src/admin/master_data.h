#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include "admin/admin_access.h"
#include "admin/admin_fields.h"

namespace ostrima {

class Db;

// The edits of the definition screens, shared by the screens, the scripted terminal and the
// import. Each is one transaction; each checks the right of whoever opened the screen again,
// every typed value (admin_fields.h) and the rules below, and a refused edit changes nothing
// and says why in the system's words (UserError). Names and codes compare as keys do
// (Turkish letters, case and blanks ignored).

// --- "Ayarlar" ---------------------------------------------------------------------------

// What a "set" of the script asks before it saves: is the definition already on the site
// (compared as keys compare)? A table is named by its hall and its code.
enum class Definition { Hall, Table, Payment, Game, User, Group, Product };
bool definitionExists(Db& db, Definition kind, const QString& name, const QString& hall = {});

// A hall's settings row (`Q_Admin`): `hall` empty adds one (named by `hall_name`), else
// changes the hall of that name. A new name must not be another hall's. Renaming a hall
// carries its tables, menu, printer routing and the terminals starting in it along, and is
// refused while a check is open in it. Returns the hall's name.
QString saveHall(Db& db, const AdminAccess& access, const QString& hall,
                 const TypedValues& values);
// Refused while open checks, held lines or closed checks of the register use the hall, or a
// terminal starts in it; the hall's free tables, menu and printer routing go with it.
void deleteHall(Db& db, const AdminAccess& access, const QString& hall);

struct TableGeneration {
    QStringList added;   // codes created, in order
    QStringList skipped; // codes the hall already had (key rule), left alone
};
// The table generator ("Masa Sayısı", "Masa Ekle"): tables X1 … XN at positions 1 … N. A
// code the hall already has is skipped and named; `count` is a whole number from 1 to 99.
TableGeneration addTables(Db& db, const AdminAccess& access, const QString& hall,
                          const QString& count);
// A permanent table (`Masa`, `masaadi`, `sira`, `RNK`): `table` empty adds one. Codes hold at
// most five characters and are unique in the hall.
QString saveTable(Db& db, const AdminAccess& access, const QString& hall, const QString& table,
                  const TypedValues& values);
// Refused while the table's check is open (a waiter, lines, queued tickets, an amount due).
void deleteTable(Db& db, const AdminAccess& access, const QString& hall, const QString& table);

// Production departments (`Q_Department`).
void saveDepartment(Db& db, const AdminAccess& access, const QString& department,
                    const QString& name);
// Refused while the menu or the printer routing of a hall, or unsent lines, use it.
void deleteDepartment(Db& db, const AdminAccess& access, const QString& department);

// "Menu Tanımları": which group a hall sells, its department and position (`Q_Admin_Second`,
// one row per hall and group; `DEPARTMENT`, `articel_id`). The hall, group and department
// must exist.
void saveMenu(Db& db, const AdminAccess& access, const QString& hall, const QString& group,
              const TypedValues& values);
void deleteMenu(Db& db, const AdminAccess& access, const QString& hall, const QString& group);

// Kitchen printer routing (`Q_Admin_Details`, one row per hall and department): `PRNT_PATH`
// is a path or tcp://host:port, `BASLIK` a title.
void saveRoute(Db& db, const AdminAccess& access, const QString& hall,
               const QString& department, const TypedValues& values);
void deleteRoute(Db& db, const AdminAccess& access, const QString& hall,
                 const QString& department);

// Payment types (`Q_odemetipi`): `name` empty adds one (named by `odemetipi`).
QString savePayment(Db& db, const AdminAccess& access, const QString& name,
                    const TypedValues& values);
// Refused while a payment being taken or the cash journal or the check register use it.
void deletePayment(Db& db, const AdminAccess& access, const QString& name);

// Expense places (`Q_masraflar`): `place` empty adds one; unique under the key rule.
QString saveExpensePlace(Db& db, const AdminAccess& access, const QString& place,
                         const QString& name);
void deleteExpensePlace(Db& db, const AdminAccess& access, const QString& place);

// Timed games (`Q_oyun`, by the product name `oyun`): `game` empty adds one. `sure` and
// `herbirsure` are at least one minute, the fees not negative.
QString saveTimedGame(Db& db, const AdminAccess& access, const QString& game,
                      const TypedValues& values);
void deleteTimedGame(Db& db, const AdminAccess& access, const QString& game);

// --- "Kullanıcı Tanımlama" ----------------------------------------------------------------

// A new user ("&Kaydet"): name not empty and not "ADMIN", code not empty, no user of that
// name or code, no cash desk of that name; role "Kasiyer", "Garson" or "Admin". A cashier
// gets a cash desk of the same name. `rights` (the right columns of userFields()) are set in
// the same operation; left out, they keep the table's defaults (off).
void createUser(Db& db, const AdminAccess& access, const QString& name, const QString& code,
                const QString& role, const TypedValues& rights = {});
// A user's code, role and rights (columns of userFields() but the name). The code stays
// unique.
void saveUser(Db& db, const AdminAccess& access, const QString& name, const TypedValues& values);
// Refused while the user is the waiter of an open check or named in the check register; the
// user's screen permissions (`Q_frm`) go with the user, the cash desk stays.
void deleteUser(Db& db, const AdminAccess& access, const QString& name);

// --- "Ürün - Grup Listesi" ----------------------------------------------------------------

// Groups (`Q_Grups`): `group` empty adds one (named by `Grup`). Renaming carries the
// group's products, menu rows and shared features along.
QString saveGroup(Db& db, const AdminAccess& access, const QString& group,
                  const TypedValues& values);
// Refused while the group has products.
void deleteGroup(Db& db, const AdminAccess& access, const QString& group);

// A product's code by its group and name, as order entry finds it; empty when none.
QString findProduct(Db& db, const QString& group, const QString& name);
// Products (`Q_ITEMS`, `URUN` 1): `code` empty adds one, its code the next number of the
// product counter (never a code already used). `GRUP` must name a group; a name is unique in
// its group; `SFIYAT` may be -1 (asked at the sale), other prices not negative. Returns the
// product's code.
QString saveProduct(Db& db, const AdminAccess& access, const QString& code,
                    const TypedValues& values);
// Refused while open checks or queued tickets hold the product or another product's recipe
// uses it; its features and recipe go with it.
void deleteProduct(Db& db, const AdminAccess& access, const QString& code);

// A product's feature (`Q_ITEMS_DETAYX`, by product code and `DETAY`); added when new.
void saveFeature(Db& db, const AdminAccess& access, const QString& code, const QString& feature,
                 const TypedValues& values);
void deleteFeature(Db& db, const AdminAccess& access, const QString& code,
                   const QString& feature);
// A group's shared feature (`Q_ITEMS_ORTAK`, by group and `OZELLIK`).
void saveSharedFeature(Db& db, const AdminAccess& access, const QString& group,
                       const QString& feature, const TypedValues& values);
void deleteSharedFeature(Db& db, const AdminAccess& access, const QString& group,
                         const QString& feature);
// A recipe line (`Q_ITEMS_DETAY`, by product code and ingredient code): the ingredient is an
// item of the menu or stock, the quantity above 0; the ingredient's name, cost and VAT are
// copied from it.
void saveRecipeLine(Db& db, const AdminAccess& access, const QString& code,
                    const QString& ingredient, const TypedValues& values);
void deleteRecipeLine(Db& db, const AdminAccess& access, const QString& code,
                      const QString& ingredient);

// --- "Client Setup" -----------------------------------------------------------------------

// A terminal's settings row (`q_admin_c`, by client number), added when new. `dpos` must
// name a hall; `kolon`, `grupfont` and `urunfont` are whole numbers.
void saveTerminal(Db& db, const AdminAccess& access, const QString& clientId,
                  const TypedValues& values);
void deleteTerminal(Db& db, const AdminAccess& access, const QString& clientId);

// --- The later pages ----------------------------------------------------------------------

// "Hit Ürünler" and the menu's product level on "Ayarlar": a product's favourite switch
// (`ENHIT`) and position (`SIRA`); nothing else of the product is changed here.
void saveListing(Db& db, const AdminAccess& access, const QString& code, const TypedValues& values);

// "Kur Girisi": a currency's rates for a day (`kur`, by its row number `auto_no`; `id` empty
// adds one). The selling rate is above 0, rates are not negative, one rate per currency and
// day. Returns the row number.
QString saveRate(Db& db, const AdminAccess& access, const QString& id, const TypedValues& values);
void deleteRate(Db& db, const AdminAccess& access, const QString& id);
// The row number of a currency's rate of a day; empty when there is none.
QString findRate(Db& db, const QDate& day, const QString& currency);

// "Döviz Tanımları": the currencies (`kurtanim`, by their code `kisa`): `currency` empty adds
// one. A code is unique under the key rule; the code of a currency that rates or the cash
// desk's journals use is not changed (they carry it). Returns the code.
QString saveCurrency(Db& db, const AdminAccess& access, const QString& currency,
                     const TypedValues& values);
// Refused while rates (`kur`), currency exchanges (`exchanget`) or the cash journal use it.
void deleteCurrency(Db& db, const AdminAccess& access, const QString& currency);
// A currency's code as it is defined, found by the key rule; empty when there is none.
QString findCurrency(Db& db, const QString& currency);

// "Terazi Ayarları": the layout of weighed-item barcodes (`Q_Terazi_par`, by `T_ID`; the
// first row is the one read). A product number and a weight are needed, and they fit the
// code's length. Returns the row number.
QString saveScaleCode(Db& db, const AdminAccess& access, const QString& id,
                      const TypedValues& values);
void deleteScaleCode(Db& db, const AdminAccess& access, const QString& id);

// "Servis Personeli" (`Q_U_Arac`): `person` empty adds one; names unique under the key rule.
QString saveServiceStaff(Db& db, const AdminAccess& access, const QString& person,
                         const QString& name);
void deleteServiceStaff(Db& db, const AdminAccess& access, const QString& person);

// Required items (`Q_Items_D_Urun`, by `MD_ID`; `id` empty adds one): named by `ADI` and,
// where names repeat, `GRUP`; the row takes the product's code, name and group. A product
// that is not there is refused, and a product is listed once.
QString saveRequiredItem(Db& db, const AdminAccess& access, const QString& id,
                         const TypedValues& values);
void deleteRequiredItem(Db& db, const AdminAccess& access, const QString& id);

// A group's or product's picture (`resim`; `key` the group's name or the product's code),
// stored at once: a PNG, JPEG or BMP of at most kPictureLimit bytes; empty removes it.
inline constexpr qsizetype kPictureLimit = 1024 * 1024;
void setPicture(Db& db, const AdminAccess& access, Definition kind, const QString& key,
                const QByteArray& picture);
QByteArray readPicture(Db& db, Definition kind, const QString& key);

} // namespace ostrima
