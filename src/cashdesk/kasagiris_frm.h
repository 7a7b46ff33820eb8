#pragma once

#include <QDialog>

#include "core/terminal.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Kasa Işlem": a collection ("Tahsilat") from or a payment ("Tediye") to a customer account
// at a cash desk. Opened from "Kasa Işlemleri Listesi" for a new movement or to edit or delete
// one ("Sil"); its first variant (kasagiris1_frm) comes from the account screen, presets the
// desk to the cashier and closes after "Kaydet".
class kasagiris_frm : public QDialog {
    Q_OBJECT
public:
    explicit kasagiris_frm(const ostrima::Terminal& terminal, QWidget* parent = nullptr);

    // A new movement ("Ekle (Tah.Ted.)"): the fields cleared, the record key "yeni".
    void openNew();
    // The movement of cash row `kayitNo`; false (and a message) when it cannot be edited here.
    bool openEdit(qint64 kayitNo);
    // The record key: 0 for "yeni".
    qint64 recordKey() const { return m_kayitNo; }

    void btnKaydetClick();
    void btnSilClick();

protected:
    kasagiris_frm(const ostrima::Terminal& terminal, bool fromAccount, QWidget* parent);
    ostrima::Terminal m_t;

private:
    void build();
    void reloadLists();
    void clearFields();
    void accountChanged();

    bool m_fromAccount = false;
    qint64 m_kayitNo = 0;
    QComboBox* m_kasa = nullptr;
    QComboBox* m_cari = nullptr;
    QComboBox* m_odeme = nullptr;
    QLineEdit* m_tarih = nullptr;
    QLineEdit* m_saat = nullptr;
    QLineEdit* m_tutar = nullptr;
    QLineEdit* m_aciklama = nullptr;
    QLabel* m_grup = nullptr;
    QLabel* m_hesno = nullptr;
    QRadioButton* m_tahsilat = nullptr;
    QRadioButton* m_tediye = nullptr;
    QPushButton* m_sil = nullptr;
};

// The first variant, from "&Cari işlemler" of the account screen.
class kasagiris1_frm : public kasagiris_frm {
    Q_OBJECT
public:
    explicit kasagiris1_frm(const ostrima::Terminal& terminal, QWidget* parent = nullptr);
    // Opens for a new movement of `account` (empty: none chosen), the desk preset.
    void openFor(const QString& account);
};
