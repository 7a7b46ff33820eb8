/*
 * Validates and writes the site's admin definitions: halls, tables, departments, menus, order
 * printers, payment types, expense places, timed games, users, groups, products with their
 * features and recipes, terminals, rates, scale codes, service staff, required items, pictures and
 * currencies. Each public save or delete opens a Transaction, calls requireAdmin for its screen,
 * checks typed values against the screen's field list, and commits only after every check has
 * passed. New rows are built by merging a table's defaultRow, fixed values and the checked input,
 * with later merges winning. Deletes gather every remaining use in a Uses object and refuse with
 * one message naming them all.
 */
#include "admin/master_data.h"

#include <QDateTime>
#include <QImage>
#include <QStringList>

#include "auth/auth_prompt.h"
#include "core/errors.h"
#include "data/counters.h"
#include "data/db.h"
#include "data/master_code.h"
#include "data/row_writer.h"
#include "data/turkish_collation.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// True when the first column of the first result row, read as a number, is above zero. It is meant
// for COUNT(*) queries; an invalid or non-numeric result converts to 0 and so reads as false.
bool exists(Db& db, const QString& sql, const Params& params)
{
    return db.scalar(sql, params).toLongLong() > 0;
}

// Returns the COUNT(*) result itself, for the places where the number goes into a message.
qint64 count(Db& db, const QString& sql, const Params& params)
{
    return db.scalar(sql, params).toLongLong();
}

// UPDATE table SET each column of `row` WHERE `where` (the row's values bound as :v0, ...).
void updateRow(Db& db, const QString& table, const Row& row, const QString& where,
               Params params)
{
    // An empty row would leave nothing after SET, so no statement runs at all. Callers still
    // commit their other statements.
    if (row.empty())
        return;
    QStringList sets;
    // Column names go into the SQL text, values only as bound parameters named v0, v1, and so on.
    // params is taken by value, so the caller's key parameters are extended here without changing
    // theirs. Example: {{ADI, x}, {KDV, 8}} with where "KODU = :k" gives "UPDATE Q_ITEMS SET ADI =
    // :v0, KDV = :v1 WHERE KODU = :k".
    for (size_t i = 0; i < row.size(); ++i) {
        const QString p = u"v%1"_s.arg(i);
        sets << row[i].first + u" = :"_s + p;
        params.emplace_back(p, row[i].second);
    }
    db.exec(u"UPDATE %1 SET %2 WHERE %3"_s.arg(table, sets.join(u", "_s), where), params);
}

// `row` with the values of `changes` put in (or added).
Row merged(Row row, const Row& changes)
{
    // Columns match case-insensitively. Every matching entry in row takes the new value, and a
    // column not found is appended at the end. Example: merged({{A,1},{B,2}}, {{b,5},{C,3}}) gives
    // {{A,1},{B,5},{C,3}}, keeping row's spelling B. Callers therefore merge defaults first and
    // typed values last.
    for (const auto& [column, value] : changes) {
        bool found = false;
        for (auto& [c, v] : row) {
            if (c.compare(column, Qt::CaseInsensitive) == 0) {
                v = value;
                found = true;
            }
        }
        if (!found)
            row.emplace_back(column, value);
    }
    return row;
}

