#pragma once

#include <QDialog>

#include "core/terminal.h"

class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;

namespace ostrima {
class TileGrid;
class TurkishKeyboard;
}

// "Harcama Giriş": an expense paid in cash out of the cashier's desk. The expense place is
// touched on its tile, the description and the amount are typed on the on-screen keyboard
// (the amount takes digits and a point only); "Masraflar Listesi" shows the cashier's
// expenses of today.
class harcama_frm : public QDialog {
    Q_OBJECT
public:
    explicit harcama_frm(const ostrima::Terminal& terminal, QWidget* parent = nullptr);
    // "Masraf Girisi" on the main screen.
    void run();
    // The fields cleared, the tiles and today's list read again.
    void prepare();

    void btnKaydetClick();
    void btnNoktaClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTarget(QLineEdit* box);
    void reloadList();

    ostrima::Terminal m_t;
    QStringList m_places;
    QTabWidget* m_pages = nullptr;
    ostrima::TileGrid* m_tiles = nullptr;
    QLineEdit* m_yer = nullptr;
    QLineEdit* m_detay = nullptr;
    QLineEdit* m_tutar = nullptr;
    QLabel* m_secim = nullptr; // the field selector: "1" description, "2" amount
    ostrima::TurkishKeyboard* m_keyboard = nullptr;
    QTableWidget* m_list = nullptr;
    QLabel* m_listSum = nullptr;
};
