#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QDate>
#include <QString>
#include <QVariant>

#include "data/row_writer.h"

namespace ostrima {

// How a typed value of a definition screen is read and what it may hold.
enum class FieldKind {
    Text,      // any text that fits its column (empty allowed)
    Name,      // a text that must not be empty (names and codes)
    Number,    // a number between min and max
    Whole,     // a whole number between min and max
    OpenPrice, // a price: not negative, or exactly -1 (the price is asked at the sale)
    Switch,    // 1/0, evet/hayır, true/false
    Output,    // a printer output: a device or file path, or tcp://host:port; empty allowed
    Colour,    // a colour as its decimal number, 0 the default colour
    Date,      // a day: 13.12.2026 or 2026-12-13
};

// One editable column: its name in the table, the caption the screens show it under (which
// messages name), how it is read.
struct AdminField {
    QString column;
    QString caption;
    FieldKind kind = FieldKind::Text;
    double min = 0;
    double max = 1e12;
};

// Column = typed text, in the order given.
using TypedValues = std::vector<std::pair<QString, QString>>;

// The editable columns of one table.
struct AdminTable {
    QString table;
    std::vector<AdminField> fields;
    const AdminField* field(const QString& column) const; // case-blind; null when not editable
};

// The definitions the administration screens edit.
const AdminTable& hallFields();       // Q_Admin
const AdminTable& groupFields();      // Q_Grups
const AdminTable& productFields();    // Q_ITEMS
const AdminTable& paymentFields();    // Q_odemetipi
const AdminTable& userFields();       // Q_userkontrol
const AdminTable& terminalFields();   // q_admin_c
const AdminTable& routeFields();      // Q_Admin_Details
const AdminTable& menuFields();       // Q_Admin_Second
const AdminTable& featureFields();    // Q_ITEMS_DETAYX
const AdminTable& sharedFeatureFields(); // Q_ITEMS_ORTAK
const AdminTable& recipeFields();     // Q_ITEMS_DETAY
const AdminTable& tableFields();      // Q_master_table (the permanent table's own columns)
const AdminTable& expenseFields();    // Q_masraflar
const AdminTable& timedGameFields();  // Q_oyun
const AdminTable& rateFields();       // kur
const AdminTable& currencyFields();   // kurtanim
const AdminTable& scaleFields();      // Q_Terazi_par
const AdminTable& staffFields();      // Q_U_Arac
const AdminTable& requiredItemFields(); // Q_Items_D_Urun
const AdminTable& listingFields();    // Q_ITEMS as "Hit Ürünler" and the menu's product level show it

// Reads every typed value as its field says: throws UserError naming the field (in the
// system's words) for a column that is not editable here, a text too long for its column or
// holding a control character, a number that is not one or out of its range, a bad output.
// Returns the row to write, column names spelled as the table spells them.
Row checkedValues(const AdminTable& table, const TypedValues& typed);

// One typed value, read as `field` says (the same checks).
QVariant checkedValue(const QString& table, const AdminField& field, const QString& typed);

// A number as a person types it: "12", "12,5" or "12.5", optionally signed; empty when the
// text is not a number.
std::optional<double> typedNumber(const QString& text);

// A day as a person types it: "13.12.2026", "13/12/2026" or "2026-12-13"; invalid when not.
QDate typedDate(const QString& text);

// Whether `output` names a printer output: empty (none), tcp://host:port with a port from 1
// to 65535, or a device or file path (no other scheme).
bool isPrinterOutput(const QString& output);

// A new row's values: every declared column of `table` but its key, as an empty text, 0 or
// off (pictures and dates left out), so no reader meets a NULL.
Row defaultRow(const QString& table);

} // namespace ostrima
