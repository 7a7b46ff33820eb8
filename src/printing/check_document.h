#pragma once

#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>

#include "printing/print_job.h"

namespace ostrima {

class Clock;
class Interaction;

// One printed line of the check: the lines of a product at one unit price, summed.
struct CheckItem {
    QString ReceteAdi;
    double bfiyat = 0;
    double Miktar = 0;
    double Tutar = 0;
};

// One tax group of the check (`fatura` of the lines, the product's tax rate).
struct CheckTaxGroup {
    QString fatura;
    double NETFIYAT = 0;
};

struct CheckCustomer {
    QString HESADI;
    QString Telefon;
    QString Adres;
};

// A selling rate of today (`kur`).
struct CheckRate {
    QString kisa;
    double tlsat = 0;
};

// Everything a check layout prints, read beforehand: the layouts only build bytes.
struct CheckDocument {
    QString hall;
    QString table;
    QString checkNumber; // `Adsno` as stored
    QString user;        // the cashier
    QDateTime now;

    // Hall settings.
    QString caption1, caption2, caption3;
    bool adisyonyaz = false, cariadres = false, DVZ = false, malifis = false;
    // The terminal's `servisgoster`.
    bool servisgoster = false;
    // The main screen's discount, service and cover boxes in use (not "0"): each takes one
    // item line from a single sheet.
    int boxesInUse = 0;

    // Table header.
    QString gelissaat, waiter, Masa, masaadi, HESADI;
    double pax = 0, total = 0, subtotal = 0, indpercent = 0, indtotal = 0, manindyuz = 0,
           servpercent = 0, manser = 0, kuv_tut = 0;

    std::optional<CheckCustomer> customer;
    std::vector<CheckItem> items;
    std::vector<CheckTaxGroup> taxGroups;
    std::vector<CheckRate> rates;
    // The store hand-over block: the external table number, when the hand-over asked for
    // the block and the installation hands checks over.
    std::optional<QString> handOverTable;
};

// What a printer model prints and how it is fed.
struct CheckPrint {
    PrintJob job;
    QString workFile;
    Printer::Pacing pacing; // without its `atMarker`, which the caller gives
};

// The page-break marker line of the single-sheet models and the official form, and the
// question that waits for the next sheet after it.
QString pageBreakMarker();
QString newSheetQuestion();

// A check printer model a hall may be set to (`which_prnt`): its number, its name and the
// paper it prints on.
struct CheckModel {
    int number;
    QString name;
    QString paper;
};
// Every model checkLayout() prints for, by number.
const std::vector<CheckModel>& checkModels();

// The check of printer model `which_prnt` (1 to 9); none for another number.
std::optional<CheckPrint> checkLayout(int which_prnt, const CheckDocument& doc);

// Pacing of the single-sheet printers and the official printer: a pause after every line
// and, after the marker, the new-sheet question through `ui` (any answer goes on).
Printer::Pacing sheetPacing(Interaction& ui);

// Layout pieces shared by the check and the official forms.
namespace checkfmt {
QString right(const QString& text, int width); // Format("%<width>s")
QString dateText(const QDateTime& at);          // "dd.MM.yyyy"
QString timeText(const QDateTime& at);          // "hh:mm:ss"
// Item line of a sheet: 19 characters of the name, Format(" %4s%10s", quantity, amount).
QString sheetItem(const QString& name, double quantity, double amount);
extern const QString sep35;
extern const QString sep42;
} // namespace checkfmt

} // namespace ostrima
