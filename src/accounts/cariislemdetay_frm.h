#pragma once

#include <QDialog>

#include "core/terminal.h"

class QLabel;
class QTabWidget;
class QTableWidget;
class kasagiris1_frm;

namespace ostrima {
struct DataSet;
}

// "Cari işlem Detayları": an account's movements ("Genel", with their count and sums), its
// months ("Ay") and years ("Toplam"). "Cari &Seç" picks the account on the selection screen,
// "Cari Kartlar" opens the card screen, "&Kapat" and Escape leave.
class cariislemdetay_frm : public QDialog {
    Q_OBJECT
public:
    cariislemdetay_frm(const ostrima::Terminal& terminal, QWidget* parent = nullptr);
    // "Cari Işlem" on the main screen: the prompt for a code with the accounts right, then
    // the screen; false when the prompt was cancelled.
    bool run();
    // The account whose movements are shown.
    void showAccount(const QString& hesno, const QString& hesadi);
    // "&Cari işlemler": the cash desk's collection and payment entry for the account shown.
    void setEntryScreen(kasagiris1_frm* entry) { m_entry = entry; }
    void btnCariIslemlerClick();

private:
    void btnCariSecClick();
    void fill(QTableWidget* grid, const ostrima::DataSet& rows);

    ostrima::Terminal m_t;
    kasagiris1_frm* m_entry = nullptr;
    QString m_hesno, m_hesadi; // the account shown
    QLabel* m_account = nullptr;
    QLabel* m_footer = nullptr;
    QTabWidget* m_pages = nullptr;
    QTableWidget* m_genel = nullptr;
    QTableWidget* m_ay = nullptr;
    QTableWidget* m_toplam = nullptr;
};
