/*
 * Reads report data sets from the database, turns each value into plain text for CSV or shown text
 * for print, parses template files into settings and Mustache parts, and fills a template with the
 * data. readReport yields a ReportData; ReportTemplate::load finds a file through
 * reportTemplateFolders and hands it to parse. fillReport first checks that every set and column
 * the template names exists. It then builds one Mustache context per set with rows, totals,
 * shares, balances, groups and master-detail lists, draws the charts and renders the body.
 * writeReportCsv writes the same ReportData with plainValue and needs no template.
 */
#include "reports/report_engine.h"

#include <algorithm>
#include <cmath>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlRecord>

#include <kainjow/mustache.hpp>

#include "core/errors.h"
#include "core/number_format.h"
#include "data/db.h"
#include "reports/report_chart.h"
#include "reports/report_kinds.h"

#ifndef OSTRIMA_SHIPPED_REPORTS
// With no folder given at build time the shipped folder is empty, and reportTemplateFolders leaves
// it out.
#define OSTRIMA_SHIPPED_REPORTS ""
#endif

namespace ostrima {

using namespace Qt::StringLiterals;
namespace mu = kainjow::mustache;

// Matches ignoring case, so "grup" finds a column the database named "GRUP"; the first match wins.
int ReportDataSet::column(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Names match with case; the pointer stays valid only while `sets` is neither changed nor
// destroyed.
const ReportDataSet* ReportData::find(const QString& name) const
{
    for (const ReportDataSet& s : sets) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

ReportData readReport(Db& db, const ReportKind& kind, const ReportPeriod& period,
                      const QDateTime& printed)
{
    // Sets are pushed in the order of kind.sets, one per definition, so the output order follows
    // the report kind.
    ReportData data{kind.caption, period, kind.usesPeriod, printed, {}};
    for (const ReportDataSetDef& def : kind.sets) {
        Params params = def.values;
        // The period's bindings are added only when the SQL text contains `:Bastar`; any other
        // query gets just its own values.
        if (def.sql.contains(u":Bastar"_s)) {
            for (const auto& b : period.bindings())
                params.push_back(b);
        }
        ReportDataSet set{def.name, {}, {}};
        try {
            // Columns come from the record, not from the rows, so a set with no rows still has its
            // column names for templates and CSV headers.
            Query q = db.exec(def.sql, params);
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i)
                set.columns << rec.fieldName(i);
            while (q.next()) {
                QVariantList row;
                row.reserve(set.columns.size());
                for (int i = 0; i < set.columns.size(); ++i)
                    row << q.value(i);
                set.rows.push_back(std::move(row));
            }
        } catch (const DbError& e) {
            throw UserError(u"\"%1\" raporunun \"%2\" veri kümesi okunamadı: %3"_s.arg(
                kind.caption, def.name, e.text()));
        }
        data.sets.push_back(std::move(set));
    }
    return data;
}

// --- values --------------------------------------------------------------------------------

namespace {

// SQLite hands dates and moments back as the text they were stored as.
QDateTime isoMoment(const QString& s)
{
    // Accepts a date, optionally followed by a space or 'T' and a time, optionally followed by
    // fractional seconds.
    static const QRegularExpression iso(
        u"^\\d{4}-\\d{2}-\\d{2}([ T]\\d{2}:\\d{2}:\\d{2})?(\\.\\d+)?$"_s);
    if (!iso.match(s).hasMatch())
        return {};
    // A 10-character match is a bare date, taken as midnight; longer ones keep their first 19
    // characters, which drops fractional seconds.
    if (s.size() == 10)
        return QDateTime(QDate::fromString(s, u"yyyy-MM-dd"_s), QTime(0, 0));
    return QDateTime::fromString(s.left(19).replace(u'T', u' '), u"yyyy-MM-dd HH:mm:ss"_s);
}

// Only dates, date-times and ISO-looking strings give a valid moment; every other value gives an
// invalid one, which callers read as "not a moment".
QDateTime momentOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QString:
        return isoMoment(v.toString());
    default:
        return {};
    }
}

// Strings holding digits are not numbers here, and Bool is handled apart by each caller before
// this check.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// A value that does not convert, such as NULL or text, counts as 0, so sums pass over it.
double number(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

} // namespace

QString plainValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    // Bool is tested before isNumber, so bits never reach the rounding below.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? u"1"_s : u"0"_s;
    if (isNumber(v)) {
        // Sums of the same rows differ between backends in the last bits, which add up over
        // a year of rows to millionths of a sum of millions: four decimals hold every
        // amount and quantity the system writes, and stay clear of that noise.
        const double d = std::round(v.toDouble() * 1e4) / 1e4;
        // Comparing with 0 turns a rounded negative zero into 0, so "-0" is never written.
        return QString::number(d == 0 ? 0.0 : d, 'g', 15);
    }
    const QDateTime m = momentOf(v);
    if (m.isValid()) {
        // A moment at exactly midnight prints as a date, so it reads the same as a stored date.
        return m.time() == QTime(0, 0) ? m.date().toString(u"yyyy-MM-dd"_s)
                                       : m.toString(u"yyyy-MM-dd HH:mm:ss"_s);
    }
    return v.toString();
}

