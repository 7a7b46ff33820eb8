#pragma once

#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>

#include "printing/check_document.h"
#include "printing/print_job.h"

namespace ostrima {

// Everything the closing receipt prints, read by the closing before it clears the table:
// the layout only builds bytes.
struct ClosingReceiptDocument {
    QString hall;
    QString table;
    QString checkNumber;
    QDateTime now;
    // The tenders used ("NAKIT 40 KREDI 25", the quick close's payment type, "IKRAM").
    QString paymentText;

    // Hall settings.
    QString caption1, caption2;
    bool adisyonyaz = false, cariadres = false;

    // Table header.
    QString masaadi, waiter;
    double pax = 0, total = 0, subtotal = 0, indpercent = 0, indtotal = 0, manindyuz = 0,
           servpercent = 0, manser = 0, kuv_tut = 0;

    std::optional<CheckCustomer> customer;
    // The lines summed by name and unit price.
    std::vector<CheckItem> items;
};

// The closing receipt (`hesapkapamatipi`, work file "cghsk.txt") on the hall's receipt
// printer, 42 columns.
PrintJob closingReceipt(const ClosingReceiptDocument& doc);

} // namespace ostrima
