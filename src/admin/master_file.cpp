/*
 * Writes a site's master data to a JSON text and loads such a text into a site that has none.
 * `masterTables` lists each table with the columns that order its rows, an optional column list,
 * the columns left out and an optional row condition; `exported` turns each entry into the columns
 * actually carried. Export reads every listed table, converts values with `toJson` and sorts rows
 * with `compareJson`, so the same data gives the same bytes. Import checks the header, table
 * names, column names and every value with `fromJson` before writing. Only then does it open a
 * transaction, check that the site is empty, insert the rows in list order and raise the product
 * counter.
 */
#include "admin/master_file.h"

#include <algorithm>
#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>

#include "core/errors.h"
#include "admin/admin_fields.h"
#include "core/typed_text.h"
#include "data/db.h"
#include "data/row_writer.h"
#include "data/schema.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Import refuses a file whose `surum` differs from this number, whether larger or smaller.
constexpr int kFormatVersion = 1;
// Written as `bicim`; import refuses a file whose `bicim` is anything else or is missing.
const QString kFormat = u"ostrima-ana-veri"_s;

// One exported table. Empty `columns` means every column but identity keys and those in `left`;
// names in both lists are matched case-insensitively against the schema.
struct MasterTable {
    QString name;
    QStringList order;    // columns that order the rows
    QStringList columns;  // only these, when given
    QStringList left;     // columns left out (running figures, pictures)
    // The condition may use `:off`, which export binds to false.
    QString where = {};   // which rows (a fixed condition)
};

// clang-format off
const std::vector<MasterTable>& masterTables()
{
    // The order here is also the insert order on import, so halls come before their tables, menu
    // and routing rows, and groups come before their products and features.
    static const std::vector<MasterTable> t = {
        {u"Q_Department"_s, {u"DEPARTMENT"_s}, {}, {}},
        {u"Q_CATEGORY"_s, {u"CATEGORY"_s}, {}, {}},
        {u"Q_Grups"_s, {u"Grup"_s}, {}, {u"resim"_s}},
        {u"Q_Admin"_s, {u"hall_name"_s}, {}, {}},
        // Permanent tables only: a hall that opens tables by name deletes them at closing.
        {u"Q_master_table"_s, {u"hall_name"_s, u"sira"_s, u"Masa"_s},
         {u"hall_name"_s, u"Masa"_s, u"masaadi"_s, u"sira"_s, u"RNK"_s}, {},
         u"hall_name IN (SELECT hall_name FROM Q_Admin WHERE masaac = :off)"_s},
        {u"Q_Admin_Second"_s, {u"hall_name"_s, u"articel_id"_s, u"GRUP"_s}, {}, {}},
        {u"Q_Admin_Details"_s, {u"hall_name"_s, u"DEPARTMENT"_s}, {}, {}},
        {u"Q_ITEMS"_s, {u"KODU"_s}, {}, {u"resim"_s}},
        {u"Q_ITEMS_DETAY"_s, {u"ReceteKodu"_s, u"StokKodu"_s}, {}, {}},
        {u"Q_ITEMS_DETAYX"_s, {u"receno"_s, u"DETAY"_s}, {}, {}},
        {u"Q_ITEMS_ORTAK"_s, {u"ADI"_s, u"OZELLIK"_s}, {}, {}},
        {u"Q_odemetipi"_s, {u"SIRA"_s, u"odemetipi"_s}, {}, {}},
        {u"Q_masraflar"_s, {u"MASRAFYERI"_s}, {}, {}},
        {u"Q_userkontrol"_s, {u"username"_s}, {}, {}},
        {u"Q_Kasa"_s, {u"KASAADI"_s}, {}, {u"devirtop"_s}},
        {u"Q_U_Arac"_s, {u"ARACNO"_s}, {}, {}},
        {u"q_admin_c"_s, {u"clnum"_s}, {}, {}},
        {u"Q_oyun"_s, {u"oyun"_s}, {}, {}},
        {u"kurtanim"_s, {u"kisa"_s}, {}, {}},
        {u"Q_Terazi_par"_s, {u"Baslama"_s}, {}, {}},
        {u"Q_Items_D_Urun"_s, {u"GRUP"_s, u"ADI"_s}, {}, {}},
    };
    return t;
}
// clang-format on