QString shownValue(const QVariant& v, bool quantity)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? u"Evet"_s : u"Hayır"_s;
    // Floating values get two decimals, or up to two for quantities; integer types print whole and
    // ungrouped through toLongLong.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return quantity ? numfmt::groupedUpTo2(v.toDouble()) : numfmt::grouped2(v.toDouble());
    if (isNumber(v))
        return QString::number(v.toLongLong());
    const QDateTime m = momentOf(v);
    if (m.isValid()) {
        return m.time() == QTime(0, 0) ? m.date().toString(u"dd.MM.yyyy"_s)
                                       : m.toString(u"dd.MM.yyyy HH:mm"_s);
    }
    return v.toString();
}

QString shownValue(const QVariant& v, ColumnShow how)
{
    // A NULL stays empty on every backend (PostgreSQL types it, SQLite does not).
    if (how == ColumnShow::Auto || v.isNull() || !isNumber(v))
        return shownValue(v, false);
    // Example: SQLite's integer 12 under Money becomes 12.0 and is shown by grouped2 like
    // PostgreSQL's 12.0.
    const double d = v.toDouble();
    switch (how) {
    case ColumnShow::Money:
        return numfmt::grouped2(d);
    case ColumnShow::Quantity:
        return numfmt::groupedUpTo2(d);
    case ColumnShow::Plain:
        return numfmt::asStored(d);
    case ColumnShow::Auto:
        break;
    }
    return shownValue(v, false);
}

// Priority per column: plain, then quantity, then any money-like setting, then the type scan of
// its values.
std::vector<ColumnShow> columnShows(const ReportTemplate& tmpl, const ReportDataSet& set)
{
    // Looks up the list for this set by its exact name and matches the column ignoring case.
    const auto has = [&](const QHash<QString, QStringList>& h, const QString& column) {
        return h.value(set.name).contains(column, Qt::CaseInsensitive);
    };
    const QStringList balance = tmpl.balances.value(set.name);
    std::vector<ColumnShow> out;
    out.reserve(size_t(set.columns.size()));
    for (int i = 0; i < set.columns.size(); ++i) {
        const QString& c = set.columns[i];
        ColumnShow how = ColumnShow::Auto;
        if (has(tmpl.plain, c)) {
            how = ColumnShow::Plain;
        } else if (has(tmpl.quantities, c)) {
            how = ColumnShow::Quantity;
        } else if (has(tmpl.money, c) || has(tmpl.sums, c) || has(tmpl.shares, c) ||
                   balance.contains(c, Qt::CaseInsensitive)) {
            how = ColumnShow::Money;
        } else {
            // One floating value anywhere in the column makes all of it Money; a column of only
            // integers stays Auto.
            for (const QVariantList& r : set.rows) {
                const int t = r.value(i).typeId();
                if (t == QMetaType::Double || t == QMetaType::Float) {
                    how = ColumnShow::Money;
                    break;
                }
            }
        }
        out.push_back(how);
    }
    return out;
}

// --- templates -------------------------------------------------------------------------------

QStringList reportTemplateFolders(const QString& siteDir)
{
    // The site folder comes first, so a site template of the same name wins over the environment's
    // and the shipped one.
    QStringList folders{QDir(siteDir).filePath(u"reports"_s)};
    const QString env = qEnvironmentVariable("OSTRIMA_REPORTS");
    if (!env.isEmpty())
        folders << env;
    const QString shipped = QString::fromUtf8(OSTRIMA_SHIPPED_REPORTS);
    if (!shipped.isEmpty())
        folders << shipped;
    return folders;
}

