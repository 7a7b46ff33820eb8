#pragma once

#include <deque>
#include <memory>
#include <optional>

#include <QString>
#include <QTextStream>

#include "admin/admin_access.h"
#include "core/session.h"
#include "core/terminal.h"
#include "printing/print_job.h"
#include "script/script_interaction.h"
#include "service/check_panel_model.h"
#include "service/main_screen.h"
#include "service/order_entry.h"
#include "service/order_send.h"
#include "service/table_service.h"
#include "settlement/closing.h"

namespace ostrima {

class Clock;
class Db;

// What a script does in the features dialog when it next opens.
struct FeatureAction {
    enum Kind { PickShared, PickOwn, Text, Clear, Ikram, Cancel } kind;
    QString text;
};

struct ScriptContext;

// The main screen's screens as a script has them: the order screen opens for the commands
// that follow, the new-table screen creates the code the `newtable` command gave, the fire
// screen fires the held line the `fire` command named (or every one).
class ScriptNavigator : public MainScreenNavigator {
public:
    explicit ScriptNavigator(ScriptContext& context) : m_context(context) {}

    QString newTableCode; // set by `newtable` for its run
    QString fireName;     // set by `fire` for its run
    QString quickCloseCard; // set by `quickclose` for its run
    std::optional<CloseResult> quickCloseResult;

    void showCheck(const CheckView&) override {}
    void refresh() override {}
    void openOrderScreen() override;
    QString openNewTableScreen() override;
    void openFireScreen(OrderSender& sender) override;
    bool openQuickCloseScreen(QuickClose& model) override;
    bool openPaymentScreen(Payment& model) override;
    void openSplitScreen(SplitBill& model) override;
    // The amount keypad typed into from the `keypad` queue; nothing queued fails the command.

private:
    ScriptContext& m_context;
};

// The state of one scripted terminal that every command handler works on: what a terminal's
// screens hold (session, open order screen) and the operations they call.
struct ScriptContext {
    ScriptContext(Db& db, const QString& siteDir, const QString& clientId, QTextStream& out,
                  const Clock& clock);

    Db& db;
    QString clientId;
    QTextStream& out;
    const Clock& clock;
    Session session;
    ScriptInteraction ui;
    Printer printer;
    Terminal terminal;
    ScriptNavigator navigator;
    // The main screen's flow, shared with the touch screen; its operations below.
    MainScreen main;
    TableService& tables;
    CheckPanel& panel;
    OrderSender& sender;
    std::unique_ptr<OrderEntry> order;
    bool orderOpen = false;
    bool paymentOpen = false; // the payment screen (`hesap`), modal like the order screen
    bool splitOpen = false;   // the split-bill screen (`hesapbol`), modal as well
    bool stopOnError = true;
    std::deque<FeatureAction> featureActions;
    std::deque<QString> scaleReadings;
    // The definition screen open (`admin`), with who opened it; modal like the order screen.
    std::optional<AdminAccess> admin;

    // Throws when no table is selected.
    void requireTable(const QString& command) const;
    // A line of the selected table named by a command: its place on "Detay" (1 the first,
    // as `check` lists them) or its product's name (its last line). Throws when there is
    // none. Gives its `QD_ID` and name.
    std::pair<qint64, QString> checkLine(const QString& command, const QString& arg);
    // The order screen's operations, created once and answered from the script's queues.
    OrderEntry& orderEntry();
    void openOrderScreen();
};

// Key comparison of hall, table, tile and feature names, as the database compares keys.
bool sameKey(const QString& a, const QString& b);
// A command's argument: the rest of the line, without the quotes around it when quoted.
QString unquoted(const QString& rest);

} // namespace ostrima