bool isKey(ColumnType t)
{
    // Identity columns are never exported, so imported rows get fresh row numbers from the
    // database.
    return t == ColumnType::Identity || t == ColumnType::IntIdentity;
}

std::vector<const ColumnDef*> exported(const MasterTable& m)
{
    // Columns follow the schema's order; that order is also the last tie-breaker of the row sort.
    std::vector<const ColumnDef*> out;
    for (const ColumnDef& c : siteSchema().table(m.name)->columns) {
        if (isKey(c.type) || m.left.contains(c.name, Qt::CaseInsensitive))
            continue;
        if (!m.columns.isEmpty() && !m.columns.contains(c.name, Qt::CaseInsensitive))
            continue;
        out.push_back(&c);
    }
    return out;
}

bool isText(ColumnType t)
{
    // In `fromJson`, a JSON null in a column of one of these types becomes an empty string instead
    // of NULL.
    return t == ColumnType::Text || t == ColumnType::WideText || t == ColumnType::FixedText;
}

QJsonValue toJson(const ColumnDef& c, const QVariant& v)
{
    // NULL is written as JSON null for every type. A non-finite float is also written as null,
    // since JSON has no NaN or infinity.
    if (v.isNull())
        return QJsonValue::Null;
    switch (c.type) {
    case ColumnType::Float: {
        const double d = v.toDouble();
        return std::isfinite(d) ? QJsonValue(d) : QJsonValue::Null;
    }
    case ColumnType::Int:
    case ColumnType::BigInt:
        return QJsonValue(v.toLongLong());
    case ColumnType::Bit:
        return QJsonValue(bitValue(v));
    case ColumnType::DateTime:
        return QJsonValue(v.toDateTime().toString(Qt::ISODate));
    default:
        return QJsonValue(v.toString());
    }
}

// Rows in a fixed order: by the table's order columns, then by everything else.
int compareJson(const QJsonValue& a, const QJsonValue& b)
{
    // Two numbers compare by value. Anything else compares as text, with a non-string written as
    // compact JSON: null becomes "[null]" and 7 becomes "[7]". As text, "10" sorts before "9".
    if (a.isDouble() && b.isDouble())
        return a.toDouble() < b.toDouble() ? -1 : a.toDouble() > b.toDouble() ? 1 : 0;
    const QString sa = a.isString() ? a.toString() : QString::fromUtf8(QJsonDocument(QJsonArray{a}).toJson(QJsonDocument::Compact));
    const QString sb = b.isString() ? b.toString() : QString::fromUtf8(QJsonDocument(QJsonArray{b}).toJson(QJsonDocument::Compact));
    return sa.compare(sb);
}