// Returns the value of the first case-insensitively matching column, or an invalid QVariant when
// the column is absent. Callers read an invalid value as "not typed" and keep the old or default
// value.
QVariant valueOf(const Row& row, const QString& column)
{
    for (const auto& [c, v] : row) {
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

// Removes every case-insensitive match. A key column that the caller passes separately therefore
// cannot also be changed through the typed values.
void dropColumn(Row& row, const QString& column)
{
    std::erase_if(row, [&](const auto& p) { return p.first.compare(column, Qt::CaseInsensitive) == 0; });
}

// What still uses a row that is to be deleted: "3 açık masa", "12 kapanmış adisyon".
class Uses {
public:
    Uses(Db& db) : m_db(db) {}
    // Runs a COUNT(*) query and records "n what" only when n is above zero, so the final message
    // names just the uses that exist.
    void check(const QString& sql, const Params& params, const QString& what)
    {
        const qint64 n = count(m_db, sql, params);
        if (n > 0)
            m_found << u"%1 %2"_s.arg(n).arg(what);
    }
    void add(const QString& what) { m_found << what; }
    // Throws one UserError naming the subject and every recorded use, joined by commas, after "
    // silinemez; kullanan:". It returns quietly when nothing was recorded, and the caller then
    // goes on to delete.
    void refuseIfAny(const QString& subject) const
    {
        if (!m_found.isEmpty())
            throw UserError(u"%1 silinemez; kullanan: %2"_s.arg(subject, m_found.join(u", "_s)));
    }

private:
    Db& m_db;
    // Holds the use texts in the order they were checked or added.
    QStringList m_found;
};

// Runs a single name through the same field rules as the screens, as a Name field of the given
// table and column, and returns the checked text. The call sites do this before opening their
// transaction.
QString keyText(const QString& text, const QString& caption, const QString& table,
                const QString& column)
{
    const AdminField f{column, caption, FieldKind::Name};
    return checkedValue(table, f, text).toString();
}

// A name as its row spells it, found by the key rule; empty when there is none. Columns that
// are not keys (journals, features) hold the name as it was spelled, so they are compared
// with this spelling.
QString stored(Db& db, const QString& sql, const QString& key)
{
    // Binds the key as :k and returns the first column of the first row as text. No row and an
    // empty stored name both come back empty, which callers read as "not found".
    return db.scalar(sql, {{u"k"_s, key}}).toString();
}

QString requireHall(Db& db, const QString& hall)
{
    // The lookup uses SQL equality, so a typed name matching the stored one under the database's
    // comparison finds the hall. The stored spelling is returned for the statements that follow.
    const QString name = stored(db, u"SELECT hall_name FROM Q_Admin WHERE hall_name = :k"_s, hall);
    if (name.isEmpty())
        throw UserError(u"\"%1\" isimli salon yok"_s.arg(hall));
    return name;
}

QString requireGroup(Db& db, const QString& group)
{
    const QString name = stored(db, u"SELECT Grup FROM Q_Grups WHERE Grup = :k"_s, group);
    if (name.isEmpty())
        throw UserError(u"\"%1\" isimli grup yok"_s.arg(group));
    return name;
}

// Terminals whose default hall (`dpos`, typed text) is `hall` under the key rule.
QStringList terminalsStartingIn(Db& db, const QString& hall)
{
    // Reads every terminal row and compares in code with compareTextKeys. Blank dpos values are
    // skipped before the comparison.
    QStringList ids;
    Query q = db.exec(u"SELECT clnum, dpos FROM q_admin_c"_s);
    while (q.next()) {
        if (!q.text(u"dpos"_s).trimmed().isEmpty() && compareTextKeys(q.text(u"dpos"_s), hall) == 0)
            ids << q.text(u"clnum"_s);
    }
    return ids;
}

// The spelling of a text among `values` that equals `text` under the key rule; empty if none.
QString sameKeyIn(Query q, const QString& column, const QString& text)
{
    // Takes the query by value and reads it up to the first match. With two rows equal under the
    // key rule, the first in result order wins.
    while (q.next()) {
        if (compareTextKeys(q.text(column), text) == 0)
            return q.text(column);
    }
    return {};
}

void requireDepartment(Db& db, const QString& department)
{
    // Only checks existence. Unlike requireHall it returns no spelling, so callers go on binding
    // the department name as given.
    if (!exists(db, u"SELECT COUNT(*) FROM Q_Department WHERE DEPARTMENT = :d"_s,
                {{u"d"_s, department}}))
        throw UserError(u"\"%1\" isimli departman yok"_s.arg(department));
}

void requireProduct(Db& db, const QString& code)
{
    // Codes are matched by SQL equality on KODU. Callers keep binding the code as passed in.
    if (!exists(db, u"SELECT COUNT(*) FROM Q_ITEMS WHERE KODU = :k"_s, {{u"k"_s, code}}))
        throw UserError(u"\"%1\" kodlu ürün yok"_s.arg(code));
}

// Open checks of a hall, or of one table of it: a waiter, lines, queued tickets or an amount.
QString openTablesSql(bool oneTable)
{
    // A table counts as open when it has a waiter, a nonzero subtotal or total, any Q_master_detay
    // line, or any Q_master_delete row for the same hall and table. With oneTable the query also
    // binds :m and counts at most one table; without it, only :h is bound and the hall's open
    // tables are counted.
    const QString table = oneTable ? u" AND t.Masa = :m"_s : QString();
    return u"SELECT COUNT(*) FROM Q_master_table t WHERE t.hall_name = :h"_s + table +
           u" AND (t.waiter <> '' OR t.subtotal <> 0 OR t.total <> 0 OR EXISTS (SELECT 1 FROM "
           u"Q_master_detay d WHERE d.hall_name = t.hall_name AND d.masa = t.Masa) OR EXISTS "
           u"(SELECT 1 FROM Q_master_delete q WHERE q.hall_name = t.hall_name AND q.masa = "
           u"t.Masa))"_s;
}

// The longest table code saveTable accepts, counted in QString characters.
constexpr int kTableCodeLimit = 5;

} // namespace

// Both parameters are built once. Single-column lookups pass only key[0], so :h is bound only for
// tables, which are keyed within a hall. A kind outside the switch gives false.
bool definitionExists(Db& db, Definition kind, const QString& name, const QString& hall)
{
    const Params key{{u"n"_s, name}, {u"h"_s, hall}};
    switch (kind) {
    case Definition::Hall:
        return exists(db, u"SELECT COUNT(*) FROM Q_Admin WHERE hall_name = :n"_s, {key[0]});
    case Definition::Table:
        return exists(db, u"SELECT COUNT(*) FROM Q_master_table WHERE hall_name = :h AND Masa = :n"_s,
                      key);
    case Definition::Payment:
        return exists(db, u"SELECT COUNT(*) FROM Q_odemetipi WHERE odemetipi = :n"_s, {key[0]});
    case Definition::Game:
        return exists(db, u"SELECT COUNT(*) FROM Q_oyun WHERE oyun = :n"_s, {key[0]});
    case Definition::User:
        return exists(db, u"SELECT COUNT(*) FROM Q_userkontrol WHERE username = :n"_s, {key[0]});
    case Definition::Group:
        return exists(db, u"SELECT COUNT(*) FROM Q_Grups WHERE Grup = :n"_s, {key[0]});
    case Definition::Product:
        return exists(db, u"SELECT COUNT(*) FROM Q_ITEMS WHERE KODU = :n"_s, {key[0]});
    }
    return false;
}

// --- "Ayarlar" ---------------------------------------------------------------------------

QString saveHall(Db& db, const AdminAccess& access, const QString& hall,
                 const TypedValues& values)
{
    // An empty hall means a new hall. Otherwise hall is the current name, and a typed hall_name
    // renames it. The return value is the hall's name after the save.
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    Row row = checkedValues(hallFields(), values);
    const QVariant newName = valueOf(row, u"hall_name"_s);
    // Without a typed hall_name the current name is kept. For a new hall this leaves the name
    // empty, which the next check refuses.
    const QString name = newName.isValid() ? newName.toString() : hall;
    if (name.isEmpty())
        throw UserError(u"Pos boş bırakılamaz"_s);
    if (hall.isEmpty()) {
        if (exists(db, u"SELECT COUNT(*) FROM Q_Admin WHERE hall_name = :h"_s, {{u"h"_s, name}}))
            throw UserError(u"\"%1\" isimli salon zaten var (Mükerrer Kayıt)"_s.arg(name));
        // A new hall sells at price level 1 and charges 80% for a small portion unless told.
        Row fresh = merged(defaultRow(u"Q_Admin"_s), {{u"fiyattipi"_s, 1.0},
                                                     {u"azyuzde"_s, 80.0},
                                                     {u"dubleyuzde"_s, 200.0},
                                                     {u"RNK"_s, u"0"_s}});
        // Typed values are merged last, so they override both the table defaults and the fixed
        // starting values above.
        insertRow(db, u"Q_Admin"_s, merged(fresh, row));
        tx.commit();
        return name;
    }
    // From here on, hall must name a stored hall; requireHall throws otherwise.
    requireHall(db, hall);
    // A typed name identical to the old one, character for character, is not treated as a rename.
    // Any other spelling goes through the checks below.
    if (newName.isValid() && QString::compare(name, hall) != 0) {
        // Asks the database whether both names hit the same row under its own comparison. If so,
        // the rename only changes the spelling, so it needs neither the duplicate check nor the
        // open-table check.
        const bool sameKey =
            db.scalar(u"SELECT COUNT(*) FROM Q_Admin WHERE hall_name = :h AND hall_name = :n"_s,
                      {{u"h"_s, hall}, {u"n"_s, name}})
                .toInt() > 0;
        if (!sameKey) {
            if (exists(db, u"SELECT COUNT(*) FROM Q_Admin WHERE hall_name = :n"_s, {{u"n"_s, name}}))
                throw UserError(u"\"%1\" isimli salon zaten var (Mükerrer Kayıt)"_s.arg(name));
            // A real rename is refused while any table of the hall is open, using the same test of
            // "open" as deleteHall. The count goes into the message.
            const qint64 open = count(db, openTablesSql(false), {{u"h"_s, hall}});
            if (open > 0)
                throw UserError(u"\"%1\" salonunda %2 açık masa var; salonun adı masalar "
                                u"kapanınca değiştirilebilir"_s.arg(hall).arg(open));
        }
        // Each table that names the hall is moved to the new name. Q_Admin itself is renamed last
        // by updateRow, which still matches on the old name.
        for (const QString& table : {u"Q_master_table"_s, u"Q_Admin_Second"_s,
                                     u"Q_Admin_Details"_s, u"Q_mars"_s}) {
            db.exec(u"UPDATE %1 SET hall_name = :n WHERE hall_name = :h"_s.arg(table),
                    {{u"n"_s, name}, {u"h"_s, hall}});
        }
        // Default halls of terminals are stored as typed text, so they are matched in code and
        // rewritten one terminal at a time.
        for (const QString& id : terminalsStartingIn(db, hall))
            db.exec(u"UPDATE q_admin_c SET dpos = :n WHERE clnum = :c"_s,
                    {{u"n"_s, name}, {u"c"_s, id}});
    }
    // This runs for spelling-only renames too, so the stored spelling becomes the typed one.
    updateRow(db, u"Q_Admin"_s, row, u"hall_name = :h"_s, {{u"h"_s, hall}});
    tx.commit();
    return name;
}

void deleteHall(Db& db, const AdminAccess& access, const QString& hall)
{
    // Nothing is deleted while the hall is a terminal's default hall, or has an open table, a
    // waiting marş row, a Q_sanal row or a Q_adisyon record. All of these are counted first and
    // reported together.
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    requireHall(db, hall);
    const Params h{{u"h"_s, hall}};
    Uses uses(db);
    if (const qsizetype n = terminalsStartingIn(db, hall).size())
        uses.add(u"%1 terminalin Default Pos ayarı"_s.arg(n));
    uses.check(openTablesSql(false), h, u"açık masa"_s);
    uses.check(u"SELECT COUNT(*) FROM Q_mars WHERE hall_name = :h"_s, h, u"bekleyen marş"_s);
    uses.check(u"SELECT COUNT(*) FROM Q_sanal WHERE hall_name = :h"_s, h, u"süren ödeme satırı"_s);
    uses.check(u"SELECT COUNT(*) FROM Q_adisyon WHERE hall_name = :h"_s, h,
               u"adisyon kaydı (Q_adisyon)"_s);
    uses.refuseIfAny(u"\"%1\" salonu"_s.arg(hall));
    // Tables, menu rows and printer routes of the hall are deleted first and the hall row last,
    // all inside the one transaction.
    for (const QString& table : {u"Q_master_table"_s, u"Q_Admin_Second"_s, u"Q_Admin_Details"_s,
                                 u"Q_Admin"_s})
        db.exec(u"DELETE FROM %1 WHERE hall_name = :h"_s.arg(table), h);
    tx.commit();
}

TableGeneration addTables(Db& db, const AdminAccess& access, const QString& hall,
                          const QString& count)
{
    // The count is checked as a whole number from 1 to 99, and the hall must not be blank. Both
    // checks run before the transaction opens.
    const AdminField f{u"table_count"_s, u"Masa Sayısı"_s, FieldKind::Whole, 1, 99};
    const int n = static_cast<int>(checkedValue(u"Q_Admin"_s, f, count).toLongLong());
    if (hall.trimmed().isEmpty())
        throw UserError(u"Lütfen Salon Seçiniz"_s);
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    requireHall(db, hall);
    // The same lock as "Yeni Masa": nobody creates a table in between the test and the insert.
    counters::serialise(db, counters::WriterLock::TableCreation);
    TableGeneration result;
    // Tables are coded X1 to Xn, with sira equal to their number. Codes that already exist in the
    // hall are listed in skipped and left as they are. Example: n = 3 with X2 present gives added
    // X1 and X3, and skipped X2.
    for (int i = 1; i <= n; ++i) {
        const QString code = u"X%1"_s.arg(i);
        if (exists(db, u"SELECT COUNT(*) FROM Q_master_table WHERE hall_name = :h AND Masa = :m"_s,
                   {{u"h"_s, hall}, {u"m"_s, code}})) {
            result.skipped << code;
            continue;
        }
        Row row = merged(defaultRow(u"Q_master_table"_s),
                         {{u"hall_name"_s, hall}, {u"Masa"_s, code}, {u"sira"_s, i},
                          {u"RNK"_s, u"0"_s}});
        insertRow(db, u"Q_master_table"_s, row);
        result.added << code;
    }
    tx.commit();
    return result;
}

// An empty table means a new table. Otherwise table is the current code, and a typed Masa renames
// it within the same hall.
QString saveTable(Db& db, const AdminAccess& access, const QString& hall, const QString& table,
                  const TypedValues& values)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    requireHall(db, hall);
    Row row = checkedValues(tableFields(), values);
    const QVariant newCode = valueOf(row, u"Masa"_s);
    const QString code = newCode.isValid() ? newCode.toString() : table;
    // The length limit and the refusal of "0" apply to the resulting code, whether typed or kept.
    if (code.size() > kTableCodeLimit)
        throw UserError(u"Masa No en fazla %1 karakter olabilir"_s.arg(kTableCodeLimit));
    if (code == u"0")
        throw UserError(u"Masa Nosu Hatalı"_s);
    // The lock is taken for edits as well as inserts, so a change of code cannot race another
    // terminal creating the same code.
    counters::serialise(db, counters::WriterLock::TableCreation);
    const auto taken = [&](const QString& c) {
        return exists(db, u"SELECT COUNT(*) FROM Q_master_table WHERE hall_name = :h AND Masa = :m"_s,
                      {{u"h"_s, hall}, {u"m"_s, c}});
    };
    if (table.isEmpty()) {
        if (code.isEmpty())
            throw UserError(u"Masa No boş bırakılamaz"_s);
        if (taken(code))
            throw UserError(u"\"%1\" salonunda \"%2\" masası zaten var"_s.arg(hall, code));
        // A new table without a typed sira goes after the hall's highest one. With sira values up
        // to 7 it gets 8; in an empty hall it gets 1.
        if (!valueOf(row, u"sira"_s).isValid())
            row.emplace_back(u"sira"_s, db.scalar(u"SELECT COALESCE(MAX(sira), 0) + 1 FROM "
                                                  u"Q_master_table WHERE hall_name = :h"_s,
                                                  {{u"h"_s, hall}}).toInt());
        // Defaults come first, then hall and RNK, then the typed values. The new code is already
        // in row as the typed Masa.
        insertRow(db, u"Q_master_table"_s,
                  merged(merged(defaultRow(u"Q_master_table"_s),
                                {{u"hall_name"_s, hall}, {u"RNK"_s, u"0"_s}}),
                         row));
        tx.commit();
        return code;
    }
    if (!taken(table))
        throw UserError(u"\"%1\" salonunda \"%2\" masası yok"_s.arg(hall, table));
    if (newCode.isValid()) {
        // Uses the same-row test as saveHall. When old and new codes hit one row, only the
        // spelling changes, and the taken and open checks are skipped.
        const bool sameTable =
            count(db, u"SELECT COUNT(*) FROM Q_master_table WHERE hall_name = :h AND Masa = :m "
                      u"AND Masa = :n"_s,
                  {{u"h"_s, hall}, {u"m"_s, table}, {u"n"_s, code}}) > 0;
        if (!sameTable) {
            if (taken(code))
                throw UserError(u"\"%1\" salonunda \"%2\" masası zaten var"_s.arg(hall, code));
            // The code may change only while the table has no open check, as openTablesSql defines
            // one.
            if (count(db, openTablesSql(true), {{u"h"_s, hall}, {u"m"_s, table}}) > 0)
                throw UserError(u"\"%1\" masasının adisyonu açık; masa numarası masa kapanınca "
                                u"değiştirilebilir"_s.arg(table));
        }
    }
    // Matches on the old code, so a typed Masa in row changes the table's code in this same
    // statement.
    updateRow(db, u"Q_master_table"_s, row, u"hall_name = :h AND Masa = :m"_s,
              {{u"h"_s, hall}, {u"m"_s, table}});
    tx.commit();
    return code;
}

