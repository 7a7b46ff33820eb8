#include "data/item_sums.h"

#include <functional>

#include <QStringList>

#include "data/db.h"
#include "data/dialect.h"
#include "data/schema.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// A text key of the sums: its column, the bit `bosalan` carries when the journal held NULL,
// and whether it compares as a key (Turkish, case and blanks ignored), as in the journal.
struct TextKey {
    const char* name;
    int bit;
    int length;
    bool key;
};

const TextKey kTextKeys[] = {
    {"Islem", 1, 50, false},   {"Grup", 2, 30, true},      {"department", 4, 20, true},
    {"StokKodu", 8, 20, true}, {"StokAdi", 16, 80, false}, {"ack", 32, 250, false},
};

// A journal column of row `a`, spelled for the backend.
using Col = std::function<QString(const char*)>;

Col columnsOf(const Dialect& d, const QString& a)
{
    return [&d, a](const char* name) -> QString {
        return a + u'.' + d.quote(QString::fromLatin1(name));
    };
}

// What one journal row adds to its day's sums. Waste (`Zayi`) and use (`Tuketim`) are the
// stock reports' quantities; their row counts and amounts count only rows where the quantity
// is not 0, as the reports filter the rows before they sum.
struct Measure {
    const char* name;
    QString (*expr)(const Col& c);
    bool count; // a number of rows (integer)
};

QString wasteOf(const Col& c)
{
    return u"CASE WHEN %1 = 'Zayi' THEN COALESCE(NULLIF(%2, 0), %3, 0) ELSE 0 END"_s.arg(
        c("Islem"), c("Zayi"), c("Cikan"));
}
QString useOf(const Col& c)
{
    return u"CASE WHEN %1 = 'Zayi' THEN 0 ELSE COALESCE(%2, 0) END"_s.arg(c("Islem"), c("Cikan"));
}
QString amountOf(const Col& c)
{
    return u"COALESCE(%1, 0)"_s.arg(c("Tutar"));
}
QString netOf(const Col& c)
{
    return amountOf(c) + u" / (1 + COALESCE(%1, 0) / 100.0)"_s.arg(c("Kdv"));
}
QString countIf(const QString& quantity)
{
    return u"CASE WHEN "_s + quantity + u" <> 0 THEN 1 ELSE 0 END"_s;
}
QString amountIf(const QString& quantity, const Col& c)
{
    return u"CASE WHEN "_s + quantity + u" <> 0 THEN "_s + amountOf(c) + u" ELSE 0 END"_s;
}

const Measure kMeasures[] = {
    {"satir", [](const Col&) -> QString { return u"1"_s; }, true},
    {"Adet", [](const Col& c) -> QString { return u"COALESCE(%1, 0)"_s.arg(c("Adet")); }, false},
    {"AdetSayisi",
     [](const Col& c) -> QString {
         return u"CASE WHEN %1 IS NULL THEN 0 ELSE 1 END"_s.arg(c("Adet"));
     },
     true},
    {"Tutar", [](const Col& c) -> QString { return amountOf(c); }, false},
    {"Maliyet", [](const Col& c) -> QString { return u"COALESCE(%1, 0)"_s.arg(c("Maliyet")); },
     false},
    {"NETFIYAT", [](const Col& c) -> QString { return netOf(c); }, false},
    {"KDVSI", [](const Col& c) -> QString { return amountOf(c) + u" - "_s + netOf(c); }, false},
    {"ZayiSayisi", [](const Col& c) -> QString { return countIf(wasteOf(c)); }, true},
    {"Zayi", [](const Col& c) -> QString { return wasteOf(c); }, false},
    {"ZayiTutar", [](const Col& c) -> QString { return amountIf(wasteOf(c), c); }, false},
    {"TuketimSayisi", [](const Col& c) -> QString { return countIf(useOf(c)); }, true},
    {"Tuketim", [](const Col& c) -> QString { return useOf(c); }, false},
    {"TuketimTutar", [](const Col& c) -> QString { return amountIf(useOf(c), c); }, false},
};

