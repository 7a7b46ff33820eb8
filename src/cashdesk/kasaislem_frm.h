#pragma once

#include <optional>

#include <QDate>
#include <QDialog>

#include "core/terminal.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

class kasagiris_frm;

// "Kasa Işlemleri Listesi": the desks, their collections, payments and expenses of a day (or
// of every day with "Tümü"), the balances per desk and payment type, every movement of the
// day and the totals per day. A double touch on a collection or payment opens it on "Kasa
// Işlem"; expenses are added, changed and deleted on their own page.
class kasaislem_frm : public QDialog {
    Q_OBJECT
public:
    explicit kasaislem_frm(const ostrima::Terminal& terminal, QWidget* parent = nullptr);
    // "Kasa Işlemleri" on the main screen: the prompt for a code with the accounts right,
    // then the screen; false when the prompt was cancelled.
    bool run();
    // The entry screen "Kasa Işlem" the list opens (created with the other screens).
    void setEntryScreen(kasagiris_frm* entry) { m_entry = entry; }
    // Lists read again for the chosen desk and day.
    void refresh();

    void btnEkleClick();
    void btnTumuClick();
    void movementDblClick(QTableWidget* grid, int row);

private:
    void build();
    QWidget* buildExpensePage();
    void deskClicked(int row);
    void expenseClicked(int row);
    void btnMasrafKaydetClick();
    void btnMasrafSilClick();
    void clearExpense();

    ostrima::Terminal m_t;
    QString m_kasa;
    std::optional<QDate> m_day;
    kasagiris_frm* m_entry = nullptr;
    QLineEdit* m_tarih = nullptr;
    QTabWidget* m_pages = nullptr;
    QTableWidget* m_kasalar = nullptr;
    QTableWidget* m_tahsilat = nullptr;
    QTableWidget* m_tediye = nullptr;
    QTableWidget* m_masraf = nullptr;
    QTableWidget* m_genel = nullptr;
    QTableWidget* m_gunluk = nullptr;
    QTableWidget* m_sorgu = nullptr;
    QTableWidget* m_tarihler = nullptr;
    QLabel* m_tahsilatSum = nullptr;
    QLabel* m_tediyeSum = nullptr;
    QLabel* m_masrafSum = nullptr;
    QLabel* m_sorguSum = nullptr;
    // The expense page's row being entered.
    qint64 m_masrafKey = 0;
    QLineEdit* m_mTarih = nullptr;
    QLineEdit* m_mDetay = nullptr;
    QComboBox* m_mYeri = nullptr;
    QComboBox* m_mOdeme = nullptr;
    QLineEdit* m_mTutar = nullptr;
};