// Collects names from every setting kind; removeDuplicates keeps the first occurrence of each.
QStringList ReportTemplate::namedSets() const
{
    QStringList names = needs;
    for (auto it = groupBy.begin(); it != groupBy.end(); ++it)
        names << it.key();
    for (const auto* h : {&sums, &quantities, &shares, &plain, &balances, &money}) {
        for (auto it = h->begin(); it != h->end(); ++it)
            names << it.key();
    }
    for (const Detail& d : details)
        names << d.master << d.detail;
    for (const Chart& c : charts)
        names << c.set;
    names.removeDuplicates();
    return names;
}

ReportTemplate ReportTemplate::load(const QString& siteDir, const QString& fileName)
{
    // The first folder holding the file decides; a file that exists but fails to open raises at
    // once instead of trying later folders.
    for (const QString& folder : reportTemplateFolders(siteDir)) {
        QFile f(QDir(folder).filePath(fileName));
        if (!f.exists())
            continue;
        if (!f.open(QIODevice::ReadOnly))
            throw UserError(u"Rapor şablonu okunamadı: %1 (%2)"_s.arg(f.fileName(),
                                                                      f.errorString()));
        return parse(QString::fromUtf8(f.readAll()), f.fileName());
    }
    // The not-found message names the path in the site folder, the first place searched.
    throw UserError(u"Rapor şablonu bulunamadı: %1"_s.arg(
        QDir(QDir(siteDir).filePath(u"reports"_s)).filePath(fileName)));
}

