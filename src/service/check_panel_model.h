#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "core/terminal.h"

namespace ostrima {

class Clock;
class Db;
class Interaction;
class OrderSender;
struct SendResult;
struct Session;

// A line of the "Detay" page.
struct CheckLine {
    qint64 QD_ID = 0;
    double sil = 0;
    QString ReceteAdi;
    QString ozellik;
    double adet = 0;
    double total = 0;
    QString sip_time;
    bool yaz = false;   // sent to production: drawn on lime green
    QString waiter;
};

// A row of the "Toplam" page: the check summed per product.
struct CheckSum {
    QString ReceteAdi;
    double Miktar = 0;
    double Tutar = 0;
    double Mal = 0;
};

// The header row of the check (`Q_master_table`), as "M.Detay" and the panel fields show it.
struct CheckHeader {
    bool found = false;
    QString hall_name, Masa, masaadi, waiter, waipwd, HESADI, gelissaat;
    QDate today;
    double subtotal = 0, total = 0, pax = 0, Adsno = 0, servpercent = 0, servtotal = 0,
           indpercent = 0, indtotal = 0, manser = 0, manindyuz = 0, kuv_tut = 0;
    bool adisyaz = false;
};

// Enabled state of the panel's settlement buttons.
struct PanelButtons {
    bool btnGonder = false;
    bool btnAdisyon = false;
    std::optional<bool> btnHesapBolme; // set only when a check is shown, not on a refresh
    bool btnHesap = false;
    bool btn1 = false;                 // one-touch payment
    bool btnHizliHesap = false;
};

// Everything the check panel shows for the current table, read in a fixed number of
// statements. Field texts are formatted as the panel shows them.
struct CheckView {
    bool hasTable = false;
    QList<CheckLine> lines;   // by `QD_ID`
    QList<CheckSum> sums;
    CheckHeader header;
    bool unsent = false;      // the table has rows in the kitchen queue
    PanelButtons buttons;
    // Panel fields by control name: adi_ed, kuv_ed, ktp, kuvtut_ed, saat, zaman, garson,
    // garsoncuk, cari_ed, indoran_ed, ind_ed, servis_ed, ser_man, servis_yuz, toplam_ed,
    // onizlebl.
    QList<std::pair<QString, QString>> fields;
    QString field(const QString& name) const;
};

// The one read behind showCheck and refreshCheck, to go ahead with a table's click
// (ReadAhead): statement and values.
std::pair<QString, std::vector<std::pair<QString, QVariant>>> checkRead(const QString& hall,
                                                                         const QString& table);

// Showing a check (a click on a table with lines): `servis_yuz` from the line sum and the
// header's service percentage; "Hesap Bölme" follows "Adisyon".
CheckView showCheck(Db& db, const QString& hall, const QString& table);
// `masa_yenile`: the same reads; `servis_yuz` is the header's `servtotal`; "Hesap Bölme" is
// left as it is. With no table: the cleared panel.
CheckView refreshCheck(Db& db, const QString& hall, const QString& table);
// The panel after a click on a free table: every field cleared.
CheckView clearedCheck();

// A favourite product card (`ENHIT` set).
struct Favourite {
    QString ADI;
    double SFIYAT = 0;
    QString grup;
    QString kodu;
    double MALIYET = 0;
};

// The small actions of the panel on the selected table.
class CheckPanel {
public:
    explicit CheckPanel(const Terminal& terminal);

    // "Ekle": asks to go on when the check is printed (naming `currentLine`, the line selected
    // on "Detay", or the table when none is), asks for the waiter's code where the hall wants
    // it; true when the order screen is to open.
    bool ekle(const QString& currentLine = {});
    // "Garson Degistir": the waiter prompt (9993); the given waiter becomes the table's
    // waiter. False when cancelled or no table is selected.
    bool garsonDegistir();
    // The favourites tab.
    QList<Favourite> favourites();
    // Double click on a favourite card: one line of it through the check-line writer, the
    // totals recalculated in the same transaction; then the table is sent at once through
    // `sender`. A refusal (stock, a prepaid hall's credit) is told and nothing is sent.
    SendResult favouriteAdd(const Favourite& product, OrderSender& sender);
    // Whether the timed-game fields are shown (`Q_oyun` has rows).
    bool timedGamesVisible();

private:
    Terminal m_terminal;
    Db& m_db;
    Session& m_session;
    Interaction& m_ui;
    const Clock& m_clock;
};

} // namespace ostrima
