#pragma once

#include <vector>

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "reports/report_period.h"

namespace ostrima {

class Db;
struct ReportKind;

// The rows of one named data set, as the query gave them.
struct ReportDataSet {
    QString name;
    QStringList columns;
    std::vector<QVariantList> rows;

    int column(const QString& name) const; // -1 when the set has no such column
};

// What a report run read: its title, period and data sets.
struct ReportData {
    QString title;
    ReportPeriod period;
    bool hasPeriod = true;
    QDateTime printed;
    std::vector<ReportDataSet> sets;

    const ReportDataSet* find(const QString& name) const;
};

// Runs the report's queries with the period's values, in one read. A view or table the
// database lacks is a UserError naming the data set.
ReportData readReport(Db& db, const ReportKind& kind, const ReportPeriod& period,
                      const QDateTime& printed);

// A value as a CSV file and the tests hold it, alike on every backend: numbers in C form
// ("1234.5"), dates "yyyy-MM-dd", moments "yyyy-MM-dd HH:mm:ss", bits 1/0, NULL empty.
QString plainValue(const QVariant& v);
// A value as the printed report shows it: amounts "1.234,50", dates "13.12.2026".
QString shownValue(const QVariant& v, bool quantity);

// How a report shows the numbers of one column, the same for every row of it whatever type
// the backend gave each value (SQLite gives a whole sum as an integer, PostgreSQL as a
// floating number).
enum class ColumnShow {
    Auto,     // as the values come: whole numbers "12", floating ones "12,00"
    Money,    // "1.234,00"
    Quantity, // "2", "1,5"
    Plain,    // as stored, without grouping (check numbers)
};
QString shownValue(const QVariant& v, ColumnShow how);

struct ReportTemplate;
// How each column of `set` is shown: as the template declares it (`duz`, `miktar`, `para`;
// a summed, shared or balanced column is money unless it is a quantity or plain), else money
// once any of the column's values is a floating number, so one column never mixes "12" and
// "12,50", nor shows "12" on one backend and "12,00" on the other.
std::vector<ColumnShow> columnShows(const ReportTemplate& tmpl, const ReportDataSet& set);

// A report template: settings (what the engine computes) and three Mustache parts. The file
// is text; a line "=== ayar ===", "=== ust ===", "=== govde ===" or "=== alt ===" starts a
// part (see reports/README.md).
struct ReportTemplate {
    struct Detail {
        QString master, detail, masterKey, detailKey;
    };
    struct Chart {
        QString name, type, set, label, value; // type "bar" or "pasta"
    };

    QString file;
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QStringList needs;                    // data sets the template reads
    QHash<QString, QString> groupBy;      // set -> column
    QHash<QString, QStringList> sums;     // set -> columns summed per group and in total
    QHash<QString, QStringList> quantities; // set -> columns shown as quantities ("2", "1,5")
    QHash<QString, QStringList> shares;   // set -> columns given as a share of their total
    QHash<QString, QStringList> plain;    // set -> numbers shown as they are (check numbers)
    QHash<QString, QStringList> money;    // set -> amounts ("12,00" also for a whole 12)
    QHash<QString, QStringList> balances; // set -> {debit, credit}: a running balance
    std::vector<Detail> details;
    std::vector<Chart> charts;
    QString header, body, footer;

    // The data sets the template names in any setting.
    QStringList namedSets() const;

    // Reads `fileName` from the site's `reports/` folder, else from the templates the
    // program ships. UserError naming the file when neither has it or it does not parse.
    static ReportTemplate load(const QString& siteDir, const QString& fileName);
    static ReportTemplate parse(const QString& text, const QString& file);
};

// Where templates are looked for: the site's own folder first, then the shipped ones.
QStringList reportTemplateFolders(const QString& siteDir);

// The template filled with the data: page header and footer (filled per page with `sayfa`
// and `sayfalar`), the body as rich text and the chart pictures it shows.
struct FilledReport {
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QString header; // Mustache, filled per page
    QString footer;
    QString body;   // HTML
    QHash<QString, QImage> charts; // "chart:NAME" -> picture
    QVariantMap top; // title, period and print time, for the header and footer
};

// Groups and sums the rows as the template says and fills it. UserError when the template
// names a data set the report does not give.
FilledReport fillReport(const ReportTemplate& tmpl, const ReportData& data);

// Fills a Mustache text with `values` (maps and lists of maps); UserError naming `file` when
// the text does not parse.
QString fillText(const QString& text, const QVariantMap& values, const QString& file);

// One CSV file per data set, `DIR/<set>.csv`; returns the files written.
QStringList writeReportCsv(const ReportData& data, const QString& dir);

} // namespace ostrima