QVariant fromJson(const MasterTable& m, int rowNo, const ColumnDef& c, const QJsonValue& v)
{
    // The place named in every refusal, for example "Q_ITEMS satır 3, KODU".
    const QString where = u"%1 satır %2, %3"_s.arg(m.name).arg(rowNo).arg(c.name);
    if (v.isNull())
        return isText(c.type) ? QVariant(u""_s) : QVariant();
    switch (c.type) {
    case ColumnType::Float:
        if (!v.isDouble())
            throw UserError(u"%1: sayı olmalı"_s.arg(where));
        return v.toDouble();
    case ColumnType::Int:
    case ColumnType::BigInt:
        // A whole number is a JSON number equal to its floor. So 4.0 loads as 4, and 4.5 or "4" is
        // refused.
        if (!v.isDouble() || std::floor(v.toDouble()) != v.toDouble())
            throw UserError(u"%1: tam sayı olmalı"_s.arg(where));
        return static_cast<qint64>(v.toDouble());
    case ColumnType::Bit:
        if (!v.isBool())
            throw UserError(u"%1: true ya da false olmalı"_s.arg(where));
        return v.toBool();
    case ColumnType::DateTime: {
        const QDateTime t = QDateTime::fromString(v.toString(), Qt::ISODate);
        if (!v.isString() || !t.isValid())
            throw UserError(u"%1: tarih olmalı (yyyy-MM-ddTHH:mm:ss)"_s.arg(where));
        return t;
    }
    // Every other type must be a string; `checkTypedText` then checks it against the column's
    // length.
    default: {
        if (!v.isString())
            throw UserError(u"%1: metin olmalı"_s.arg(where));
        const QString text = v.toString();
        checkTypedText(text, where, c.length);
        return text;
    }
    }
}

} // namespace

