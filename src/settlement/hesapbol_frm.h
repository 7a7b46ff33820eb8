#pragma once

#include <QDialog>

class QButtonGroup;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace ostrima {
class Interaction;
class SplitBill;
}

// The split-bill screen ("Hesap Bölme / Ödeme"): the table's lines on the left, the partial
// bill on the right with its sum, the payment-type cards, the amount to take (`para`) and
// the buttons "Aktar" (both ways), "Indirim Tutarı", "Hesap Al" and "Kapat". It fills the
// screen and stays open for the next part after each payment. Every touch goes to the
// SplitBill model; the screen paints what it returns.
class hesapbol_frm : public QDialog {
    Q_OBJECT
public:
    explicit hesapbol_frm(ostrima::Interaction& ui, QWidget* parent = nullptr);

    // Shows the screen on the opened model; returns when it is closed.
    void run(ostrima::SplitBill& model);

private:
    template <class F>
    void act(F action);
    void paint();
    void moveCurrent();
    void removeCurrent();

    ostrima::Interaction& m_ui;
    ostrima::SplitBill* m_model = nullptr;
    QTableWidget* m_lines = nullptr;
    QTableWidget* m_bill = nullptr;
    QLabel* m_billSum = nullptr;
    QGridLayout* m_cards = nullptr;
    QButtonGroup* m_cardGroup = nullptr;
    QLineEdit* m_para = nullptr;
    QLabel* m_message = nullptr;
};
