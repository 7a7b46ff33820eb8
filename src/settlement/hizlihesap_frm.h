#pragma once

#include <QDialog>

class QGridLayout;

namespace ostrima {
class Interaction;
class QuickClose;
}

// The quick-close screen ("Hızlı Hesap"): a card per payment type; a touch closes the
// current table with that type and closes the screen. Created once; run() shows it modally
// and returns whether the table was closed.
class hizlihesap_frm : public QDialog {
    Q_OBJECT
public:
    explicit hizlihesap_frm(ostrima::Interaction& ui, QWidget* parent = nullptr);

    bool run(ostrima::QuickClose& model);

private:
    void cardTouched(const QString& odemetipi);

    ostrima::Interaction& m_ui;
    ostrima::QuickClose* m_model = nullptr;
    QGridLayout* m_cards = nullptr;
    bool m_closed = false;
};
