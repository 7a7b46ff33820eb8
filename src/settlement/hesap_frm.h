#pragma once

#include <QDialog>

#include "settlement/payment.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace ostrima {
class Interaction;
struct Terminal;
}

// The payment screen ("Hesap Ödeme"): the tender grid, the keypad, the amount due, the amount
// received and the change, and the buttons that close the bill; a second page exchanges
// foreign currency. It fills the screen and is left only with "Kapat" or a closing. Every
// touch goes to the Payment model; the screen paints what it returns.
class hesap_frm : public QDialog {
    Q_OBJECT
public:
    hesap_frm(const ostrima::Terminal& terminal, QWidget* parent = nullptr);

    // Shows the screen on the opened model; true when the bill was closed.
    bool run(ostrima::Payment& model);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override; // Escape does nothing: the screen has no close box

private:
    template <class F>
    void act(F action);
    void paint();
    void keyTouched(const QString& key);
    void closedWith(const ostrima::CloseResult& r);
    // The exchange page.
    void exchangeKey(const QString& key);
    void currencyChosen();
    void paintExchange();
    void saveExchange();

    const ostrima::Terminal& m_terminal;
    ostrima::Interaction& m_ui;
    ostrima::Payment* m_model = nullptr;
    bool m_closed = false;
    QTabWidget* m_pages = nullptr;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_due = nullptr;
    QLineEdit* m_received = nullptr;
    QLineEdit* m_change = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_notice = nullptr;
    QPushButton* m_roomCharge = nullptr;
    QTimer* m_claimTimer = nullptr;
    // The exchange page: the currency, the rate and the amount typed on its keypad.
    QComboBox* m_currency = nullptr;
    QLineEdit* m_rate = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_local = nullptr;
    QLabel* m_exchangeMessage = nullptr;
    ostrima::AmountEntry m_rateEntry, m_amountEntry;
    bool m_rateTarget = false;
};
