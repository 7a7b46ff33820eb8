/*
 * Reads the definition lists, drop-down choices and per-owner detail rows that the administration
 * screens show, and turns each stored value into the text a person would type. A private table
 * maps each AdminList to its field table, key columns, optional filter and order. readAdminList
 * builds one SELECT from that and binds the :off and :on placeholders the filter names. The choice
 * readers return de-duplicated names, or values paired with longer labels. readOwned serves the
 * feature, shared-feature and recipe readers by selecting the rows whose owner column equals one
 * value.
 */
#include "admin/admin_lists.h"

#include <algorithm>

#include <QDateTime>

#include "admin/admin_fields.h"
#include "data/db.h"
#include "data/schema.h"
#include "data/turkish_collation.h"
#include "printing/check_document.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// One list's query: the field table whose name and columns are selected, the key columns that find
// a row again, an optional WHERE text whose :off and :on placeholders are bound to false and true,
// and the ORDER BY text.
struct ListDef {
    const AdminTable* fields;
    QStringList key;
    QString where;
    QString order;
};

// Departments have no field table among the admin definitions, so a one-column Name table is built
// here. Being static, it is built once and its address stays valid in every returned ListDef.
ListDef definition(AdminList list)
{
    static const AdminTable departments{u"Q_Department"_s, {{u"DEPARTMENT"_s, u"DEPARTMENT"_s, FieldKind::Name}}};
    switch (list) {
    case AdminList::Halls:
        return {&hallFields(), {u"hall_name"_s}, {}, u"hall_name"_s};
    case AdminList::Tables:
        // Leaves out table '0' and every table whose subtotal is not zero, so only permanent
        // tables with no amount due are listed.
        return {&tableFields(), {u"hall_name"_s, u"Masa"_s}, u"Masa <> '0' AND subtotal = 0"_s,
                u"hall_name, sira, Masa"_s};
    case AdminList::Routes:
        return {&routeFields(), {u"hall_name"_s, u"DEPARTMENT"_s}, {}, u"hall_name, DEPARTMENT"_s};
    case AdminList::Menu:
        return {&menuFields(), {u"hall_name"_s, u"GRUP"_s}, {}, u"hall_name, articel_id"_s};
    case AdminList::Payments:
        return {&paymentFields(), {u"odemetipi"_s}, {}, u"SIRA, odemetipi"_s};
    case AdminList::Departments:
        return {&departments, {u"DEPARTMENT"_s}, {}, u"DEPARTMENT"_s};
    case AdminList::Users:
        return {&userFields(), {u"username"_s}, {}, u"username"_s};
    case AdminList::Groups:
        // COALESCE makes a NULL STOK count as off, so groups with no stock flag are listed and
        // only stock groups drop out.
        return {&groupFields(), {u"Grup"_s}, u"COALESCE(STOK, :off) = :off"_s, u"Grup"_s};
    case AdminList::Products:
        return {&productFields(), {u"KODU"_s}, u"URUN = :on"_s, u"GRUP, SIRA, ADI"_s};
    case AdminList::Terminals:
        return {&terminalFields(), {u"clnum"_s}, {}, u"clnum"_s};
    case AdminList::Expenses:
        return {&expenseFields(), {u"MASRAFYERI"_s}, {}, u"MASRAFYERI"_s};
    case AdminList::TimedGames:
        return {&timedGameFields(), {u"oyun"_s}, {}, u"oyun"_s};
    case AdminList::Rates:
        // Rates have no natural key, so auto_no finds a row again, while the list shows the newest
        // day first.
        return {&rateFields(), {u"auto_no"_s}, {}, u"kurdate DESC, kisa"_s};
    case AdminList::ScaleCodes:
        return {&scaleFields(), {u"T_ID"_s}, {}, u"T_ID"_s};
    case AdminList::Staff:
        return {&staffFields(), {u"ARACNO"_s}, {}, u"ARACNO"_s};
    case AdminList::RequiredItems:
        return {&requiredItemFields(), {u"MD_ID"_s}, {}, u"GRUP, ADI"_s};
    case AdminList::Listing:
        return {&listingFields(), {u"KODU"_s}, u"URUN = :on"_s, u"SIRA, ADI"_s};
    case AdminList::Currencies:
        return {&currencyFields(), {u"kisa"_s}, {}, u"kisa"_s};
    }
    return {};
}

