#pragma once

#include <vector>

#include <QDateTime>
#include <QString>

#include "printing/check_document.h"

namespace ostrima {

// A line of the fiscal form: a check line or a returned line, as stored.
struct FormLine {
    qint64 id = 0; // `QD_ID`, or `MD_ID` of a returned line
    QString ReceteAdi;
    double adet = 0;
    double total = 0;
};

// One pass of "M / A" onto the form in the official printer: what is already on the paper
// is skipped with empty lines, only what is not is printed.
struct FiscalPass {
    bool headPrinted = false;  // `ma_baslik`: the head block is on the form
    int printedLines = 0;      // lines already on the form
    std::vector<FormLine> lines;   // lines to print, by `QD_ID`
    int printedReturns = 0;
    std::vector<FormLine> returns; // returned lines to print, by `MD_ID`
    bool withTotals = false;   // the check has been printed (`adisyaz`)
};

// The official check ("A", "mayaz.txt"): the whole check on one form, or two when the
// items do not fit; the second starts after the page-break marker.
PrintJob officialCheck(const CheckDocument& doc);

// A pass of the fiscal form ("M / A", "ma.txt"); `doc` gives the head and the totals.
PrintJob fiscalContinuation(const CheckDocument& doc, const FiscalPass& pass);

// The fiscal closing print ("ba.txt"): how the check was paid and when.
PrintJob fiscalClosing(const QString& paymentText, const QDateTime& now);

} // namespace ostrima