QString sumsTable()
{
    return QString::fromLatin1(kItemSumsTable);
}

// The key columns in the order of the unique key.
QStringList keyColumns()
{
    QStringList cols = {u"tarih"_s, u"urun"_s};
    for (const TextKey& k : kTextKeys)
        cols << QString::fromLatin1(k.name);
    cols << u"Kdv"_s << u"bosalan"_s;
    return cols;
}

QStringList measureColumns()
{
    QStringList cols;
    for (const Measure& m : kMeasures)
        cols << QString::fromLatin1(m.name);
    return cols;
}

// The key values of a row, in keyColumns() order; `collate` keeps the key collation of the
// journal's key columns through COALESCE (SQLite drops it).
QStringList keyValues(const Col& c, const QString& collate = QString())
{
    QStringList v = {c("tarih"), c("urun")};
    QStringList nulls;
    for (const TextKey& k : kTextKeys) {
        QString e = u"COALESCE(%1, '')"_s.arg(c(k.name));
        if (k.key && !collate.isEmpty())
            e += u" COLLATE "_s + collate;
        v << e;
        nulls << u"CASE WHEN %1 IS NULL THEN %2 ELSE 0 END"_s.arg(c(k.name)).arg(k.bit);
    }
    v << u"COALESCE(%1, 0)"_s.arg(c("Kdv")) << u"("_s + nulls.join(u" + "_s) + u")"_s;
    return v;
}

// The measures of a row, negated for a row taken away.
QStringList measureValues(const Col& c, bool negate = false)
{
    QStringList v;
    for (const Measure& m : kMeasures)
        v << (negate ? u"-("_s + m.expr(c) + u")"_s : m.expr(c));
    return v;
}

QString quoted(const Dialect& d, const QStringList& names)
{
    QStringList q;
    for (const QString& n : names)
        q << d.quote(n);
    return q.join(u", "_s);
}

// Column names quoted on both backends: a view's statement is respelled by the journal's
// declared names, and the journal spells `tuketim` in lower case.
QString aliased(const QStringList& values, const QStringList& names)
{
    QStringList out;
    for (qsizetype i = 0; i < values.size(); ++i)
        out << values[i] + u" AS \""_s + names[i] + u'"';
    return out.join(u", "_s);
}

// INSERT … ON CONFLICT of `select` (key columns then measures) into the sums, adding; `alias`
// names the sums' row in the update (PostgreSQL), empty for the table's own name.
QString upsert(const Dialect& d, const QString& select, const QString& alias)
{
    const QString target = alias.isEmpty() ? d.quote(sumsTable()) : alias;
    QStringList set;
    for (const QString& m : measureColumns())
        set << d.quote(m) + u" = "_s + target + u'.' + d.quote(m) + u" + excluded."_s + d.quote(m);
    return u"INSERT INTO "_s + d.quote(sumsTable()) +
           (alias.isEmpty() ? QString() : u" AS "_s + alias) + u" ("_s +
           quoted(d, keyColumns() + measureColumns()) + u") "_s + select + u" ON CONFLICT ("_s +
           quoted(d, keyColumns()) + u") DO UPDATE SET "_s + set.join(u", "_s);
}

// A journal row outside every report (no date, or neither product nor ingredient) has no sums.
QString counted(const Col& c)
{
    return u"%1 IS NOT NULL AND %2 IS NOT NULL"_s.arg(c("tarih"), c("urun"));
}

// The journal columns the sums read.
const char* const kJournalColumns[] = {"tarih",    "urun",    "Islem", "Grup", "department",
                                       "StokKodu", "StokAdi", "ack",   "Kdv",  "Adet",
                                       "Tutar",    "Maliyet", "Zayi",  "Cikan"};

