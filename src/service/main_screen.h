#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "service/check_panel_model.h"
#include "service/line_return.h"
#include "service/table_transfer.h"
#include "service/table_service.h"
#include "settings/main_visibility.h"
#include "settlement/check_adjustments.h"
#include "settlement/closing.h"

namespace ostrima {

class CheckPrinter;
class LineComplimentary;
class Db;
class OfficialPrinter;
class OrderSender;
class Payment;
class QuickClose;
class SplitBill;
struct CheckPrintResult;
struct Dashboard;
struct HallMap;
struct SendResult;
struct Session;
struct Terminal;

// Where the main screen's flow hands over to a screen: the touch screen opens its dialogs,
// the scripted terminal runs the same steps from its commands. Every call returns when the
// screen it opened is closed.
class MainScreenNavigator {
public:
    virtual ~MainScreenNavigator() = default;

    // The check panel shows `view` without a map rebuild: the cleared panel right after a
    // click on a table, then the clicked table's check when it has lines.
    virtual void showCheck(const CheckView& view) = 0;
    // The selected table and the map are to be shown anew (`masa_yenile`).
    virtual void refresh() = 0;
    // The order screen on the current table.
    virtual void openOrderScreen() = 0;
    // The new-table screen; it creates the table itself (TableService::createAdHocTable).
    // Returns the created table's code, or an empty text when it was closed without one.
    virtual QString openNewTableScreen() = 0;
    // The fire screen on the current table's held lines.
    virtual void openFireScreen(OrderSender& sender) = 0;
    // The quick-close screen on the current table; true when it closed the table.
    virtual bool openQuickCloseScreen(QuickClose& model)
    {
        (void)model;
        return false;
    }
    // The payment screen, opened (its tender rows built, the table claimed); true when it
    // closed the table. The scripted terminal keeps it open for the commands that follow.
    virtual bool openPaymentScreen(Payment& model)
    {
        (void)model;
        return false;
    }
    // The split-bill screen on the current table; returns when it is closed. The scripted
    // terminal keeps it open for the commands that follow.
    virtual void openSplitScreen(SplitBill& model) { (void)model; }
};

// What the alert window is to do about the staff messages at a refresh.
struct MessageUpdate {
    enum Action { Keep, Hide, Show } action = Keep;
    QString html; // for Show
};

// The main screen without its widgets: what a touch on the map, a list or a button leads to,
// and the chores of showing the screen and of its refresh tick. Operations throw
// (UserError, DbError, PrintError); the caller reports and repaints. Questions go through
// the terminal's Interaction, screens are opened through the navigator.
class MainScreen {
public:
    MainScreen(const Terminal& terminal, const QString& siteDir, MainScreenNavigator& navigator);
    ~MainScreen();

    TableService& tables() { return m_tables; }
    CheckPanel& checkPanel() { return *m_checkPanel; }
    OrderSender& sender() { return *m_sender; }

    // --- showing the screen (`FormShow`) ---
    // The halls of the list, the terminal's layout, the favourites, whether games are timed.
    void readSettings();
    // The chores of the day's first showing: the monthly mail, the back-office connection
    // where the terminal has one.
    void startOfDay();
    const QStringList& halls() const { return m_halls; }
    const MainScreenLayout& layout() const { return m_layout; }
    // Whether a control shows: part of this build, allowed by the terminal's settings, and
    // for "Self" and the support button, their program present in the site directory.
    bool shows(const QString& control) const;
    const QList<Favourite>& favourites() const { return m_favourites; }
    // What a favourite costs in the current hall (its price level), as its card shows it.
    double favouritePrice(const Favourite& product);
    bool timedGames() const { return m_timedGames; }

    // --- what the screen shows ---
    // The selected table's check (`masa_yenile`); the session takes its check number and
    // account.
    CheckView tableCheck();
    // The current hall's map, with what the terminal's settings lack as its problem.
    HallMap map();
    QString caption();
    // "Marş" only on a selected table of a hall that holds lines for firing.
    bool fireAllowed();

    // --- refresh tick ---
    // The dashboard where the terminal shows the management page.
    std::optional<Dashboard> dashboard();
    MessageUpdate messageUpdate(bool alertVisible);
    // "Sil" on the alert: the message shown, not whatever is oldest by now.
    void deleteShownMessage();
    void alertClosed() { m_shownMessage = 0; }