void deleteTable(Db& db, const AdminAccess& access, const QString& hall, const QString& table)
{
    // Refused while the table has an open check, a waiting marş or a Q_sanal row. Only the
    // Q_master_table row is deleted.
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    const Params p{{u"h"_s, hall}, {u"m"_s, table}};
    if (!exists(db, u"SELECT COUNT(*) FROM Q_master_table WHERE hall_name = :h AND Masa = :m"_s, p))
        throw UserError(u"\"%1\" salonunda \"%2\" masası yok"_s.arg(hall, table));
    Uses uses(db);
    uses.check(openTablesSql(true), p, u"açık adisyon"_s);
    uses.check(u"SELECT COUNT(*) FROM Q_mars WHERE hall_name = :h AND Masa = :m"_s, p,
               u"bekleyen marş"_s);
    uses.check(u"SELECT COUNT(*) FROM Q_sanal WHERE hall_name = :h AND Masa = :m"_s, p,
               u"süren ödeme satırı"_s);
    uses.refuseIfAny(u"\"%1\" masası"_s.arg(table));
    db.exec(u"DELETE FROM Q_master_table WHERE hall_name = :h AND Masa = :m"_s, p);
    tx.commit();
}

// An empty department adds name; otherwise department is renamed to name. The name is checked
// before the transaction opens.
void saveDepartment(Db& db, const AdminAccess& access, const QString& department,
                    const QString& name)
{
    const QString n = keyText(name, u"Departman"_s, u"Q_Department"_s, u"DEPARTMENT"_s);
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    // same is true only for a rename where the database finds both spellings on one row. In that
    // case the duplicate check and the pending-order check are skipped.
    const bool same = !department.isEmpty() &&
                      exists(db, u"SELECT COUNT(*) FROM Q_Department WHERE DEPARTMENT = :d AND "
                                 u"DEPARTMENT = :n"_s,
                             {{u"d"_s, department}, {u"n"_s, n}});
    if (!same && exists(db, u"SELECT COUNT(*) FROM Q_Department WHERE DEPARTMENT = :n"_s,
                        {{u"n"_s, n}}))
        throw UserError(u"\"%1\" isimli departman zaten var (Mükerrer Kayıt)"_s.arg(n));
    if (department.isEmpty()) {
        insertRow(db, u"Q_Department"_s, {{u"DEPARTMENT"_s, n}});
    } else {
        requireDepartment(db, department);
        const Params p{{u"n"_s, n}, {u"d"_s, department}};
        // A real rename is refused while Q_master_delete still holds orders for the old name,
        // because that table is not among those renamed below.
        if (!same && exists(db, u"SELECT COUNT(*) FROM Q_master_delete WHERE department = :d"_s,
                            {{u"d"_s, department}}))
            throw UserError(u"\"%1\" departmanına gönderilmeyi bekleyen siparişler var; adı "
                            u"sonra değiştirilebilir"_s.arg(department));
        // Q_Department and the two tables that name a department are renamed together, inside the
        // transaction.
        for (const QString& table : {u"Q_Department"_s, u"Q_Admin_Second"_s, u"Q_Admin_Details"_s})
            db.exec(u"UPDATE %1 SET DEPARTMENT = :n WHERE DEPARTMENT = :d"_s.arg(table), p);
    }
    tx.commit();
}

void deleteDepartment(Db& db, const AdminAccess& access, const QString& department)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    requireDepartment(db, department);
    const Params d{{u"d"_s, department}};
    // The department is kept while a menu row, an order-printer route or a pending order names it.
    Uses uses(db);
    uses.check(u"SELECT COUNT(*) FROM Q_Admin_Second WHERE DEPARTMENT = :d"_s, d,
               u"menü tanımı"_s);
    uses.check(u"SELECT COUNT(*) FROM Q_Admin_Details WHERE DEPARTMENT = :d"_s, d,
               u"sipariş yazıcısı"_s);
    uses.check(u"SELECT COUNT(*) FROM Q_master_delete WHERE department = :d"_s, d,
               u"gönderilmeyi bekleyen sipariş"_s);
    uses.refuseIfAny(u"\"%1\" departmanı"_s.arg(department));
    db.exec(u"DELETE FROM Q_Department WHERE DEPARTMENT = :d"_s, d);
    tx.commit();
}

// Writes one hall-and-group menu row in Q_Admin_Second. Hall and group come only from the
// parameters, and a typed hall_name or GRUP is dropped so it cannot move the row.
void saveMenu(Db& db, const AdminAccess& access, const QString& hall, const QString& group,
              const TypedValues& values)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    requireHall(db, hall);
    requireGroup(db, group);
    Row row = checkedValues(menuFields(), values);
    dropColumn(row, u"hall_name"_s);
    dropColumn(row, u"GRUP"_s);
    const QVariant department = valueOf(row, u"DEPARTMENT"_s);
    // A typed department must exist. On an update it may be left out; on an insert it is required
    // below.
    if (department.isValid())
        requireDepartment(db, department.toString());
    const Params key{{u"h"_s, hall}, {u"g"_s, group}};
    if (exists(db, u"SELECT COUNT(*) FROM Q_Admin_Second WHERE hall_name = :h AND GRUP = :g"_s, key)) {
        updateRow(db, u"Q_Admin_Second"_s, row, u"hall_name = :h AND GRUP = :g"_s, key);
    } else {
        if (!department.isValid())
            throw UserError(u"DEPARTMENT boş bırakılamaz"_s);
        // The group's tile goes last unless a position is given.
        const int next = db.scalar(u"SELECT COALESCE(MAX(articel_id), 0) + 1 FROM Q_Admin_Second "
                                   u"WHERE hall_name = :h"_s,
                                   {{u"h"_s, hall}})
                             .toInt();
        // Typed values merge last and replace any of these three, including the computed position.
        // Unlike most inserts here, this one starts from no defaultRow.
        insertRow(db, u"Q_Admin_Second"_s,
                  merged({{u"hall_name"_s, hall}, {u"GRUP"_s, group}, {u"articel_id"_s, next}},
                         row));
    }
    tx.commit();
}

// Removes only the menu row; the group and its products stay.
void deleteMenu(Db& db, const AdminAccess& access, const QString& hall, const QString& group)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    const Params key{{u"h"_s, hall}, {u"g"_s, group}};
    if (!exists(db, u"SELECT COUNT(*) FROM Q_Admin_Second WHERE hall_name = :h AND GRUP = :g"_s, key))
        throw UserError(u"\"%1\" salonunun menüsünde \"%2\" grubu yok"_s.arg(hall, group));
    db.exec(u"DELETE FROM Q_Admin_Second WHERE hall_name = :h AND GRUP = :g"_s, key);
    tx.commit();
}

// Keyed by hall and department, like saveMenu. A new route starts with empty PRNT_PATH and BASLIK,
// which typed values override.
void saveRoute(Db& db, const AdminAccess& access, const QString& hall,
               const QString& department, const TypedValues& values)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    requireHall(db, hall);
    requireDepartment(db, department);
    Row row = checkedValues(routeFields(), values);
    dropColumn(row, u"hall_name"_s);
    dropColumn(row, u"DEPARTMENT"_s);
    const Params key{{u"h"_s, hall}, {u"d"_s, department}};
    if (exists(db, u"SELECT COUNT(*) FROM Q_Admin_Details WHERE hall_name = :h AND "
                   u"DEPARTMENT = :d"_s,
               key)) {
        updateRow(db, u"Q_Admin_Details"_s, row, u"hall_name = :h AND DEPARTMENT = :d"_s, key);
    } else {
        insertRow(db, u"Q_Admin_Details"_s,
                  merged({{u"hall_name"_s, hall}, {u"DEPARTMENT"_s, department},
                          {u"PRNT_PATH"_s, u""_s}, {u"BASLIK"_s, u""_s}},
                         row));
    }
    tx.commit();
}

void deleteRoute(Db& db, const AdminAccess& access, const QString& hall,
                 const QString& department)
{
    // Only the route row of this hall and department is deleted; the department itself stays.
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    const Params key{{u"h"_s, hall}, {u"d"_s, department}};
    if (!exists(db, u"SELECT COUNT(*) FROM Q_Admin_Details WHERE hall_name = :h AND "
                    u"DEPARTMENT = :d"_s,
                key))
        throw UserError(u"\"%1\" salonunda \"%2\" için sipariş yazıcısı yok"_s.arg(hall, department));
    db.exec(u"DELETE FROM Q_Admin_Details WHERE hall_name = :h AND DEPARTMENT = :d"_s, key);
    tx.commit();
}

// An empty name adds a payment type; otherwise a typed odemetipi renames the type named by name.
QString savePayment(Db& db, const AdminAccess& access, const QString& name,
                    const TypedValues& values)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    Row row = checkedValues(paymentFields(), values);
    const QVariant newName = valueOf(row, u"odemetipi"_s);
    const QString n = newName.isValid() ? newName.toString() : name;
    const auto taken = [&](const QString& x) {
        return exists(db, u"SELECT COUNT(*) FROM Q_odemetipi WHERE odemetipi = :n"_s, {{u"n"_s, x}});
    };
    if (name.isEmpty()) {
        if (n.isEmpty())
            throw UserError(u"Ödeme Tipi boş bırakılamaz"_s);
        if (taken(n))
            throw UserError(u"\"%1\" ödeme tipi zaten var (Mükerrer Kayıt)"_s.arg(n));
        // A new type without a typed SIRA goes after the highest one: a maximum of 4 gives 5, and
        // an empty table gives 1.
        if (!valueOf(row, u"SIRA"_s).isValid())
            row.emplace_back(u"SIRA"_s,
                             db.scalar(u"SELECT COALESCE(MAX(SIRA), 0) + 1 FROM Q_odemetipi"_s).toInt());
        insertRow(db, u"Q_odemetipi"_s, merged(defaultRow(u"Q_odemetipi"_s), row));
        tx.commit();
        return n;
    }
    if (!taken(name))
        throw UserError(u"\"%1\" ödeme tipi yok"_s.arg(name));
    // Uses the same-row test: when both spellings hit one row, only the spelling changes, and the
    // duplicate and use checks are skipped.
    if (newName.isValid() &&
        !exists(db, u"SELECT COUNT(*) FROM Q_odemetipi WHERE odemetipi = :o AND odemetipi = :n"_s,
                {{u"o"_s, name}, {u"n"_s, n}})) {
        if (taken(n))
            throw UserError(u"\"%1\" ödeme tipi zaten var (Mükerrer Kayıt)"_s.arg(n));
        // The journals name the type by its name: a used type keeps it.
        const QString spelt =
            stored(db, u"SELECT odemetipi FROM Q_odemetipi WHERE odemetipi = :k"_s, name);
        Uses uses(db);
        uses.check(u"SELECT COUNT(*) FROM Q_kasa_detay WHERE Q_odemetipi = :n"_s,
                   {{u"n"_s, spelt}}, u"kasa hareketi"_s);
        uses.check(u"SELECT COUNT(*) FROM Q_adisyon WHERE islem = :n"_s, {{u"n"_s, spelt}},
                   u"adisyon kaydı"_s);
        uses.refuseIfAny(u"\"%1\" ödeme tipinin adı değiştirilemez;"_s.arg(name));
    }
    // Matches on the old name, so a typed odemetipi in row renames the type in this statement.
    updateRow(db, u"Q_odemetipi"_s, row, u"odemetipi = :o"_s, {{u"o"_s, name}});
    tx.commit();
    return n;
}

