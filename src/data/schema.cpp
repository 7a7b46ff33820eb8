/*
 * Builds the site's database description: the short constructors fill ColumnDef records, the add
 * functions gather them into Schema's lists, and siteSchema assembles everything once. Later
 * lookups go through Schema::table, which matches names without case, and declaredWidth reads a
 * text column's length from there.
 */
#include "data/schema.h"

#include <stdexcept>

#include "data/item_sums.h"

namespace ostrima {

namespace {
// A length of 0 marks a column with no declared width, which declaredWidth passes over; key stays
// false except through keyText.
ColumnDef make(const QString& name, ColumnType type, int length = 0, bool key = false)
{
    return ColumnDef{name, type, length, key};
}
} // namespace

ColumnDef identity(const QString& name) { return make(name, ColumnType::Identity); }
ColumnDef intIdentity(const QString& name) { return make(name, ColumnType::IntIdentity); }
ColumnDef text(const QString& name, int length) { return make(name, ColumnType::Text, length); }
ColumnDef keyText(const QString& name, int length)
{
    return make(name, ColumnType::Text, length, true);
}
ColumnDef wideText(const QString& name, int length)
{
    return make(name, ColumnType::WideText, length);
}
ColumnDef fixedText(const QString& name, int length)
{
    return make(name, ColumnType::FixedText, length);
}
ColumnDef flt(const QString& name) { return make(name, ColumnType::Float); }
ColumnDef integer(const QString& name) { return make(name, ColumnType::Int); }
ColumnDef bigint(const QString& name) { return make(name, ColumnType::BigInt); }
ColumnDef bit(const QString& name) { return make(name, ColumnType::Bit); }
ColumnDef datetime(const QString& name) { return make(name, ColumnType::DateTime); }
ColumnDef image(const QString& name) { return make(name, ColumnType::Image); }

// Returns the first table whose name matches, ignoring case; the pointer goes into the vector, so
// it stays valid only while no later addTable makes it grow.
const TableDef* Schema::table(const QString& name) const
{
    for (const auto& t : tables) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

void Schema::addTable(QString name, std::vector<ColumnDef> columns, QStringList seeds)
{
    tables.push_back(TableDef{std::move(name), std::move(columns), std::move(seeds)});
}

const Schema& siteSchema()
{
    // Built on the first call and kept for the program's life, and C++ makes this one-time
    // initialisation safe across threads. The add calls run in the order shown, so each list keeps
    // that order.
    static const Schema schema = [] {
        Schema s;
        addCheckTables(s);
        addLedgerTables(s);
        addSettingsTables(s);
        addServiceTables(s);
        addCheckViews(s);
        addLedgerViews(s);
        addReportViews(s);
        addItemSums(s);
        addIndexes(s);
        return s;
    }();
    return schema;
}

// Example: Q_master_table and masa find Masa and return 80. A column of length 0, such as a flt,
// or an unknown table or column ends in the logic_error.
int declaredWidth(const QString& table, const QString& column)
{
    if (const TableDef* t = siteSchema().table(table)) {
        for (const ColumnDef& c : t->columns) {
            if (c.name.compare(column, Qt::CaseInsensitive) == 0 && c.length > 0)
                return c.length;
        }
    }
    throw std::logic_error("no declared text column " +
                           QString(table + u'.' + column).toStdString());
}

} // namespace ostrima
