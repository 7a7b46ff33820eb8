#pragma once

#include <memory>

#include <QString>

namespace ostrima {

class ReportDocument;
struct Terminal;

// The account printouts through the report engine, with their templates in `reports/`:
// "Borc/Bakiye Yaz" (an account's movements with the running balance, "cariislemdetay") and
// the card list's "Yazdır" ("carikartlar").
std::unique_ptr<ReportDocument> accountBalancePrintout(const Terminal& terminal,
                                                       const QString& siteDir,
                                                       const QString& hesno,
                                                       const QString& hesadi);
std::unique_ptr<ReportDocument> cardListPrintout(const Terminal& terminal,
                                                 const QString& siteDir);

} // namespace ostrima