// typed is first turned into the stored spelling, because the usage columns are compared with that
// spelling. A Q_sanal row counts as a use only when its amount is nonzero.
void deletePayment(Db& db, const AdminAccess& access, const QString& typed)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    const QString name =
        stored(db, u"SELECT odemetipi FROM Q_odemetipi WHERE odemetipi = :k"_s, typed);
    if (name.isEmpty())
        throw UserError(u"\"%1\" ödeme tipi yok"_s.arg(typed));
    const Params n{{u"n"_s, name}};
    Uses uses(db);
    uses.check(u"SELECT COUNT(*) FROM Q_sanal WHERE odeme = :n AND tutar <> 0"_s, n,
               u"süren ödeme"_s);
    uses.check(u"SELECT COUNT(*) FROM Q_kasa_detay WHERE Q_odemetipi = :n"_s, n,
               u"kasa hareketi"_s);
    uses.check(u"SELECT COUNT(*) FROM Q_adisyon WHERE islem = :n"_s, n, u"adisyon kaydı"_s);
    uses.refuseIfAny(u"\"%1\" ödeme tipi"_s.arg(name));
    db.exec(u"DELETE FROM Q_odemetipi WHERE odemetipi = :n"_s, n);
    tx.commit();
}

// Expense places are matched in code with compareTextKeys over all rows, not by SQL equality. same
// is any stored place equal to the new name; old is the place being renamed, and stays empty for a
// new one.
QString saveExpensePlace(Db& db, const AdminAccess& access, const QString& place,
                         const QString& name)
{
    const QString n = keyText(name, u"Masraf Yeri"_s, u"Q_masraflar"_s, u"MASRAFYERI"_s);
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    const QString same = sameKeyIn(db.exec(u"SELECT MASRAFYERI FROM Q_masraflar"_s),
                                   u"MASRAFYERI"_s, n);
    QString old;
    if (!place.isEmpty()) {
        old = sameKeyIn(db.exec(u"SELECT MASRAFYERI FROM Q_masraflar"_s), u"MASRAFYERI"_s, place);
        if (old.isEmpty())
            throw UserError(u"\"%1\" masraf yeri yok"_s.arg(place));
    }
    // A match is refused unless old and n are equal under the key rule, that is, unless the rename
    // only changes the spelling of the same place.
    if (!same.isEmpty() && (old.isEmpty() || compareTextKeys(old, n) != 0))
        throw UserError(u"\"%1\" masraf yeri zaten var (Mükerrer Kayıt)"_s.arg(n));
    if (old.isEmpty())
        insertRow(db, u"Q_masraflar"_s, {{u"MASRAFYERI"_s, n}});
    else
        db.exec(u"UPDATE Q_masraflar SET MASRAFYERI = :n WHERE MASRAFYERI = :o"_s,
                {{u"n"_s, n}, {u"o"_s, old}});
    tx.commit();
    return n;
}

void deleteExpensePlace(Db& db, const AdminAccess& access, const QString& place)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    // The place is found by the key rule and deleted under its stored spelling.
    const QString old =
        sameKeyIn(db.exec(u"SELECT MASRAFYERI FROM Q_masraflar"_s), u"MASRAFYERI"_s, place);
    if (old.isEmpty())
        throw UserError(u"\"%1\" masraf yeri yok"_s.arg(place));
    db.exec(u"DELETE FROM Q_masraflar WHERE MASRAFYERI = :o"_s, {{u"o"_s, old}});
    tx.commit();
}

// Names are matched in code, as in saveExpensePlace. A new game needs a name that does not clash,
// plus typed sure and herbirsure; the captions for the error come from timedGameFields.
QString saveTimedGame(Db& db, const AdminAccess& access, const QString& game,
                      const TypedValues& values)
{
    Row row = checkedValues(timedGameFields(), values);
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    const QVariant newName = valueOf(row, u"oyun"_s);
    const QString n = newName.isValid() ? newName.toString() : game;
    const QString taken = sameKeyIn(db.exec(u"SELECT oyun FROM Q_oyun"_s), u"oyun"_s, n);
    if (game.isEmpty()) {
        if (n.isEmpty())
            throw UserError(u"Oyun boş bırakılamaz"_s);
        if (!taken.isEmpty())
            throw UserError(u"\"%1\" oyunu zaten var (Mükerrer Kayıt)"_s.arg(n));
        for (const char* needed : {"sure", "herbirsure"}) {
            if (!valueOf(row, QString::fromLatin1(needed)).isValid())
                throw UserError(u"%1 boş bırakılamaz"_s.arg(
                    timedGameFields().field(QString::fromLatin1(needed))->caption));
        }
        insertRow(db, u"Q_oyun"_s, merged(defaultRow(u"Q_oyun"_s), row));
        tx.commit();
        return n;
    }
    const QString old = sameKeyIn(db.exec(u"SELECT oyun FROM Q_oyun"_s), u"oyun"_s, game);
    if (old.isEmpty())
        throw UserError(u"\"%1\" oyunu yok"_s.arg(game));
    // On an edit, a clash is refused unless it is the edited game itself under the key rule.
    if (!taken.isEmpty() && compareTextKeys(taken, old) != 0)
        throw UserError(u"\"%1\" oyunu zaten var (Mükerrer Kayıt)"_s.arg(n));
    // row may carry a new oyun, which renames the game in this update; the match is on the stored
    // spelling.
    updateRow(db, u"Q_oyun"_s, row, u"oyun = :o"_s, {{u"o"_s, old}});
    tx.commit();
    return n;
}

void deleteTimedGame(Db& db, const AdminAccess& access, const QString& game)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    // The game is found by the key rule and deleted under its stored spelling.
    const QString old = sameKeyIn(db.exec(u"SELECT oyun FROM Q_oyun"_s), u"oyun"_s, game);
    if (old.isEmpty())
        throw UserError(u"\"%1\" oyunu yok"_s.arg(game));
    db.exec(u"DELETE FROM Q_oyun WHERE oyun = :o"_s, {{u"o"_s, old}});
    tx.commit();
}

// --- "Kullanıcı Tanımlama" ----------------------------------------------------------------

namespace {

// The only roles accepted for bolum. QStringList::contains compares them exactly, case included.
const QStringList kRoles = {u"Kasiyer"_s, u"Garson"_s, u"Admin"_s};

// A code as the keypads take it: what fits the prompt, and never "0", which the prompt
// answers for a cancel.
void checkCode(const QString& code)
{
    // These checks run on the value after checkedValues, so they apply to the code as it will be
    // stored.
    if (code.size() > AuthPrompt::kLimit)
        throw UserError(u"Kodu en fazla %1 karakter olabilir"_s.arg(AuthPrompt::kLimit));
    if (code == u"0")
        throw UserError(u"Kodu 0 olamaz"_s);
    if (code.contains(u' '))
        throw UserError(u"Kodu boşluk içeremez"_s);
}

// A code must be unused among users other than user itself, so saving a user with its own
// unchanged code passes.
void checkCodeFree(Db& db, const QString& code, const QString& user)
{
    if (exists(db, u"SELECT COUNT(*) FROM Q_userkontrol WHERE pwd = :p AND NOT username = :u"_s,
               {{u"p"_s, code}, {u"u"_s, user}}))
        throw UserError(u"Kullanıcı Kodu Zaten Mevcut (Mükerrer Kayıt)"_s);
    // The master code opens what no user code may: it is nobody's code.
    if (isSiteMasterCode(db, code))
        throw UserError(u"Bu kod kullanıcı kodu olamaz"_s);
}

} // namespace

// Name, code and role come as separate parameters, and rights holds the other columns. Passing
// username, pwd or bolum through rights is refused.
void createUser(Db& db, const AdminAccess& access, const QString& name, const QString& code,
                const QString& role, const TypedValues& rights)
{
    Row extra = checkedValues(userFields(), rights);
    for (const char* fixed : {"username", "pwd", "bolum"}) {
        if (valueOf(extra, QString::fromLatin1(fixed)).isValid())
            throw UserError(u"%1 burada verilmez"_s.arg(QString::fromLatin1(fixed)));
    }
    // Blank names and "ADMIN" are checked on the trimmed text, before the values go through
    // userFields.
    if (name.trimmed().isEmpty())
        throw UserError(u"Lütfen Kullanıcı Adını Boş Bırakmayınız"_s);
    if (name.trimmed() == u"ADMIN")
        throw UserError(u"Kullanıcı Adı ADMIN OLAMAZ"_s);
    if (code.trimmed().isEmpty())
        throw UserError(u"Lütfen Şifreyi Boş Bırakmayınız"_s);
    // The three fixed values run through the same field rules, and the checked forms n, c and r
    // are what is compared and stored.
    const Row typed = checkedValues(userFields(), {{u"username"_s, name}, {u"pwd"_s, code},
                                                   {u"bolum"_s, role}});
    const QString n = valueOf(typed, u"username"_s).toString();
    const QString c = valueOf(typed, u"pwd"_s).toString();
    const QString r = valueOf(typed, u"bolum"_s).toString();
    checkCode(c);
    if (!kRoles.contains(r))
        throw UserError(u"Görevi Kasiyer, Garson ya da Admin olmalı"_s);
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Users);
    // The name must be new, the code unused and not the master code, and no cash desk may already
    // carry the name. A cashier gets a Q_Kasa row under that name.
    if (exists(db, u"SELECT COUNT(*) FROM Q_userkontrol WHERE username = :u"_s, {{u"u"_s, n}}))
        throw UserError(n + u"   İsimli Kullanıcı Zaten Mevcut (Mükerrer Kayıt)"_s);
    checkCodeFree(db, c, n);
    if (exists(db, u"SELECT COUNT(*) FROM Q_Kasa WHERE KASAADI = :u"_s, {{u"u"_s, n}}))
        throw UserError(u"Kasa İşlemleri İçin İsim Mükrerrer"_s);
    insertRow(db, u"Q_userkontrol"_s,
              merged(defaultRow(u"Q_userkontrol"_s),
                     merged({{u"username"_s, n}, {u"pwd"_s, c}, {u"bolum"_s, r}}, extra)));
    // Only a Kasiyer gets a cash desk named after the user. The user row and the desk row are
    // inserted in one transaction.
    if (r == u"Kasiyer")
        insertRow(db, u"Q_Kasa"_s, merged(defaultRow(u"Q_Kasa"_s),
                                          {{u"KASAADI"_s, n}, {u"ACIKLAMA"_s, u"Kasiyer"_s}}));
    tx.commit();
}