// Lines before the first part header are skipped; `ayar` lines are read as settings, and every
// other part is kept as raw text. A part header seen again appends to the same part.
ReportTemplate ReportTemplate::parse(const QString& text, const QString& file)
{
    ReportTemplate t;
    t.file = file;
    // The trailing \s* also takes a '\r' left by the '\n' split of a file with Windows line ends.
    static const QRegularExpression part(u"^===\\s*(\\w+)\\s*===\\s*$"_s);
    QString current;
    QHash<QString, QString> parts;
    int lineNo = 0;
    // `lineNo` is captured by reference, so each error names the line being read when it is
    // thrown.
    const auto bad = [&](const QString& why) {
        return UserError(u"Rapor şablonu %1, satır %2: %3"_s.arg(file).arg(lineNo).arg(why));
    };
    // Splits on commas and whitespace with empty pieces dropped: "A, B  C" gives three names.
    const auto list = [](const QString& s) {
        QStringList out;
        for (const QString& x : s.split(QRegularExpression(u"[,\\s]+"_s), Qt::SkipEmptyParts))
            out << x;
        return out;
    };
    for (const QString& line : text.split(u'\n')) {
        ++lineNo;
        const auto m = part.match(line);
        if (m.hasMatch()) {
            current = m.captured(1).toLower();
            if (current != u"ayar"_s && current != u"ust"_s && current != u"govde"_s &&
                current != u"alt"_s)
                throw bad(u"bilinmeyen bölüm \"%1\""_s.arg(current));
            continue;
        }
        if (current.isEmpty())
            continue;
        if (current != u"ayar"_s) {
            // Text parts keep every line, blank ones included, each with its newline restored.
            parts[current] += line + u'\n';
            continue;
        }
        const QString l = line.trimmed();
        if (l.isEmpty() || l.startsWith(u'#'))
            continue;
        // Only the first colon splits, so the value may itself contain colons.
        const int colon = l.indexOf(u':');
        if (colon < 0)
            throw bad(u"\"ayar: değer\" bekleniyor"_s);
        // First word of the key is the setting, second the set name; any further words are
        // ignored.
        const QStringList key = l.left(colon).split(u' ', Qt::SkipEmptyParts);
        const QString value = l.mid(colon + 1).trimmed();
        const QString what = key.value(0).toLower();
        const QString set = key.value(1);
        const bool needsSet = what == u"grupla"_s || what == u"topla"_s ||
                              what == u"miktar"_s || what == u"yuzde"_s || what == u"duz"_s ||
                              what == u"para"_s || what == u"bakiye"_s || what == u"detay"_s ||
                              what == u"grafik"_s;
        if (needsSet && set.isEmpty())
            throw bad(u"\"%1\" bir veri kümesi adı ister"_s.arg(what));
        if (what == u"baslik"_s) {
            t.title = value;
        } else if (what == u"yon"_s) {
            // Any value not starting with "yatay", in any case, gives portrait.
            t.orientation = value.startsWith(u"yatay"_s, Qt::CaseInsensitive)
                                ? QPageLayout::Landscape
                                : QPageLayout::Portrait;
        } else if (what == u"veri"_s) {
            // List settings given twice append; `grupla` and `bakiye` replace, so their last line
            // wins.
            t.needs << list(value);
        } else if (what == u"grupla"_s) {
            t.groupBy[set] = value;
        } else if (what == u"topla"_s) {
            t.sums[set] << list(value);
        } else if (what == u"miktar"_s) {
            t.quantities[set] << list(value);
        } else if (what == u"bakiye"_s) {
            // bakiye SET: DEBIT CREDIT
            const QStringList v = list(value);
            if (v.size() != 2)
                throw bad(u"\"bakiye VERI: BORC ALACAK\" bekleniyor"_s);
            t.balances[set] = v;
        } else if (what == u"duz"_s) {
            t.plain[set] << list(value);
        } else if (what == u"para"_s) {
            t.money[set] << list(value);
        } else if (what == u"yuzde"_s) {
            t.shares[set] << list(value);
        } else if (what == u"detay"_s) {
            // detay MASTER: DETAIL MASTERKEY=DETAILKEY
            const QStringList v = list(value);
            // value(1) gives an empty string when the word is missing, so the size checks below
            // catch both shapes. Example "A: B X=Y" gives master A, detail B, keys X and Y.
            const QStringList keys = v.value(1).split(u'=');
            if (v.size() != 2 || keys.size() != 2)
                throw bad(u"\"detay ANA: ALT ANAKOLON=ALTKOLON\" bekleniyor"_s);
            t.details.push_back({set, v[0], keys[0], keys[1]});
        } else if (what == u"grafik"_s) {
            // grafik NAME: bar|pasta SET LABEL VALUE
            const QStringList v = list(value);
            if (v.size() != 4 || (v[0] != u"bar"_s && v[0] != u"pasta"_s))
                throw bad(u"\"grafik AD: bar|pasta VERI ETIKET DEGER\" bekleniyor"_s);
            // The word after `grafik` becomes the chart's name, not a set; the set is the second
            // word of the value.
            t.charts.push_back({set, v[0], v[1], v[2], v[3]});
        } else {
            throw bad(u"bilinmeyen ayar \"%1\""_s.arg(what));
        }
    }
    t.header = parts.value(u"ust"_s);
    t.body = parts.value(u"govde"_s);
    t.footer = parts.value(u"alt"_s);
    // The body must hold non-blank text; header and footer may be empty.
    if (t.body.trimmed().isEmpty())
        throw UserError(u"Rapor şablonu %1: \"=== govde ===\" bölümü yok"_s.arg(file));
    return t;
}

// --- filling ---------------------------------------------------------------------------------

namespace {

// Maps become objects and lists become lists; Bool stays a bool so sections can test it, and
// everything else becomes a string.
mu::data toMustache(const QVariant& v)
{
    if (v.typeId() == QMetaType::QVariantMap) {
        mu::data obj{mu::data::type::object};
        const QVariantMap m = v.toMap();
        for (auto it = m.begin(); it != m.end(); ++it)
            obj.set(it.key().toStdString(), toMustache(it.value()));
        return obj;
    }
    if (v.typeId() == QMetaType::QVariantList) {
        mu::data list{mu::data::type::list};
        for (const QVariant& x : v.toList())
            list.push_back(toMustache(x));
        return list;
    }
    if (v.typeId() == QMetaType::Bool)
        return mu::data(v.toBool());
    return mu::data(v.toString().toStdString());
}

struct SetFill {
    QVariantList rows;   // row maps, shown values
    QVariantMap object;  // satirlar, gruplar, toplam, adet, bos
};

// Sums `number()` of each listed column over the given rows; a column missing from the set reads
// as an invalid value and adds 0. `raw`, when given, gets the unformatted sums.
QVariantMap sumsOf(const ReportDataSet& set, const std::vector<const QVariantList*>& rows,
                   const QStringList& columns, const QStringList& quantities,
                   QHash<QString, double>* raw = nullptr)
{
    QVariantMap out;
    for (const QString& c : columns) {
        const int i = set.column(c);
        double s = 0;
        for (const QVariantList* r : rows)
            s += number(r->value(i));
        if (raw)
            (*raw)[c] = s;
        const bool q = quantities.contains(c, Qt::CaseInsensitive);
        out[c] = q ? numfmt::groupedUpTo2(s) : numfmt::grouped2(s);
    }
    return out;
}

} // namespace