QString rowSelect(const Dialect& d, const QString& a, bool negate)
{
    const Col c = columnsOf(d, a);
    return u"SELECT "_s + (keyValues(c) + measureValues(c, negate)).join(u", "_s);
}

} // namespace

void addItemSums(Schema& schema)
{
    std::vector<ColumnDef> cols = {datetime(u"tarih"_s), bit(u"urun"_s)};
    for (const TextKey& k : kTextKeys)
        cols.push_back(k.key ? keyText(QString::fromLatin1(k.name), k.length)
                             : text(QString::fromLatin1(k.name), k.length));
    cols.push_back(flt(u"Kdv"_s));
    cols.push_back(integer(u"bosalan"_s));
    for (const Measure& m : kMeasures)
        cols.push_back(m.count ? bigint(QString::fromLatin1(m.name))
                               : flt(QString::fromLatin1(m.name)));
    schema.addTable(sumsTable(), std::move(cols));

    QStringList viewCols = {u"zaman"_s};
    viewCols << keyColumns() << measureColumns();
    schema.views.push_back(
        ViewDef{QString::fromLatin1(kItemRowsView), viewCols, [](const Dialect& d) -> QString {
                    const Col c = columnsOf(d, u"m"_s);
                    return u"SELECT "_s + d.dateTimeOf(c("tarih"), c("Saat")) + u" AS "_s +
                           u"\"zaman\", "_s +
                           aliased(keyValues(c, d.keyCollation()) + measureValues(c),
                                   keyColumns() + measureColumns()) +
                           u" FROM Q_Items_mov m"_s;
                }});
}