// The user name cannot change through values. A typed pwd or bolum is checked as in createUser
// before the transaction opens.
void saveUser(Db& db, const AdminAccess& access, const QString& name, const TypedValues& values)
{
    Row row = checkedValues(userFields(), values);
    if (valueOf(row, u"username"_s).isValid())
        throw UserError(u"Kullanıcı Adı değiştirilemez"_s);
    const QVariant code = valueOf(row, u"pwd"_s);
    if (code.isValid())
        checkCode(code.toString());
    const QVariant role = valueOf(row, u"bolum"_s);
    if (role.isValid() && !kRoles.contains(role.toString()))
        throw UserError(u"Görevi Kasiyer, Garson ya da Admin olmalı"_s);
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Users);
    if (!exists(db, u"SELECT COUNT(*) FROM Q_userkontrol WHERE username = :u"_s, {{u"u"_s, name}}))
        throw UserError(u"\"%1\" isimli kullanıcı yok"_s.arg(name));
    if (code.isValid())
        checkCodeFree(db, code.toString(), name);
    // A cashier needs the cash desk of the name.
    if (role.isValid() && role.toString() == u"Kasiyer" &&
        !exists(db, u"SELECT COUNT(*) FROM Q_Kasa WHERE KASAADI = :u"_s, {{u"u"_s, name}}))
        insertRow(db, u"Q_Kasa"_s, merged(defaultRow(u"Q_Kasa"_s),
                                          {{u"KASAADI"_s, name}, {u"ACIKLAMA"_s, u"Kasiyer"_s}}));
    updateRow(db, u"Q_userkontrol"_s, row, u"username = :u"_s, {{u"u"_s, name}});
    tx.commit();
}

// typed is resolved to the stored spelling first. A non-master user cannot delete the user who
// opened the screen; the two names are compared case-insensitively.
void deleteUser(Db& db, const AdminAccess& access, const QString& typed)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Users);
    const QString name =
        stored(db, u"SELECT username FROM Q_userkontrol WHERE username = :k"_s, typed);
    if (name.isEmpty())
        throw UserError(u"\"%1\" isimli kullanıcı yok"_s.arg(typed));
    const Params u{{u"u"_s, name}};
    if (!access.master && QString::compare(access.user, name, Qt::CaseInsensitive) == 0)
        throw UserError(u"Ekranı açan kullanıcı kendini silemez"_s);
    // The user is kept while named as waiter or in waipwd on a table, as waiter on an open check
    // line, or as cashier or waiter on a Q_adisyon record.
    Uses uses(db);
    uses.check(u"SELECT COUNT(*) FROM Q_master_table WHERE waiter = :u OR waipwd = :u"_s, u,
               u"açık masa"_s);
    uses.check(u"SELECT COUNT(*) FROM Q_master_detay WHERE waiter = :u"_s, u,
               u"açık adisyon satırı"_s);
    uses.check(u"SELECT COUNT(*) FROM Q_adisyon WHERE kasiyer = :u OR garson = :u"_s, u,
               u"adisyon kaydı (Q_adisyon)"_s);
    uses.refuseIfAny(u"\"%1\" kullanıcısı"_s.arg(name));
    db.exec(u"DELETE FROM Q_userkontrol WHERE username = :u"_s, u);
    // Q_Frm rows whose PR_INFO is the user are removed together with the user.
    db.exec(u"DELETE FROM Q_frm WHERE PR_INFO = :u"_s, u);
    tx.commit();
}

// --- "Ürün - Grup Listesi" ----------------------------------------------------------------

QString saveGroup(Db& db, const AdminAccess& access, const QString& group,
                  const TypedValues& values)
{
    // An empty group adds one; otherwise a typed Grup renames the group named by group.
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Products);
    Row row = checkedValues(groupFields(), values);
    const QVariant newName = valueOf(row, u"Grup"_s);
    const QString n = newName.isValid() ? newName.toString() : group;
    const auto taken = [&](const QString& x) {
        return exists(db, u"SELECT COUNT(*) FROM Q_Grups WHERE Grup = :g"_s, {{u"g"_s, x}});
    };
    if (group.isEmpty()) {
        if (n.isEmpty())
            throw UserError(u"Grup boş bırakılamaz"_s);
        if (taken(n))
            throw UserError(u"\"%1\" isimli grup zaten var (Mükerrer Kayıt)"_s.arg(n));
        insertRow(db, u"Q_Grups"_s, merged(defaultRow(u"Q_Grups"_s), row));
        tx.commit();
        return n;
    }
    // spelt is the group's stored spelling. It is used to repoint the products, menu rows and
    // shared features, which name the group by that text.
    const QString spelt = requireGroup(db, group);
    // Uses the same-row test: a spelling-only rename skips the duplicate check and leaves the
    // referring tables as they are.
    if (newName.isValid() &&
        !exists(db, u"SELECT COUNT(*) FROM Q_Grups WHERE Grup = :g AND Grup = :n"_s,
                {{u"g"_s, group}, {u"n"_s, n}})) {
        if (taken(n))
            throw UserError(u"\"%1\" isimli grup zaten var (Mükerrer Kayıt)"_s.arg(n));
        const Params p{{u"n"_s, n}, {u"g"_s, spelt}};
        db.exec(u"UPDATE Q_ITEMS SET GRUP = :n WHERE GRUP = :g"_s, p);
        db.exec(u"UPDATE Q_Admin_Second SET GRUP = :n WHERE GRUP = :g"_s, p);
        db.exec(u"UPDATE Q_ITEMS_ORTAK SET ADI = :n WHERE ADI = :g"_s, p);
    }
    // Q_Grups itself is matched by SQL equality on the name as passed in, like the lookups above.
    updateRow(db, u"Q_Grups"_s, row, u"Grup = :g"_s, {{u"g"_s, group}});
    tx.commit();
    return n;
}

void deleteGroup(Db& db, const AdminAccess& access, const QString& group)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Products);
    // Every statement binds the group's stored spelling. The group is refused while any product is
    // in it; its menu rows and shared features are deleted with it.
    const Params g{{u"g"_s, requireGroup(db, group)}};
    Uses uses(db);
    uses.check(u"SELECT COUNT(*) FROM Q_ITEMS WHERE GRUP = :g"_s, g, u"ürün"_s);
    uses.refuseIfAny(u"\"%1\" grubu"_s.arg(group));
    db.exec(u"DELETE FROM Q_Admin_Second WHERE GRUP = :g"_s, g);
    db.exec(u"DELETE FROM Q_ITEMS_ORTAK WHERE ADI = :g"_s, g);
    db.exec(u"DELETE FROM Q_Grups WHERE Grup = :g"_s, g);
    tx.commit();
}

QString findProduct(Db& db, const QString& group, const QString& name)
{
    // The name is not a key column: it is compared as the order screen shows it.
    Query q = db.exec(u"SELECT KODU, ADI FROM Q_ITEMS WHERE GRUP = :g ORDER BY URUN_ID"_s,
                      {{u"g"_s, group}});
    // Rows are read in URUN_ID order. The first whose ADI equals name under the key rule gives the
    // code, trimmed; the result is empty when there is none.
    while (q.next()) {
        if (compareTextKeys(q.text(u"ADI"_s), name) == 0)
            return q.text(u"KODU"_s).trimmed();
    }
    return {};
}

// An empty code adds a product; otherwise code names it. On an edit, group and name default to the
// stored ones. Both must end up non-empty, and the group must exist.
QString saveProduct(Db& db, const AdminAccess& access, const QString& code,
                    const TypedValues& values)
{
    Row row = checkedValues(productFields(), values);
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Products);
    QString group = valueOf(row, u"GRUP"_s).toString();
    QString name = valueOf(row, u"ADI"_s).toString();
    if (!code.isEmpty()) {
        Query q = db.exec(u"SELECT GRUP, ADI FROM Q_ITEMS WHERE KODU = :k"_s, {{u"k"_s, code}});
        if (!q.next())
            throw UserError(u"\"%1\" kodlu ürün yok"_s.arg(code));
        if (group.isEmpty())
            group = q.text(u"GRUP"_s);
        if (name.isEmpty())
            name = q.text(u"ADI"_s);
    }
    if (group.isEmpty())
        throw UserError(u"Grup boş bırakılamaz"_s);
    if (name.isEmpty())
        throw UserError(u"Ürün Adı boş bırakılamaz"_s);
    requireGroup(db, group);
    const QString other = findProduct(db, group, name);
    // A product of the same name in the group is refused unless it is this product, with codes
    // compared under the key rule.
    if (!other.isEmpty() && (code.isEmpty() || compareTextKeys(other, code) != 0))
        throw UserError(u"\"%1\" grubunda \"%2\" isimli ürün zaten var (Mükerrer Kayıt)"_s.arg(
            group, name));
    if (!code.isEmpty()) {
        // row may still carry a new GRUP or ADI. The product keeps its code.
        updateRow(db, u"Q_ITEMS"_s, row, u"KODU = :k"_s, {{u"k"_s, code}});
        tx.commit();
        return code;
    }
    // The counter gives each terminal its own number; a number some product already has as
    // its code (typed in by hand or imported) is passed over.
    QString newCode;
    // Loops until the number is free as both KODU and receno, because the new product uses it for
    // both. Example: the counter gives 105 and a product already has code 105, so the next number
    // the counter gives is tried.
    do {
        newCode = QString::number(counters::nextProductNumber(db));
    } while (exists(db, u"SELECT COUNT(*) FROM Q_ITEMS WHERE KODU = :k OR receno = :k"_s,
                    {{u"k"_s, newCode}}));
    // A new product gets the generated code as KODU and receno and these starting values. The
    // typed values go on top.
    Row fresh = merged(defaultRow(u"Q_ITEMS"_s), {{u"KODU"_s, newCode}, {u"receno"_s, newCode},
                                                 {u"URUN"_s, true}, {u"BIRIMMIK"_s, 1.0},
                                                 {u"BIRIM"_s, u"Adet"_s}});
    insertRow(db, u"Q_ITEMS"_s, merged(fresh, row));
    tx.commit();
    return newCode;
}

// Refused while an open check line or a pending order uses the code, another product's recipe or
// feature points at it, or a required-item row names it. The product's own recipe and feature rows
// are deleted with it.
void deleteProduct(Db& db, const AdminAccess& access, const QString& code)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Products);
    requireProduct(db, code);
    const Params k{{u"k"_s, code}};
    Uses uses(db);
    uses.check(u"SELECT COUNT(*) FROM Q_master_detay WHERE ReceteKodu = :k"_s, k,
               u"açık adisyon satırı"_s);
    uses.check(u"SELECT COUNT(*) FROM Q_master_delete WHERE ReceteKodu = :k"_s, k,
               u"gönderilmeyi bekleyen sipariş"_s);
    uses.check(u"SELECT COUNT(*) FROM Q_ITEMS_DETAY WHERE StokKodu = :k AND NOT ReceteKodu = :k"_s,
               k, u"başka ürünün reçete satırı"_s);
    uses.check(u"SELECT COUNT(*) FROM Q_ITEMS_DETAYX WHERE KODU = :k AND NOT receno = :k"_s, k,
               u"ürün özelliği"_s);
    uses.check(u"SELECT COUNT(*) FROM Q_Items_D_Urun WHERE KODU = :k"_s, k,
               u"zorunlu ürün satırı"_s);
    uses.refuseIfAny(u"\"%1\" kodlu ürün"_s.arg(code));
    db.exec(u"DELETE FROM Q_ITEMS_DETAY WHERE ReceteKodu = :k"_s, k);
    db.exec(u"DELETE FROM Q_ITEMS_DETAYX WHERE receno = :k"_s, k);
    db.exec(u"DELETE FROM Q_ITEMS WHERE KODU = :k"_s, k);
    tx.commit();
}

