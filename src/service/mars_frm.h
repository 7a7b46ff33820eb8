#pragma once

#include <utility>

#include <QDialog>
#include <QList>

#include "service/order_send.h"

class QTableWidget;

namespace ostrima {
class Interaction;
}

// The fire screen ("Marş"): the current table's lines held back for firing; "Marş" sends the
// chosen one's ticket to its department and closes, an empty list just closes. Created
// once; run() shows it modally.
class mars_frm : public QDialog {
    Q_OBJECT
public:
    mars_frm(ostrima::Interaction& ui, QWidget* parent = nullptr);

    void run(ostrima::OrderSender& sender);
    // What the last run fired, once ("" when nothing); the main screen shows it.
    QString takeNotice() { return std::exchange(m_notice, QString()); }

private:
    void fire();

    ostrima::Interaction& m_ui;
    ostrima::OrderSender* m_sender = nullptr;
    QList<ostrima::HeldLine> m_lines;
    QTableWidget* m_list = nullptr;
    QString m_notice;
};