QString fillText(const QString& text, const QVariantMap& values, const QString& file)
{
    // Rendering can also set an error, so validity is checked both after parsing and after
    // rendering.
    mu::mustache tmpl{text.toStdString()};
    if (!tmpl.is_valid())
        throw UserError(u"Rapor şablonu %1: %2"_s.arg(
            file, QString::fromStdString(tmpl.error_message())));
    const std::string out = tmpl.render(toMustache(values));
    if (!tmpl.is_valid())
        throw UserError(u"Rapor şablonu %1: %2"_s.arg(
            file, QString::fromStdString(tmpl.error_message())));
    return QString::fromStdString(out);
}

FilledReport fillReport(const ReportTemplate& tmpl, const ReportData& data)
{
    // All named sets are checked before any column, so `find` inside checkColumn and the later
    // passes never returns null.
    for (const QString& name : tmpl.namedSets()) {
        if (!data.find(name))
            throw UserError(u"Rapor şablonu %1 \"%2\" veri kümesini kullanıyor; \"%3\" "
                            "raporu bu veri kümesini vermiyor"_s.arg(tmpl.file, name,
                                                                     data.title));
    }
    const auto checkColumn = [&](const QString& set, const QString& column) {
        if (data.find(set)->column(column) < 0)
            throw UserError(u"Rapor şablonu %1: \"%2\" veri kümesinde \"%3\" sütunu yok"_s.arg(
                tmpl.file, set, column));
    };
    // Group, sum, share, balance, money, detail key and chart columns must each exist in their
    // set.
    for (auto it = tmpl.groupBy.begin(); it != tmpl.groupBy.end(); ++it)
        checkColumn(it.key(), it.value());
    for (const auto* h : {&tmpl.sums, &tmpl.shares, &tmpl.balances, &tmpl.money}) {
        for (auto it = h->begin(); it != h->end(); ++it) {
            for (const QString& c : it.value())
                checkColumn(it.key(), c);
        }
    }
    for (const auto& d : tmpl.details) {
        checkColumn(d.master, d.masterKey);
        checkColumn(d.detail, d.detailKey);
    }
    for (const auto& c : tmpl.charts) {
        checkColumn(c.set, c.label);
        checkColumn(c.set, c.value);
    }

    // `top` carries title, period and print time; it seeds the body's context and goes to
    // FilledReport for per-page header and footer filling.
    QVariantMap top;
    top[u"baslik"_s] = tmpl.title.isEmpty() ? data.title : tmpl.title;
    QVariantMap xxx;
    // The period's texts are set only for reports that use a period; `donem` lets a template test
    // for it.
    if (data.hasPeriod) {
        xxx[u"tarvotar1"_s] = data.period.fromText();
        xxx[u"tarvotar2"_s] = data.period.toText();
    }
    top[u"xxx"_s] = xxx;
    top[u"donem"_s] = data.hasPeriod;
    top[u"basim"_s] = data.printed.toString(u"dd.MM.yyyy HH:mm"_s);

    // Rows of every set, shown values; shares need the set's grand totals first.
    QHash<QString, QVariantList> shownRows;
    QHash<QString, QHash<QString, double>> grand;
    QHash<QString, QString> balanceOf;
    QHash<QString, std::vector<ColumnShow>> showsOf;
    QVariantMap context = top;
    for (const ReportDataSet& set : data.sets) {
        const QStringList quantities = tmpl.quantities.value(set.name);
        const QStringList sums = tmpl.sums.value(set.name);
        const QStringList shares = tmpl.shares.value(set.name);
        std::vector<const QVariantList*> all;
        for (const QVariantList& r : set.rows)
            all.push_back(&r);
        // Shares need a grand total even when the column is not summed, so share columns join the
        // totalled list without repeating a summed one.
        QStringList totalled = sums;
        for (const QString& s : shares)
            if (!totalled.contains(s))
                totalled << s;
        QHash<QString, double> raw;
        // `raw` keeps the unformatted totals that serve as each share's denominator.
        const QVariantMap total = sumsOf(set, all, totalled, quantities, &raw);
        grand[set.name] = raw;
        const std::vector<ColumnShow> shows = columnShows(tmpl, set);
        showsOf[set.name] = shows;
        QVariantList rows;
        int n = 0;
        for (const QVariantList& r : set.rows) {
            QVariantMap row;
            for (int i = 0; i < set.columns.size(); ++i)
                row[set.columns[i]] = shownValue(r.value(i), shows[size_t(i)]);
            for (const QString& s : shares) {
                const double t = raw.value(s);
                const double v = number(r.value(set.column(s)));
                // Example: column total 200 and row value 50 give "25,00" under NAME_yuzde; a zero
                // total gives 0 instead of dividing.
                row[s + u"_yuzde"_s] = numfmt::grouped2(t == 0 ? 0 : 100.0 * v / t);
            }
            // A column the database spells otherwise ("Grup" for GRUP) is found either way.
            for (const QString& c : set.columns) {
                for (const QString& alias : {c.toLower(), c.toUpper()}) {
                    if (!row.contains(alias))
                        row[alias] = row.value(c);
                }
            }
            // `sira` is a 1-based row number that restarts for each set.
            row[u"sira"_s] = QString::number(++n);
            rows << row;
        }
        // A running balance (debit less credit) row by row, and the last as the set's.
        const QStringList balance = tmpl.balances.value(set.name);
        // Example: debits 100, 0 and credits 0, 30 give running balances 100 and 70, and 70 for
        // the set; an empty set gets 0.
        if (balance.size() == 2) {
            const int debit = set.column(balance[0]);
            const int credit = set.column(balance[1]);
            double running = 0;
            for (size_t i = 0; i < set.rows.size(); ++i) {
                running += number(set.rows[i].value(debit)) - number(set.rows[i].value(credit));
                // `rows` was built in the same order as `set.rows`, so index i points to the same
                // row in both.
                QVariantMap row = rows[int(i)].toMap();
                row[u"bakiye"_s] = numfmt::grouped2(running);
                rows[int(i)] = row;
            }
            balanceOf[set.name] = numfmt::grouped2(running);
        }
        shownRows[set.name] = rows;
    }
    // Master and detail: each master row gets the detail rows that carry its key.
    for (const auto& d : tmpl.details) {
        const ReportDataSet* master = data.find(d.master);
        const ReportDataSet* detail = data.find(d.detail);
        const int mk = master->column(d.masterKey);
        const int dk = detail->column(d.detailKey);
        QHash<QString, QVariantList> byKey;
        const QVariantList detailRows = shownRows.value(d.detail);
        for (size_t i = 0; i < detail->rows.size(); ++i)
            byKey[plainValue(detail->rows[i].value(dk))] << detailRows[int(i)];
        QVariantList& rows = shownRows[d.master];
        for (size_t i = 0; i < master->rows.size(); ++i) {
            QVariantMap row = rows[int(i)].toMap();
            // A master row with no matching detail rows gets an empty list, so its section renders
            // nothing.
            row[d.detail] = byKey.value(plainValue(master->rows[i].value(mk)));
            rows[int(i)] = row;
        }
    }
    for (const ReportDataSet& set : data.sets) {
        const QStringList quantities = tmpl.quantities.value(set.name);
        // Totals here use only the summed columns; share-only columns get percentages per row but
        // no total.
        QStringList totalled = tmpl.sums.value(set.name);
        const QVariantList rows = shownRows.value(set.name);
        QVariantMap object;
        object[u"satirlar"_s] = rows;
        object[u"adet"_s] = QString::number(rows.size());
        // `bos` lets a template show its own text for a set with no rows.
        object[u"bos"_s] = rows.isEmpty();
        std::vector<const QVariantList*> all;
        for (const QVariantList& r : set.rows)
            all.push_back(&r);
        object[u"toplam"_s] = sumsOf(set, all, totalled, quantities);
        if (balanceOf.contains(set.name))
            object[u"bakiye"_s] = balanceOf.value(set.name);
        const QString groupColumn = tmpl.groupBy.value(set.name);
        if (!groupColumn.isEmpty()) {
            // Groups in the order their first row comes; a group holds all its rows even
            // when the query's order scatters them.
            const int gi = set.column(groupColumn);
            // The group key is the shown text, so a value typed differently by each backend lands
            // in the same group.
            const ColumnShow groupShow = showsOf.value(set.name)[size_t(gi)];
            QStringList order;
            QHash<QString, std::vector<int>> members;
            for (size_t i = 0; i < set.rows.size(); ++i) {
                const QString key = shownValue(set.rows[i].value(gi), groupShow);
                if (!members.contains(key))
                    order << key;
                members[key].push_back(int(i));
            }
            QVariantList groups;
            for (const QString& key : order) {
                std::vector<const QVariantList*> g;
                QVariantList grows;
                for (int i : members.value(key)) {
                    g.push_back(&set.rows[size_t(i)]);
                    grows << rows[i];
                }
                // The group starts as a copy of its first row, giving its columns at group level;
                // `grup`, `satirlar`, `adet` and `toplam` then replace any columns of those names.
                QVariantMap group = grows.first().toMap();
                // Rows with an empty key form one group labelled "(boş)".
                group[u"grup"_s] = key.isEmpty() ? u"(boş)"_s : key;
                group[u"satirlar"_s] = grows;
                group[u"adet"_s] = QString::number(grows.size());
                group[u"toplam"_s] = sumsOf(set, g, totalled, quantities);
                groups << group;
            }
            object[u"gruplar"_s] = groups;
        }
        context[set.name] = object;
    }

    FilledReport out;
    out.title = top.value(u"baslik"_s).toString();
    out.orientation = tmpl.orientation;
    out.top = top;
    out.header = tmpl.header;
    out.footer = tmpl.footer;
    // Rows with the same shown label merge into one slice in first-seen order: labels A, B, A with
    // values 10, 5, 2 give A 12 and B 5.
    for (const auto& c : tmpl.charts) {
        const ReportDataSet* set = data.find(c.set);
        const int li = set->column(c.label);
        const int vi = set->column(c.value);
        const ColumnShow labelShow = showsOf.value(set->name)[size_t(li)];
        std::vector<ChartSlice> slices;
        for (const QVariantList& r : set->rows) {
            const QString label = shownValue(r.value(li), labelShow);
            auto it = std::find_if(slices.begin(), slices.end(),
                                   [&](const ChartSlice& s) { return s.label == label; });
            if (it == slices.end())
                slices.push_back({label, number(r.value(vi))});
            else
                it->value += number(r.value(vi));
        }
        // Stored as "chart:" plus the chart's name, the key the body's HTML uses for the picture.
        out.charts[u"chart:"_s + c.name] =
            c.type == u"pasta"_s ? drawPieChart(slices) : drawBarChart(slices);
    }
    // Only the body is filled here; header and footer stay Mustache for per-page filling with page
    // numbers.
    out.body = fillText(tmpl.body, context, tmpl.file);
    return out;
}