// Adds or updates one feature of a product, keyed by receno and DETAY. DETAY comes only from the
// feature parameter, so a typed DETAY is dropped. A non-empty typed KODU must be an existing
// product.
void saveFeature(Db& db, const AdminAccess& access, const QString& code, const QString& feature,
                 const TypedValues& values)
{
    const QString text = keyText(feature, u"DETAY"_s, u"Q_ITEMS_DETAYX"_s, u"DETAY"_s);
    Row row = checkedValues(featureFields(), values);
    dropColumn(row, u"DETAY"_s);
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Products);
    requireProduct(db, code);
    const QVariant stock = valueOf(row, u"KODU"_s);
    if (stock.isValid() && !stock.toString().isEmpty())
        requireProduct(db, stock.toString());
    // An existing feature is found by the key rule and updated under its stored spelling.
    // Otherwise a new row copies the product's ADI.
    const QString spelt = sameKeyIn(
        db.exec(u"SELECT DETAY FROM Q_ITEMS_DETAYX WHERE receno = :k"_s, {{u"k"_s, code}}),
        u"DETAY"_s, text);
    if (!spelt.isEmpty()) {
        updateRow(db, u"Q_ITEMS_DETAYX"_s, row, u"receno = :k AND DETAY = :d"_s,
                  {{u"k"_s, code}, {u"d"_s, spelt}});
    } else {
        const QString name = db.scalar(u"SELECT ADI FROM Q_ITEMS WHERE KODU = :k"_s, {{u"k"_s, code}})
                                 .toString();
        insertRow(db, u"Q_ITEMS_DETAYX"_s,
                  merged(merged(defaultRow(u"Q_ITEMS_DETAYX"_s),
                                {{u"receno"_s, code}, {u"DETAY"_s, text}, {u"ADI"_s, name}}),
                         row));
    }
    tx.commit();
}

void deleteFeature(Db& db, const AdminAccess& access, const QString& code, const QString& feature)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Products);
    // The feature is matched by the key rule among the product's rows and deleted under its stored
    // spelling.
    const QString spelt = sameKeyIn(
        db.exec(u"SELECT DETAY FROM Q_ITEMS_DETAYX WHERE receno = :k"_s, {{u"k"_s, code}}),
        u"DETAY"_s, feature);
    if (spelt.isEmpty())
        throw UserError(u"\"%1\" kodlu üründe \"%2\" özelliği yok"_s.arg(code, feature));
    const Params key{{u"k"_s, code}, {u"d"_s, spelt}};
    db.exec(u"DELETE FROM Q_ITEMS_DETAYX WHERE receno = :k AND DETAY = :d"_s, key);
    tx.commit();
}

void saveSharedFeature(Db& db, const AdminAccess& access, const QString& group,
                       const QString& feature, const TypedValues& values)
{
    // Follows the same pattern as saveFeature, but for a group. Rows are keyed by ADI, holding the
    // group's stored name, and by OZELLIK.
    const QString text = keyText(feature, u"OZELLIK"_s, u"Q_ITEMS_ORTAK"_s, u"OZELLIK"_s);
    Row row = checkedValues(sharedFeatureFields(), values);
    dropColumn(row, u"OZELLIK"_s);
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Products);
    // The group's name as the group list spells it.
    const QString name = requireGroup(db, group);
    const QVariant stock = valueOf(row, u"KODU"_s);
    if (stock.isValid() && !stock.toString().isEmpty())
        requireProduct(db, stock.toString());
    const QString spelt = sameKeyIn(
        db.exec(u"SELECT OZELLIK FROM Q_ITEMS_ORTAK WHERE ADI = :g"_s, {{u"g"_s, name}}),
        u"OZELLIK"_s, text);
    if (!spelt.isEmpty()) {
        updateRow(db, u"Q_ITEMS_ORTAK"_s, row, u"ADI = :g AND OZELLIK = :o"_s,
                  {{u"g"_s, name}, {u"o"_s, spelt}});
    } else {
        insertRow(db, u"Q_ITEMS_ORTAK"_s,
                  merged(merged(defaultRow(u"Q_ITEMS_ORTAK"_s),
                                {{u"ADI"_s, name}, {u"OZELLIK"_s, text}}),
                         row));
    }
    tx.commit();
}

void deleteSharedFeature(Db& db, const AdminAccess& access, const QString& group,
                         const QString& feature)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Products);
    // The group and the feature are both resolved to their stored spellings before the delete
    // binds them.
    const QString name = requireGroup(db, group);
    const QString spelt = sameKeyIn(
        db.exec(u"SELECT OZELLIK FROM Q_ITEMS_ORTAK WHERE ADI = :g"_s, {{u"g"_s, name}}),
        u"OZELLIK"_s, feature);
    if (spelt.isEmpty())
        throw UserError(u"\"%1\" grubunda \"%2\" ortak özelliği yok"_s.arg(group, feature));
    const Params key{{u"g"_s, name}, {u"o"_s, spelt}};
    db.exec(u"DELETE FROM Q_ITEMS_ORTAK WHERE ADI = :g AND OZELLIK = :o"_s, key);
    tx.commit();
}

// Adds or updates the line for ingredient in code's recipe. StokKodu comes only from the
// parameter. The ingredient must exist and differ from code, compared trimmed and
// case-insensitively.
void saveRecipeLine(Db& db, const AdminAccess& access, const QString& code,
                    const QString& ingredient, const TypedValues& values)
{
    Row row = checkedValues(recipeFields(), values);
    dropColumn(row, u"StokKodu"_s);
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Products);
    requireProduct(db, code);
    Query item = db.exec(u"SELECT KODU, ADI, MALIYET, KDV, AMBMIKTAR FROM Q_ITEMS WHERE KODU = :k"_s,
                         {{u"k"_s, ingredient}});
    if (!item.next())
        throw UserError(u"\"%1\" kodlu stok kartı yok"_s.arg(ingredient));
    if (QString::compare(item.text(u"KODU"_s).trimmed(), code.trimmed(), Qt::CaseInsensitive) == 0)
        throw UserError(u"Bir ürün kendi reçetesinde olamaz"_s);
    const Params key{{u"k"_s, code}, {u"s"_s, ingredient}};
    const bool existing = exists(
        db, u"SELECT COUNT(*) FROM Q_ITEMS_DETAY WHERE ReceteKodu = :k AND StokKodu = :s"_s, key);
    // Miktar is required only for a new line; an edit keeps the stored amount when none is typed.
    if (!existing && !valueOf(row, u"Miktar"_s).isValid())
        throw UserError(u"Miktar boş bırakılamaz"_s);
    const double cost = item.number(u"MALIYET"_s);
    // Name, cost and KDV are copied from the ingredient on every save. Fiyati takes the cost only
    // when no price is typed, and typed values then override the copies.
    Row copied{{u"StokAdi"_s, item.text(u"ADI"_s)}, {u"afiyat"_s, cost},
               {u"KDV"_s, item.number(u"KDV"_s)}};
    if (!valueOf(row, u"Fiyati"_s).isValid())
        copied.emplace_back(u"Fiyati"_s, cost);
    row = merged(copied, row);
    if (existing) {
        updateRow(db, u"Q_ITEMS_DETAY"_s, row, u"ReceteKodu = :k AND StokKodu = :s"_s, key);
        // On an edit, Tutar is recomputed in SQL from the stored Miktar and Fiyati after the
        // update, so it follows whichever of them changed. Example: Miktar 0.2 and Fiyati 50 give
        // Tutar 10.
        db.exec(u"UPDATE Q_ITEMS_DETAY SET Tutar = Miktar * Fiyati WHERE ReceteKodu = :k AND "
                u"StokKodu = :s"_s,
                key);
    } else {
        // On an insert, Tutar is computed here. With no typed Fiyati the price is the cost, so
        // Miktar 2 at a cost of 3.5 gives 7.
        const double qty = valueOf(row, u"Miktar"_s).toDouble();
        const double price = valueOf(row, u"Fiyati"_s).toDouble();
        insertRow(db, u"Q_ITEMS_DETAY"_s,
                  merged(merged(defaultRow(u"Q_ITEMS_DETAY"_s),
                                {{u"ReceteKodu"_s, code},
                                 {u"StokKodu"_s, item.text(u"KODU"_s)},
                                 {u"receno"_s, code},
                                 {u"AMBMIKTAR"_s, item.text(u"AMBMIKTAR"_s)},
                                 {u"Tutar"_s, qty * price}}),
                         row));
    }
    tx.commit();
}

void deleteRecipeLine(Db& db, const AdminAccess& access, const QString& code,
                      const QString& ingredient)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Products);
    const Params key{{u"k"_s, code}, {u"s"_s, ingredient}};
    if (!exists(db, u"SELECT COUNT(*) FROM Q_ITEMS_DETAY WHERE ReceteKodu = :k AND StokKodu = :s"_s,
                key))
        throw UserError(u"\"%1\" reçetesinde \"%2\" yok"_s.arg(code, ingredient));
    db.exec(u"DELETE FROM Q_ITEMS_DETAY WHERE ReceteKodu = :k AND StokKodu = :s"_s, key);
    tx.commit();
}

// --- "Client Setup" -----------------------------------------------------------------------

void saveTerminal(Db& db, const AdminAccess& access, const QString& clientId,
                  const TypedValues& values)
{
    // The client id is checked as a name of q_admin_c before the transaction opens. A non-empty
    // typed dpos must be an existing hall.
    const QString id = keyText(clientId, u"Client No"_s, u"q_admin_c"_s, u"clnum"_s);
    Row row = checkedValues(terminalFields(), values);
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::ClientSetup);
    const QVariant dpos = valueOf(row, u"dpos"_s);
    if (dpos.isValid() && !dpos.toString().isEmpty())
        requireHall(db, dpos.toString());
    const Params key{{u"c"_s, id}};
    if (exists(db, u"SELECT COUNT(*) FROM q_admin_c WHERE clnum = :c"_s, key)) {
        // An existing terminal gets only the typed columns written.
        updateRow(db, u"q_admin_c"_s, row, u"clnum = :c"_s, key);
    } else {
        // A new terminal lays its map and tiles out in usable columns unless told.
        insertRow(db, u"q_admin_c"_s,
                  merged(merged(defaultRow(u"q_admin_c"_s),
                                {{u"clnum"_s, id}, {u"kolon"_s, 6.0}, {u"grupfont"_s, 3.0},
                                 {u"urunfont"_s, 4.0}}),
                         row));
    }
    tx.commit();
}

void deleteTerminal(Db& db, const AdminAccess& access, const QString& clientId)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::ClientSetup);
    const Params key{{u"c"_s, clientId}};
    if (!exists(db, u"SELECT COUNT(*) FROM q_admin_c WHERE clnum = :c"_s, key))
        throw UserError(u"\"%1\" terminalinin ayarı yok"_s.arg(clientId));
    db.exec(u"DELETE FROM q_admin_c WHERE clnum = :c"_s, key);
    tx.commit();
}

