#pragma once

#include <vector>

#include <QString>

#include "data/db.h"

namespace ostrima {

// One named data set of a report: the query, run with the period's `Bastar` and `BitTar`
// (when it names them) and its own fixed values.
struct ReportDataSetDef {
    QString name;
    QString sql;
    Params values;
};

// A day-end report: what the screen and `ostrimactl report` call it, its template in the
// site's `reports/` folder and its data sets.
struct ReportKind {
    QString id;       // the template's base name, e.g. "urunsatisrap"
    QString caption;  // "Ürün Satış Miktarları"
    std::vector<ReportDataSetDef> sets;
    bool usesPeriod = true;

    QString templateFile() const { return id + QStringLiteral(".mustache"); }
};

// Every day-end report, in the screen's order.
const std::vector<ReportKind>& dayEndReports();
// By id or caption (compared without case); nullptr when there is none.
const ReportKind* findReport(const QString& idOrCaption);

} // namespace ostrima
