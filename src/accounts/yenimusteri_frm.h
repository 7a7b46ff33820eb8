#pragma once

#include <QDialog>

#include "core/terminal.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace ostrima {
class TurkishKeyboard;
}

// "Yeni Müşteri Kaydı": code, name, phone, fax, address, tax office and number, group and
// "Cari Kodu", typed on the on-screen keyboard; "Ekle" stores the card, "Kapat" leaves.
class yenimusteri_frm : public QDialog {
    Q_OBJECT
public:
    yenimusteri_frm(const ostrima::Terminal& terminal, QWidget* parent = nullptr);
    // Shows the screen; the new card's account number, or empty when none was added.
    QString run();

private:
    void btnEkleClick();
    QLineEdit* field(const char* name, int maxLength);

    ostrima::Terminal m_t;
    QString m_added;
    QLineEdit *m_kod, *m_unv, *m_tel, *m_fax, *m_ad1, *m_verd, *m_vno;
    QComboBox* m_grp = nullptr;
    QCheckBox* m_chk1 = nullptr;
    ostrima::TurkishKeyboard* m_keyboard = nullptr;
};