// --- Later pages ---------------------------------------------------------------------------

namespace {

// A row named by its row number (as the lists key it).
qint64 rowNumber(const QString& key, const QString& what)
{
    // A key that is not a whole number above zero is reported as a missing row. " 12 " gives 12,
    // while "abc", "0" and "-3" throw.
    bool ok = false;
    const qint64 n = key.trimmed().toLongLong(&ok);
    if (!ok || n <= 0)
        throw UserError(u"\"%1\" numaralı %2 yok"_s.arg(key, what));
    return n;
}

} // namespace

void saveListing(Db& db, const AdminAccess& access, const QString& code, const TypedValues& values)
{
    // Only ENHIT and SIRA may be set here. Any other typed column is refused, named by its
    // caption, or by its column name when listingFields has no such field.
    for (const auto& [column, value] : values) {
        if (column.compare(u"ENHIT"_s, Qt::CaseInsensitive) != 0 &&
            column.compare(u"SIRA"_s, Qt::CaseInsensitive) != 0) {
            const AdminField* f = listingFields().field(column);
            throw UserError(u"%1 burada değiştirilemez (Ürün - Grup Listesi)"_s.arg(
                f ? f->caption : column));
        }
    }
    Row row = checkedValues(listingFields(), values);
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    requireProduct(db, code);
    updateRow(db, u"Q_ITEMS"_s, row, u"KODU = :k"_s, {{u"k"_s, code}});
    tx.commit();
}

// An empty id adds a rate; otherwise id is the row number. On an edit, the day, currency and
// selling rate default to the stored ones, with the stored day cut to midnight.
QString saveRate(Db& db, const AdminAccess& access, const QString& id, const TypedValues& values)
{
    Row row = checkedValues(rateFields(), values);
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    QDateTime day = valueOf(row, u"kurdate"_s).toDateTime();
    QString currency = valueOf(row, u"kisa"_s).toString();
    QVariant selling = valueOf(row, u"tlsat"_s);
    qint64 number = 0;
    if (!id.isEmpty()) {
        number = rowNumber(id, u"kur"_s);
        Query q = db.exec(u"SELECT kurdate, kisa, tlsat FROM kur WHERE auto_no = :n"_s,
                          {{u"n"_s, number}});
        if (!q.next())
            throw UserError(u"\"%1\" numaralı kur yok"_s.arg(id));
        if (!day.isValid())
            day = QDateTime(q.dateTime(u"kurdate"_s).date(), QTime(0, 0));
        if (currency.isEmpty())
            currency = q.text(u"kisa"_s).trimmed();
        if (!selling.isValid())
            selling = q.number(u"tlsat"_s);
    }
    if (!day.isValid())
        throw UserError(u"Tarih boş bırakılamaz"_s);
    if (currency.isEmpty())
        throw UserError(u"Döviz Adı boş bırakılamaz"_s);
    // The check and the payment screen convert with the selling rate.
    if (!selling.isValid() || selling.toDouble() <= 0)
        throw UserError(u"Satış Fiyatı sıfırdan büyük olmalı"_s);
    // One rate per currency and day: a second would make the day's rate depend on row order.
    Query same = db.exec(u"SELECT auto_no, kisa FROM kur WHERE kurdate >= :d0 AND kurdate < :d1"_s,
                         {{u"d0"_s, day}, {u"d1"_s, day.addDays(1)}});
    // The same day's rows are compared by currency under the key rule, and the edited row is
    // skipped by its number.
    while (same.next()) {
        if (same.value(u"auto_no"_s).toLongLong() != number &&
            compareTextKeys(same.text(u"kisa"_s), currency) == 0)
            throw UserError(u"%1 için %2 kuru zaten girilmiş (Mükerrer Kayıt)"_s.arg(
                day.date().toString(u"dd.MM.yyyy"_s), currency));
    }
    if (number == 0) {
        Row fresh = merged(defaultRow(u"kur"_s), {{u"ad"_s, currency}});
        insertRow(db, u"kur"_s, merged(fresh, row));
        // The new row's number is read back as the largest auto_no, inside the same transaction.
        number = db.scalar(u"SELECT MAX(auto_no) FROM kur"_s).toLongLong();
    } else {
        updateRow(db, u"kur"_s, row, u"auto_no = :n"_s, {{u"n"_s, number}});
    }
    tx.commit();
    return QString::number(number);
}

void deleteRate(Db& db, const AdminAccess& access, const QString& id)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    // The id must parse as a row number, and the row must exist, before it is deleted.
    const qint64 n = rowNumber(id, u"kur"_s);
    if (!exists(db, u"SELECT COUNT(*) FROM kur WHERE auto_no = :n"_s, {{u"n"_s, n}}))
        throw UserError(u"\"%1\" numaralı kur yok"_s.arg(id));
    db.exec(u"DELETE FROM kur WHERE auto_no = :n"_s, {{u"n"_s, n}});
    tx.commit();
}

QString findRate(Db& db, const QDate& day, const QString& currency)
{
    // Returns the number of that day's rate for the currency as trimmed text, or empty when there
    // is none. The day runs from midnight up to the next midnight.
    Query q = db.exec(u"SELECT auto_no, kisa FROM kur WHERE kurdate >= :d0 AND kurdate < :d1"_s,
                      {{u"d0"_s, QDateTime(day, QTime(0, 0))},
                       {u"d1"_s, QDateTime(day.addDays(1), QTime(0, 0))}});
    while (q.next()) {
        if (compareTextKeys(q.text(u"kisa"_s), currency) == 0)
            return q.text(u"auto_no"_s).trimmed();
    }
    return {};
}

// Checks the barcode layout on the whole row as it will stand: defaults first, then the stored row
// for an edit, then the typed values.
QString saveScaleCode(Db& db, const AdminAccess& access, const QString& id,
                      const TypedValues& values)
{
    Row row = checkedValues(scaleFields(), values);
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    qint64 number = 0;
    // Merging with an empty change list just copies the default row. Its column list is then
    // filled from the stored row.
    Row all = merged(defaultRow(u"Q_Terazi_par"_s), {});
    if (!id.isEmpty()) {
        number = rowNumber(id, u"terazi ayarı"_s);
        Query q = db.exec(u"SELECT * FROM Q_Terazi_par WHERE T_ID = :n"_s, {{u"n"_s, number}});
        if (!q.next())
            throw UserError(u"\"%1\" numaralı terazi ayarı yok"_s.arg(id));
        // Each default column takes the stored value, so all holds every column that the default
        // row lists.
        for (auto& [column, value] : all)
            value = q.value(column);
    }
    all = merged(all, row);
    // The parts of a code lie inside it: a product number and a weight are read from it.
    const auto whole = [&](const QString& c) { return valueOf(all, c).toLongLong(); };
    const qint64 start = whole(u"Baslama"_s), product = whole(u"stokkodu"_s),
                 kilo = whole(u"kilo"_s), gram = whole(u"gram"_s),
                 length = whole(u"barkodsayisi"_s);
    // Both a product digit count and a weight digit count (kilo plus gram) are required.
    if (product == 0 || kilo + gram == 0)
        throw UserError(u"Stokkodu ile Kg ya da Gram basamak sayısı girilmeli"_s);
    // Baslama is a start position counted from 1, with 0 read as 1. Example: start 3, product 5,
    // kilo 2 and gram 3 need 2 + 5 + 2 + 3 = 12 digits, so barkodsayisi 13 is accepted and 11
    // refused. A length of 0 skips the check.
    if (length > 0 && std::max<qint64>(start, 1) - 1 + product + kilo + gram > length)
        throw UserError(u"Baslama, Stokkodu, Kg ve Gram barkodsayisi (%1) basamağa sığmıyor"_s.arg(
            length));
    if (number == 0) {
        // A new row is inserted with all, defaults included, while an edit writes only the typed
        // columns.
        insertRow(db, u"Q_Terazi_par"_s, all);
        number = db.scalar(u"SELECT MAX(T_ID) FROM Q_Terazi_par"_s).toLongLong();
    } else {
        updateRow(db, u"Q_Terazi_par"_s, row, u"T_ID = :n"_s, {{u"n"_s, number}});
    }
    tx.commit();
    return QString::number(number);
}

void deleteScaleCode(Db& db, const AdminAccess& access, const QString& id)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    const qint64 n = rowNumber(id, u"terazi ayarı"_s);
    if (!exists(db, u"SELECT COUNT(*) FROM Q_Terazi_par WHERE T_ID = :n"_s, {{u"n"_s, n}}))
        throw UserError(u"\"%1\" numaralı terazi ayarı yok"_s.arg(id));
    db.exec(u"DELETE FROM Q_Terazi_par WHERE T_ID = :n"_s, {{u"n"_s, n}});
    tx.commit();
}

// Uses the same add-or-rename pattern as saveExpensePlace, on the ARACNO column of Q_U_Arac, with
// the Users screen's rights.
QString saveServiceStaff(Db& db, const AdminAccess& access, const QString& person,
                         const QString& name)
{
    const QString n = keyText(name, u"Personel"_s, u"Q_U_Arac"_s, u"ARACNO"_s);
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Users);
    const QString taken = sameKeyIn(db.exec(u"SELECT ARACNO FROM Q_U_Arac"_s), u"ARACNO"_s, n);
    if (person.isEmpty()) {
        if (!taken.isEmpty())
            throw UserError(u"\"%1\" isimli personel zaten var (Mükerrer Kayıt)"_s.arg(n));
        insertRow(db, u"Q_U_Arac"_s, {{u"ARACNO"_s, n}});
        tx.commit();
        return n;
    }
    const QString old = sameKeyIn(db.exec(u"SELECT ARACNO FROM Q_U_Arac"_s), u"ARACNO"_s, person);
    if (old.isEmpty())
        throw UserError(u"\"%1\" isimli personel yok"_s.arg(person));
    if (!taken.isEmpty() && compareTextKeys(taken, old) != 0)
        throw UserError(u"\"%1\" isimli personel zaten var (Mükerrer Kayıt)"_s.arg(n));
    db.exec(u"UPDATE Q_U_Arac SET ARACNO = :n WHERE ARACNO = :o"_s, {{u"n"_s, n}, {u"o"_s, old}});
    tx.commit();
    return n;
}

void deleteServiceStaff(Db& db, const AdminAccess& access, const QString& person)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Users);
    // The person is found by the key rule and deleted under the stored spelling.
    const QString old = sameKeyIn(db.exec(u"SELECT ARACNO FROM Q_U_Arac"_s), u"ARACNO"_s, person);
    if (old.isEmpty())
        throw UserError(u"\"%1\" isimli personel yok"_s.arg(person));
    db.exec(u"DELETE FROM Q_U_Arac WHERE ARACNO = :o"_s, {{u"o"_s, old}});
    tx.commit();
}