// --- CSV -------------------------------------------------------------------------------------

QStringList writeReportCsv(const ReportData& data, const QString& dir)
{
    if (!QDir().mkpath(dir))
        throw UserError(u"Klasör oluşturulamadı: %1"_s.arg(dir));
    // A field holding a comma, quote or line break is quoted with inner quotes doubled: a"b
    // becomes "a""b".
    const auto field = [](QString s) {
        if (s.contains(u',') || s.contains(u'"') || s.contains(u'\n') || s.contains(u'\r'))
            s = u'"' + s.replace(u"\""_s, u"\"\""_s) + u'"';
        return s;
    };
    QStringList files;
    for (const ReportDataSet& set : data.sets) {
        QString text;
        QStringList head;
        for (const QString& c : set.columns)
            head << field(c);
        // Every line, the header included, ends in CRLF.
        text += head.join(u',') + u"\r\n"_s;
        for (const QVariantList& r : set.rows) {
            QStringList cells;
            // plainValue keeps the cells the same whichever backend read them.
            for (const QVariant& v : r)
                cells << field(plainValue(v));
            text += cells.join(u',') + u"\r\n"_s;
        }
        // The set name is the file name; an existing file is truncated and overwritten.
        const QString path = QDir(dir).filePath(set.name + u".csv"_s);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(text.toUtf8()) < 0)
            throw UserError(u"Dosya yazılamadı: %1 (%2)"_s.arg(path, f.errorString()));
        files << path;
    }
    return files;
}

} // namespace ostrima