    // --- touches ---
    // A hall in the hall list; false when its password prompt was cancelled.
    bool selectHall(const QString& hall);
    // A click on a map cell: a free table asks its prompts and opens the order screen, a
    // blocked one says so, a table with lines shows its check, the dashed cell creates a
    // table. Returns what the click came to.
    TableClick gridClickCell(const QString& cellText);
    // A double click: add to the selected table.
    TableClick gridDblClickCell();
    // "Yeni Masa": NotAllowed when the hall does not create tables (the refusal was shown),
    // Cancelled when the screen was closed without a table or the prompt was cancelled.
    TableClick newTable();
    // "Ekle" on the selected table (`currentLine`: the line selected on "Detay"); true when
    // the order screen was opened.
    bool ekle(const QString& currentLine = {});
    // "Gönder" on the selected table.
    SendResult send();
    // "Adisyon" on the selected table: numbered, logged, printed on the hall's printer model
    // (or only marked with "Yazdırma" ticked); the panel and the map are shown anew.
    CheckPrintResult adisyon();
    // "A" / "Resmi Adisyon" and "M / A" / "Mali Adisyon" on the official printer; true when
    // the printer took the form.
    bool officialCheck();
    bool fiscalCheck();
    // The "Yazdırma" check box: ticked, checks are numbered and marked printed without
    // printing and sent lines print no tickets.
    void setYazdirma(bool ticked);
    bool yazdirmaTicked() const;
    // "Marş" (or a double click on the lines): the fire screen where the hall allows it;
    // false when it does not.
    bool fire();
    // "Hızlı Hesap": the quick-close screen after its checks (a current table, the payment
    // code where the terminal asks for it); true when a card closed the table.
    bool hizliHesap();
    // The one-touch payment button (`btn1`): the current table closed with the terminal's
    // "Ödeme Butonu"; none when it did nothing (told why, unless a prompt was cancelled).
    std::optional<CloseResult> oneTouchPay();
    QuickClose& quickClose() { return *m_quickClose; }
    // "Hesap": the payment screen on the current table after its checks; a refusal is told.
    // True when the screen closed the table.
    bool hesap();
    Payment& payment() { return *m_payment; }
    // "Hesap Bölme": the split-bill screen on the current table after its checks; false when
    // it did not open (told why where the screen tells it).
    bool hesapBolme();
    SplitBill& splitBill() { return *m_split; }
    // "Garson Degistir"; false when cancelled or no table is selected.
    bool changeWaiter();
    // "iade" on the line `QD_ID` of the selected table (0: none selected); the panel and the
    // map are shown anew whatever it came to.
    ReturnOutcome iade(qint64 QD_ID);
    // The discount, service, cover and price functions on the selected table (`QD_ID`: the
    // line selected on "Detay", for the price); the panel and the map are shown anew.
    AdjustmentResult adjust(Adjustment which, qint64 QD_ID = 0);
    // "Ürün Ikram" on the line `QD_ID` of the selected table (0: none selected); true when the
    // line was made complimentary. The panel and the map are shown anew whatever it came to.
    bool urunIkram(qint64 QD_ID);
    // The "Yuvarla" check box.
    void setYuvarla(bool ticked);
    // "Masa Transfer" / "Ürün Transfer" (`QD_ID`: the line selected on "Detay"): the source
    // marked; false when nothing was marked. The next touch on a table completes the move
    // (gridClickCell answers TransferRequested); lastTransfer() says what it came to.
    bool masaTransfer();
    bool urunTransfer(qint64 QD_ID);
    const TransferOutcome& lastTransfer() const { return m_lastTransfer; }
    TableTransfer& transfer() { return *m_transfer; }
    // A double click on a favourite card: added and sent at once.
    SendResult favouriteAdd(const Favourite& product);
    // "Kilit": the cashier prompt that cannot be cancelled.
    void lock();
    // "Çıkış": true when the person confirmed.
    bool confirmExit();
    // An Enter on the screen: true for the third of the run, which asks for the master code
    // (askMasterCode) while the screen holds its refresh.
    bool enterPressed();
    void askMasterCode();
    bool masterCodeGiven() const { return m_masterCodeGiven; }

private:
    void openOrderScreen();
    void completeTransfer();
    void takeCheck(const CheckView& view);
    void present(const CheckView& view);

    Db& m_db;
    Session& m_session;
    Interaction& m_ui;
    const Clock& m_clock;
    QString m_siteDir;
    MainScreenNavigator& m_navigator;
    TableService m_tables;
    std::unique_ptr<CheckPanel> m_checkPanel;
    std::unique_ptr<OrderSender> m_sender;
    std::unique_ptr<CheckPrinter> m_checkPrinter;
    std::unique_ptr<OfficialPrinter> m_officialPrinter;
    std::unique_ptr<QuickClose> m_quickClose;
    std::unique_ptr<Payment> m_payment;
    std::unique_ptr<SplitBill> m_split;
    std::unique_ptr<LineReturn> m_lineReturn;
    std::unique_ptr<CheckAdjustments> m_adjustments;
    std::unique_ptr<TableTransfer> m_transfer;
    std::unique_ptr<LineComplimentary> m_lineComplimentary;
    TransferOutcome m_lastTransfer;
    std::unique_ptr<Db> m_store; // back-office connection when `ibmaktar` is on
    QStringList m_halls;
    MainScreenLayout m_layout;
    QString m_noData; // the map's text when the hall has no tables
    QList<Favourite> m_favourites;
    bool m_timedGames = false;
    EnterCounter m_enters;
    bool m_masterCodeGiven = false;
    qint64 m_shownMessage = 0;
};

} // namespace ostrima