// The row stores a product's code, name and group. KODU cannot be typed; the product is picked by
// ADI and, optionally, GRUP.
QString saveRequiredItem(Db& db, const AdminAccess& access, const QString& id,
                         const TypedValues& values)
{
    for (const auto& [column, value] : values) {
        if (column.compare(u"KODU"_s, Qt::CaseInsensitive) == 0)
            throw UserError(u"Kodu ürünün kodudur; Ürün Adı ve Grup ile seçilir"_s);
    }
    Row row = checkedValues(requiredItemFields(), values);
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Products);
    QString name = valueOf(row, u"ADI"_s).toString();
    QString group = valueOf(row, u"GRUP"_s).toString().trimmed();
    qint64 number = 0;
    if (!id.isEmpty()) {
        number = rowNumber(id, u"zorunlu ürün"_s);
        Query q = db.exec(u"SELECT ADI, GRUP FROM Q_Items_D_Urun WHERE MD_ID = :n"_s,
                          {{u"n"_s, number}});
        if (!q.next())
            throw UserError(u"\"%1\" numaralı zorunlu ürün yok"_s.arg(id));
        if (!valueOf(row, u"ADI"_s).isValid())
            name = q.text(u"ADI"_s);
        if (!valueOf(row, u"GRUP"_s).isValid())
            group = q.text(u"GRUP"_s).trimmed();
    }
    // The row takes the code of the product of that name (in its group when one is given).
    Query q = db.exec(u"SELECT KODU, ADI, GRUP FROM Q_ITEMS WHERE URUN = :on ORDER BY URUN_ID"_s,
                      {{u"on"_s, true}});
    QString code, spelt, ownGroup;
    int found = 0;
    // Only rows with URUN set are read. Every match under the key rule is counted, but only the
    // first in URUN_ID order is kept. No match is refused, and so is more than one, with a request
    // for a group.
    while (q.next()) {
        if (compareTextKeys(q.text(u"ADI"_s), name) != 0)
            continue;
        if (!group.isEmpty() && compareTextKeys(q.text(u"GRUP"_s), group) != 0)
            continue;
        if (++found == 1) {
            code = q.text(u"KODU"_s).trimmed();
            spelt = q.text(u"ADI"_s);
            ownGroup = q.text(u"GRUP"_s);
        }
    }
    if (found == 0)
        throw UserError(group.isEmpty()
                            ? u"\"%1\" isimli ürün yok"_s.arg(name)
                            : u"\"%1\" grubunda \"%2\" isimli ürün yok"_s.arg(group, name));
    if (found > 1)
        throw UserError(u"\"%1\" isimli birden çok ürün var; Grup giriniz"_s.arg(name));
    // Name and group are stored as the product row spells them, not as typed.
    const Row stored{{u"KODU"_s, code}, {u"ADI"_s, spelt}, {u"GRUP"_s, ownGroup}};
    // Another required-item row with the same code counts as a duplicate; the edited row itself is
    // excluded by its MD_ID.
    const QString duplicate = db.scalar(
        u"SELECT MD_ID FROM Q_Items_D_Urun WHERE KODU = :k AND MD_ID <> :n"_s,
        {{u"k"_s, code}, {u"n"_s, number}}).toString();
    if (!duplicate.isEmpty())
        throw UserError(u"\"%1\" zaten zorunlu ürün (Mükerrer Kayıt)"_s.arg(spelt));
    if (number == 0) {
        insertRow(db, u"Q_Items_D_Urun"_s, stored);
        number = db.scalar(u"SELECT MAX(MD_ID) FROM Q_Items_D_Urun"_s).toLongLong();
    } else {
        updateRow(db, u"Q_Items_D_Urun"_s, stored, u"MD_ID = :n"_s, {{u"n"_s, number}});
    }
    tx.commit();
    return QString::number(number);
}

void deleteRequiredItem(Db& db, const AdminAccess& access, const QString& id)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Products);
    const qint64 n = rowNumber(id, u"zorunlu ürün"_s);
    if (!exists(db, u"SELECT COUNT(*) FROM Q_Items_D_Urun WHERE MD_ID = :n"_s, {{u"n"_s, n}}))
        throw UserError(u"\"%1\" numaralı zorunlu ürün yok"_s.arg(id));
    db.exec(u"DELETE FROM Q_Items_D_Urun WHERE MD_ID = :n"_s, {{u"n"_s, n}});
    tx.commit();
}

// Stores or clears the picture of a group or a product. A non-empty picture must be at most
// kPictureLimit bytes and readable by QImage. The message rounds its size up to whole KB, so 1025
// bytes shows as 2 KB.
void setPicture(Db& db, const AdminAccess& access, Definition kind, const QString& key,
                const QByteArray& picture)
{
    if (kind != Definition::Group && kind != Definition::Product)
        throw UserError(u"Resim yalnız grup ve ürün için saklanır"_s);
    if (!picture.isEmpty()) {
        if (picture.size() > kPictureLimit)
            throw UserError(u"Resim en çok %1 KB olabilir (bu %2 KB)"_s.arg(kPictureLimit / 1024)
                                .arg((picture.size() + 1023) / 1024));
        if (QImage::fromData(picture).isNull())
            throw UserError(u"Dosya okunabilen bir resim değil (PNG, JPEG, BMP)"_s);
    }
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Products);
    // An empty picture is bound as a null value typed as QByteArray, so the column is cleared.
    const QVariant value = picture.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray))
                                             : QVariant(picture);
    if (kind == Definition::Group) {
        // A group is written under its stored spelling, a product under the code as given.
        const QString g = requireGroup(db, key);
        db.exec(u"UPDATE Q_Grups SET resim = :r WHERE Grup = :g"_s, {{u"r"_s, value}, {u"g"_s, g}});
    } else {
        requireProduct(db, key);
        db.exec(u"UPDATE Q_ITEMS SET resim = :r WHERE KODU = :k"_s,
                {{u"r"_s, value}, {u"k"_s, key}});
    }
    tx.commit();
}

// Reads without an admin check. Any kind other than Group reads from Q_ITEMS, and a missing row or
// a null column gives an empty array.
QByteArray readPicture(Db& db, Definition kind, const QString& key)
{
    const QVariant v = kind == Definition::Group
                           ? db.scalar(u"SELECT resim FROM Q_Grups WHERE Grup = :k"_s, {{u"k"_s, key}})
                           : db.scalar(u"SELECT resim FROM Q_ITEMS WHERE KODU = :k"_s, {{u"k"_s, key}});
    return v.toByteArray();
}

} // namespace ostrima

// --- "Döviz Tanımları" ----------------------------------------------------------------------

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// What carries a currency's code: the rates and the cash desk's journals. Codes are compared
// as keys in the small tables; the cash journal holds the code as the exchange wrote it.
void currencyUses(Db& db, const QString& code, QStringList& found)
{
    // keyed reads every row of a query and counts the rows where any listed column equals code
    // under the key rule. A row where both columns match counts once.
    auto keyed = [&](const QString& sql, const QStringList& columns) {
        qint64 n = 0;
        Query q = db.exec(sql);
        while (q.next()) {
            for (const QString& c : columns) {
                if (compareTextKeys(q.text(c), code) == 0) {
                    ++n;
                    break;
                }
            }
        }
        return n;
    };
    if (const qint64 n = keyed(u"SELECT kisa FROM kur"_s, {u"kisa"_s}))
        found << u"%1 kur"_s.arg(n);
    if (const qint64 n = keyed(u"SELECT kisa, kisacevir FROM exchanget"_s,
                               {u"kisa"_s, u"kisacevir"_s}))
        found << u"%1 döviz bozdurma"_s.arg(n);
    // The cash journal is matched by plain SQL equality on the code as passed in, which callers
    // trim.
    const qint64 cash =
        db.scalar(u"SELECT COUNT(*) FROM Q_kasa_detay WHERE Q_odemetipi = :c"_s, {{u"c"_s, code}})
            .toLongLong();
    if (cash > 0)
        found << u"%1 kasa hareketi"_s.arg(cash);
}

// The code as its row spells it (blanks included), for statements that name the row.
QString storedCurrency(Db& db, const QString& currency)
{
    return sameKeyIn(db.exec(u"SELECT kisa FROM kurtanim"_s), u"kisa"_s, currency);
}

} // namespace

// Returns the stored code with blanks trimmed, or empty when no currency matches under the key
// rule.
QString findCurrency(Db& db, const QString& currency)
{
    return storedCurrency(db, currency).trimmed();
}

// An empty currency adds one; otherwise the edit applies to the row found by the key rule. A clash
// with another currency is refused.
QString saveCurrency(Db& db, const AdminAccess& access, const QString& currency,
                     const TypedValues& values)
{
    Row row = checkedValues(currencyFields(), values);
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    const QVariant typedCode = valueOf(row, u"kisa"_s);
    const QString code = typedCode.isValid() ? typedCode.toString() : currency.trimmed();
    const QString taken = findCurrency(db, code);
    if (currency.isEmpty()) {
        if (code.isEmpty())
            throw UserError(u"Döviz Kodu boş bırakılamaz"_s);
        if (!taken.isEmpty())
            throw UserError(u"\"%1\" dövizi zaten var (Mükerrer Kayıt)"_s.arg(taken));
        insertRow(db, u"kurtanim"_s, merged(defaultRow(u"kurtanim"_s), row));
        tx.commit();
        return code;
    }
    const QString old = storedCurrency(db, currency);
    if (old.isEmpty())
        throw UserError(u"\"%1\" dövizi yok"_s.arg(currency));
    if (!taken.isEmpty() && compareTextKeys(taken, old) != 0)
        throw UserError(u"\"%1\" dövizi zaten var (Mükerrer Kayıt)"_s.arg(taken));
    // Only a change under the key rule counts as a change of code. Such a change is refused while
    // rates, exchanges or cash records use the old code; a spelling-only change skips this check.
    if (compareTextKeys(code, old) != 0) {
        QStringList found;
        currencyUses(db, old.trimmed(), found);
        if (!found.isEmpty())
            throw UserError(u"\"%1\" döviz kodu değiştirilemez; kullanan: %2"_s.arg(
                old.trimmed(), found.join(u", "_s)));
    }
    // Binds the stored spelling, blanks included, so the WHERE clause hits the exact row.
    updateRow(db, u"kurtanim"_s, row, u"kisa = :o"_s, {{u"o"_s, old}});
    tx.commit();
    return code;
}

void deleteCurrency(Db& db, const AdminAccess& access, const QString& currency)
{
    Transaction tx(db);
    requireAdmin(db, access, AdminScreen::Settings);
    const QString old = storedCurrency(db, currency);
    if (old.isEmpty())
        throw UserError(u"\"%1\" dövizi yok"_s.arg(currency));
    // The uses found by currencyUses are passed into Uses only for its shared refusal message.
    Uses uses(db);
    QStringList found;
    currencyUses(db, old.trimmed(), found);
    for (const QString& f : found)
        uses.add(f);
    uses.refuseIfAny(u"\"%1\" dövizi"_s.arg(old.trimmed()));
    db.exec(u"DELETE FROM kurtanim WHERE kisa = :o"_s, {{u"o"_s, old}});
    tx.commit();
}

} // namespace ostrima