QString asTyped(const QVariant& v, const AdminField& f)
{
    if (v.isNull())
        return f.kind == FieldKind::Switch ? u"0"_s : QString();
    switch (f.kind) {
    case FieldKind::Switch:
        return bitValue(v) ? u"1"_s : u"0"_s;
    case FieldKind::Number:
    case FieldKind::Whole:
    case FieldKind::OpenPrice:
        return QString::number(v.toDouble(), 'g', 15);
    case FieldKind::Date: {
        const QDate d = v.typeId() == QMetaType::QDateTime
                            ? v.toDateTime().date()
                            : QDate::fromString(v.toString().left(10), u"yyyy-MM-dd"_s);
        return d.isValid() ? d.toString(u"dd.MM.yyyy"_s) : v.toString();
    }
    default:
        return v.toString();
    }
}

} // namespace

// Selects the key columns first and then each field column not already present, compared
// case-blind, so a key that is also a field is selected only once. Each row's key parts are
// trimmed, in the order the definition gives them.
std::vector<AdminRow> readAdminList(Db& db, AdminList list)
{
    const ListDef d = definition(list);
    QStringList columns = d.key;
    for (const AdminField& f : d.fields->fields) {
        if (!columns.contains(f.column, Qt::CaseInsensitive))
            columns << f.column;
    }
    QString sql = u"SELECT %1 FROM %2"_s.arg(columns.join(u", "_s), d.fields->table);
    Params params;
    if (!d.where.isEmpty()) {
        sql += u" WHERE "_s + d.where;
        // Parameters are bound only when the filter text names them, so a filter that uses only
        // one placeholder never gets an unused binding.
        if (d.where.contains(u":off"_s))
            params.emplace_back(u"off"_s, false);
        if (d.where.contains(u":on"_s))
            params.emplace_back(u"on"_s, true);
    }
    Query q = db.exec(sql + u" ORDER BY "_s + d.order, params);
    std::vector<AdminRow> rows;
    while (q.next()) {
        AdminRow r;
        for (const QString& k : d.key)
            r.key << q.text(k).trimmed();
        for (const AdminField& f : d.fields->fields)
            r.values.insert(f.column, asTyped(q.value(f.column), f));
        // A key column with no field entry under the same spelling still gets a value, so the row
        // can show and edit its key.
        for (const QString& k : d.key) {
            if (!r.values.contains(k))
                r.values.insert(k, q.text(k).trimmed());
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

// Each case sets one query whose only column is named v. The shared loop below trims each value,
// drops empty ones and drops any already taken case-blind, so the first spelling met wins.
// Ingredients return early because they join two columns into "CODE · NAME", which ingredientCode
// splits again.
QStringList adminChoices(Db& db, AdminChoice choice)
{
    QString sql;
    Params params;
    switch (choice) {
    case AdminChoice::Halls:
        sql = u"SELECT hall_name AS v FROM Q_Admin ORDER BY hall_name"_s;
        break;
    case AdminChoice::Groups:
        sql = u"SELECT Grup AS v FROM Q_Grups WHERE COALESCE(STOK, :off) = :off ORDER BY Grup"_s;
        params.emplace_back(u"off"_s, false);
        break;
    case AdminChoice::Departments:
        sql = u"SELECT DEPARTMENT AS v FROM Q_Department ORDER BY DEPARTMENT"_s;
        break;
    case AdminChoice::Categories:
        sql = u"SELECT CATEGORY AS v FROM Q_CATEGORY UNION SELECT CATEGORY AS v FROM Q_Grups"_s;
        break;
    case AdminChoice::Payments:
        sql = u"SELECT odemetipi AS v FROM Q_odemetipi ORDER BY SIRA, odemetipi"_s;
        break;
    case AdminChoice::Products:
        sql = u"SELECT ADI AS v FROM Q_ITEMS WHERE URUN = :on ORDER BY ADI"_s;
        params.emplace_back(u"on"_s, true);
        break;
    case AdminChoice::Ingredients: {
        QStringList out;
        Query q = db.exec(u"SELECT KODU, ADI FROM Q_ITEMS ORDER BY ADI"_s);
        while (q.next())
            out << q.text(u"KODU"_s).trimmed() + u" · "_s + q.text(u"ADI"_s).trimmed();
        return out;
    }
    }
    QStringList out;
    Query q = db.exec(sql, params);
    while (q.next()) {
        const QString v = q.text(u"v"_s).trimmed();
        if (!v.isEmpty() && !out.contains(v, Qt::CaseInsensitive))
            out << v;
    }
    // The category UNION has no ORDER BY, so the list is sorted case-blind here, after
    // de-duplication.
    if (choice == AdminChoice::Categories)
        out.sort(Qt::CaseInsensitive);
    return out;
}

std::vector<AdminChoiceItem> printerModelChoices()
{
    // "0 · Yok" comes first so that no printer can be chosen. Each model follows as "number · name
    // (paper)" and stores only its number.
    std::vector<AdminChoiceItem> out{{u"0"_s, u"0 · Yok"_s}};
    for (const CheckModel& m : checkModels()) {
        out.push_back({QString::number(m.number),
                       u"%1 · %2 (%3)"_s.arg(QString::number(m.number), m.name, m.paper)});
    }
    return out;
}

// Rows come in auto_no order. An empty code, or one compareTextKeys finds already listed, is
// skipped, so the first row of each code wins. The label is the code alone when the name is empty.
std::vector<AdminChoiceItem> currencyChoices(Db& db)
{
    std::vector<AdminChoiceItem> out;
    Query q = db.exec(u"SELECT kisa, ad FROM kurtanim ORDER BY auto_no"_s);
    while (q.next()) {
        const QString code = q.text(u"kisa"_s).trimmed();
        const QString name = q.text(u"ad"_s).trimmed();
        if (code.isEmpty() || std::any_of(out.begin(), out.end(), [&](const AdminChoiceItem& c) {
                return compareTextKeys(c.value, code) == 0;
            }))
            continue;
        out.push_back({code, name.isEmpty() ? code : code + u" · "_s + name});
    }
    return out;
}

// Cuts at the first " · ", so "K12 · Çay" gives "K12". Text with no separator is taken whole as a
// typed code, trimmed.
QString ingredientCode(const QString& picked)
{
    const qsizetype dot = picked.indexOf(u" · "_s);
    return (dot < 0 ? picked : picked.left(dot)).trimmed();
}

namespace {

// Table, column and owner names are pasted into the SQL text; only the owner's value is bound.
// Only t's field columns are selected, and each row's single key part is the trimmed text of the
// key column.
std::vector<AdminRow> readOwned(Db& db, const AdminTable& t, const QString& key,
                                const QString& owner, const QString& value)
{
    QStringList columns;
    for (const AdminField& f : t.fields)
        columns << f.column;
    Query q = db.exec(u"SELECT %1 FROM %2 WHERE %3 = :o ORDER BY %4"_s.arg(
                          columns.join(u", "_s), t.table, owner, key),
                      {{u"o"_s, value}});
    std::vector<AdminRow> rows;
    while (q.next()) {
        AdminRow r;
        r.key << q.text(key).trimmed();
        for (const AdminField& f : t.fields)
            r.values.insert(f.column, asTyped(q.value(f.column), f));
        rows.push_back(std::move(r));
    }
    return rows;
}

} // namespace

std::vector<AdminRow> readProductFeatures(Db& db, const QString& productCode)
{
    return readOwned(db, featureFields(), u"DETAY"_s, u"receno"_s, productCode);
}

std::vector<AdminRow> readSharedFeatures(Db& db, const QString& group)
{
    // Looks the group up in Q_Grups first and matches ADI against the spelling stored there rather
    // than the text passed in.
    const QString spelt =
        db.scalar(u"SELECT Grup FROM Q_Grups WHERE Grup = :g"_s, {{u"g"_s, group}}).toString();
    return readOwned(db, sharedFeatureFields(), u"OZELLIK"_s, u"ADI"_s, spelt);
}

std::vector<AdminRow> readRecipe(Db& db, const QString& productCode)
{
    return readOwned(db, recipeFields(), u"StokKodu"_s, u"ReceteKodu"_s, productCode);
}

} // namespace ostrima
