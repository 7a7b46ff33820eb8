#pragma once

#include <vector>

#include <QDateTime>
#include <QString>

#include "printing/print_job.h"

namespace ostrima {

// One row of a partial bill as its printout shows it.
struct SplitBillItem {
    QString urun;
    double adet = 0;
    double toplam = 0;
};

// Everything the split-bill printout prints, read by the payment: the layout only builds
// bytes.
struct SplitBillDocument {
    QString hall, table;
    QDateTime now;
    QString caption1, caption2; // the hall's
    QString waiter;             // the table's
    double pax = 0;             // the table's guests, as stored
    std::vector<SplitBillItem> items;
    double total = 0; // the partial total: the items less the partial bill's discount
    QString paymentType;
};

// The split-bill printout (work file "hesbol.txt") on the hall's receipt printer.
PrintJob splitBillPrintout(const SplitBillDocument& doc);

} // namespace ostrima