void writeItemSumTriggers(Db& db)
{
    const Dialect& d = db.dialect();
    const QString table = d.quote(sumsTable());
    const QString journal = d.quote(u"Q_Items_mov"_s);
    db.execScript(u"CREATE UNIQUE INDEX IF NOT EXISTS "_s + d.quote(u"UX_Q_Items_mov_gun"_s) +
                  u" ON "_s + table + u" ("_s + quoted(d, keyColumns()) + u")"_s);

    if (d.backend() == Backend::SQLite) {
        // Row by row: SQLite has no statement triggers. An update that leaves every column
        // the sums read as it was does not touch them.
        const auto add = [&](const QString& a, bool negate) -> QString {
            return upsert(d, rowSelect(d, a, negate) + u" WHERE "_s + counted(columnsOf(d, a)),
                          QString()) +
                   u";"_s;
        };
        QStringList watched;
        for (const char* c : kJournalColumns)
            watched << d.quote(QString::fromLatin1(c));
        for (const char* name :
             {"Q_Items_mov_gun_ekle", "Q_Items_mov_gun_sil", "Q_Items_mov_gun_degis"})
            db.execScript(u"DROP TRIGGER IF EXISTS "_s + QString::fromLatin1(name));
        db.execScript(u"CREATE TRIGGER Q_Items_mov_gun_ekle AFTER INSERT ON "_s + journal +
                      u" BEGIN "_s + add(u"NEW"_s, false) + u" END"_s);
        db.execScript(u"CREATE TRIGGER Q_Items_mov_gun_sil AFTER DELETE ON "_s + journal +
                      u" BEGIN "_s + add(u"OLD"_s, true) + u" END"_s);
        db.execScript(u"CREATE TRIGGER Q_Items_mov_gun_degis AFTER UPDATE OF "_s +
                      watched.join(u", "_s) + u" ON "_s + journal + u" BEGIN "_s +
                      add(u"OLD"_s, true) + u" "_s + add(u"NEW"_s, false) + u" END"_s);
        return;
    }

    // PostgreSQL: once per statement over the rows it wrote, grouped, so a close that writes
    // twenty journal rows in one INSERT … SELECT updates each day's sum once. The rows of the
    // sums are taken in the order of their key, so two closes writing the same ones at once
    // lock them in the same order: one waits for the other instead of a deadlock.
    const auto body = [&](bool added, bool removed) -> QString {
        QStringList parts;
        if (added)
            parts << rowSelect(d, u"n"_s, false) + u" FROM yeni n WHERE "_s +
                         counted(columnsOf(d, u"n"_s));
        if (removed)
            parts << rowSelect(d, u"o"_s, true) + u" FROM eski o WHERE "_s +
                         counted(columnsOf(d, u"o"_s));
        QStringList keys, sums;
        const QStringList kc = keyColumns();
        for (qsizetype i = 0; i < kc.size(); ++i)
            keys << u"r.c%1"_s.arg(i);
        const QStringList mc = measureColumns();
        for (qsizetype i = 0; i < mc.size(); ++i)
            sums << u"SUM(r.c%1)"_s.arg(kc.size() + i);
        QStringList names;
        for (qsizetype i = 0; i < kc.size() + mc.size(); ++i)
            names << u"c%1"_s.arg(i);
        const QString grouped = u"SELECT "_s + keys.join(u", "_s) + u", "_s + sums.join(u", "_s) +
                                u" FROM ("_s + parts.join(u" UNION ALL "_s) + u") r ("_s +
                                names.join(u", "_s) + u") GROUP BY "_s + keys.join(u", "_s) +
                                u" ORDER BY "_s + keys.join(u", "_s);
        return u"BEGIN "_s + upsert(d, grouped, u"g"_s) + u"; RETURN NULL; END"_s;
    };
    struct Op {
        const char* name;
        const char* event;
        const char* tables;
        bool added, removed;
    };
    const Op ops[] = {
        {"q_items_mov_gun_ekle", "INSERT", "NEW TABLE AS yeni", true, false},
        {"q_items_mov_gun_sil", "DELETE", "OLD TABLE AS eski", false, true},
        {"q_items_mov_gun_degis", "UPDATE", "OLD TABLE AS eski NEW TABLE AS yeni", true, true},
    };
    for (const Op& op : ops) {
        const QString name = QString::fromLatin1(op.name);
        db.execScript(u"CREATE OR REPLACE FUNCTION "_s + name +
                      u"() RETURNS trigger LANGUAGE plpgsql AS $body$ "_s +
                      body(op.added, op.removed) + u" $body$"_s);
        db.execScript(u"DROP TRIGGER IF EXISTS "_s + name + u" ON "_s + journal);
        db.execScript(u"CREATE TRIGGER "_s + name + u" AFTER "_s + QString::fromLatin1(op.event) +
                      u" ON "_s + journal + u" REFERENCING "_s + QString::fromLatin1(op.tables) +
                      u" FOR EACH STATEMENT EXECUTE FUNCTION "_s + name + u"()"_s);
    }
}

void fillItemSums(Db& db)
{
    const Dialect& d = db.dialect();
    QStringList sums;
    for (const QString& m : measureColumns())
        sums << u"SUM(%1)"_s.arg(d.quote(m));
    const QString keys = quoted(d, keyColumns());
    db.execScript(u"DELETE FROM "_s + d.quote(sumsTable()));
    db.execScript(u"INSERT INTO "_s + d.quote(sumsTable()) + u" ("_s + keys + u", "_s +
                  quoted(d, measureColumns()) + u") SELECT "_s + keys + u", "_s +
                  sums.join(u", "_s) + u" FROM "_s + d.quote(QString::fromLatin1(kItemRowsView)) +
                  u" WHERE "_s + d.quote(u"tarih"_s) + u" IS NOT NULL AND "_s + d.quote(u"urun"_s) +
                  u" IS NOT NULL GROUP BY "_s + keys);
}

QStringList itemSumKeys()
{
    return keyColumns();
}
QStringList itemSumMeasures()
{
    return measureColumns();
}

QString itemSumColumns()
{
    return (keyColumns() + measureColumns()).join(u", "_s);
}

} // namespace ostrima