QByteArray exportMasterData(Db& db)
{
    QJsonObject tables;
    for (const MasterTable& m : masterTables()) {
        const std::vector<const ColumnDef*> cols = exported(m);
        QStringList names;
        for (const ColumnDef* c : cols)
            names << c->name;
        // Only the exported columns are selected, so left-out columns such as pictures and running
        // totals never reach the file.
        QString sql = u"SELECT %1 FROM %2"_s.arg(names.join(u", "_s), m.name);
        Params params;
        if (!m.where.isEmpty()) {
            sql += u" WHERE "_s + m.where;
            // Only tables with a condition bind `off`. For `Q_master_table`, false selects the
            // halls whose `masaac` is off.
            params.emplace_back(u"off"_s, false);
        }
        Query q = db.exec(sql, params);
        std::vector<QJsonObject> rows;
        while (q.next()) {
            QJsonObject row;
            for (const ColumnDef* c : cols)
                row.insert(c->name, toJson(*c, q.value(c->name)));
            rows.push_back(row);
        }
        // The sort uses the order columns first, then every exported column. Rows that tie on all
        // of them are identical, so the output does not depend on the database's return order.
        std::stable_sort(rows.begin(), rows.end(), [&](const QJsonObject& a, const QJsonObject& b) {
            for (const QString& k : m.order) {
                if (const int r = compareJson(a.value(k), b.value(k)))
                    return r < 0;
            }
            for (const QString& k : names) {
                if (const int r = compareJson(a.value(k), b.value(k)))
                    return r < 0;
            }
            return false;
        });
        QJsonArray array;
        for (const QJsonObject& r : rows)
            array.append(r);
        tables.insert(m.name, array);
    }
    QJsonObject root;
    root.insert(u"bicim"_s, kFormat);
    root.insert(u"surum"_s, kFormatVersion);
    root.insert(u"tablolar"_s, tables);
    // `QJsonObject` keeps its keys sorted, so tables and columns appear in name order whatever the
    // insert order.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

int importMasterData(Db& db, const QByteArray& file)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file, &error);
    // A parse failure reports the character offset and Qt's error text.
    if (doc.isNull())
        throw UserError(u"Dosya okunamadı (JSON hatası, %1. karakter): %2"_s.arg(error.offset)
                            .arg(error.errorString()));
    // A top-level array gives an empty object here. It then fails the `bicim` check below.
    const QJsonObject root = doc.object();
    if (root.value(u"bicim"_s).toString() != kFormat)
        throw UserError(u"Bu dosya ostrima ana veri dosyası değil"_s);
    // A missing `surum` reads as 0, which is refused like any other version.
    if (root.value(u"surum"_s).toInt() != kFormatVersion)
        throw UserError(u"Dosyanın sürümü %1; bu program %2. sürümü okur"_s
                            .arg(root.value(u"surum"_s).toInt())
                            .arg(kFormatVersion));
    const QJsonObject tables = root.value(u"tablolar"_s).toObject();
    // Every table in the file must be listed in `masterTables`. A listed table that the file
    // leaves out simply loads no rows.
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        const bool known = std::any_of(masterTables().begin(), masterTables().end(),
                                       [&](const MasterTable& m) { return m.name == it.key(); });
        if (!known)
            throw UserError(u"Dosyada bilinmeyen tablo: %1"_s.arg(it.key()));
    }

    // Everything is read and checked before anything is written.
    std::vector<std::pair<QString, Row>> inserts;
    // Rows are collected in list order, not file order, so parents are inserted before the rows
    // that name them.
    for (const MasterTable& m : masterTables()) {
        const std::vector<const ColumnDef*> cols = exported(m);
        const QJsonArray rows = tables.value(m.name).toArray();
        int rowNo = 0;
        for (const QJsonValue& r : rows) {
            ++rowNo;
            if (!r.isObject())
                throw UserError(u"%1 satır %2: satır bir nesne olmalı"_s.arg(m.name).arg(rowNo));
            const QJsonObject o = r.toObject();
            for (auto c = o.begin(); c != o.end(); ++c) {
                // Column names must match the schema's spelling exactly, because this test is
                // case-sensitive.
                const bool knownColumn = std::any_of(cols.begin(), cols.end(), [&](const ColumnDef* d) {
                    return d->name == c.key();
                });
                if (!knownColumn)
                    throw UserError(u"%1 satır %2: bilinmeyen sütun %3"_s.arg(m.name).arg(rowNo).arg(c.key()));
            }
            // Columns the file leaves out start as a new row's do (never NULL by accident).
            Row row = defaultRow(m.name);
            for (const ColumnDef* c : cols) {
                if (!o.contains(c->name))
                    continue;
                const QVariant v = fromJson(m, rowNo, *c, o.value(c->name));
                // A column already present in the default row has its value replaced; any other
                // column is appended.
                auto at = std::find_if(row.begin(), row.end(),
                                       [&](const auto& p) { return p.first == c->name; });
                if (at == row.end())
                    row.emplace_back(c->name, v);
                else
                    at->second = v;
            }
            inserts.emplace_back(m.name, std::move(row));
        }
    }

    // The emptiness check runs inside the transaction, before any insert.
    Transaction tx(db);
    QStringList filled;
    for (const QString& t : {u"Q_Admin"_s, u"Q_Grups"_s, u"Q_ITEMS"_s, u"Q_userkontrol"_s,
                             u"q_admin_c"_s}) {
        // Only these five tables are counted. Rows already in the other listed tables do not block
        // an import.
        if (db.scalar(u"SELECT COUNT(*) FROM %1"_s.arg(t)).toLongLong() > 0)
            filled << t;
    }
    if (!filled.isEmpty())
        throw UserError(u"Ana veri yalnız boş bir siteye yüklenir; bu sitede dolu: %1"_s.arg(
            filled.join(u", "_s)));
    // This is the highest product code that parses as a whole number. With codes "12", "A7" and
    // "40" it becomes 40, and "A7" is ignored.
    qint64 lastNumber = 0;
    for (const auto& [table, row] : inserts) {
        insertRow(db, table, row);
        if (table == u"Q_ITEMS") {
            for (const auto& [c, v] : row) {
                bool ok = false;
                const qint64 n = v.toString().toLongLong(&ok);
                if (c == u"KODU" && ok && n > lastNumber)
                    lastNumber = n;
            }
        }
    }
    // New products continue after the numbered codes the file brought.
    db.exec(u"UPDATE Q_SETUP SET URUNNO = :n WHERE COALESCE(URUNNO, 0) < :n"_s,
            {{u"n"_s, static_cast<double>(lastNumber)}});
    // A UserError thrown anywhere above this line leaves the transaction uncommitted.
    tx.commit();
    // The count covers the rows of all tables together.
    return static_cast<int>(inserts.size());
}

} // namespace ostrima
