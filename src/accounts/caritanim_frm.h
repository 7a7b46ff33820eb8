#pragma once

#include <QDialog>

#include "core/terminal.h"

class QChartView;
class QLabel;
class QTabWidget;

namespace ostrima {
class DefinitionPanel;
}

// "Cari Kartlar": the cards, the selected card's bank details, its "Pos Sistemi" fields and
// a chart of debit, credit and balance per account by group; "b.a.Güncelle" refreshes the
// stored totals, "Aylık Borçlandırma" posts the month's fixed amounts, "&Çıkış" leaves.
class caritanim_frm : public QDialog {
    Q_OBJECT
public:
    caritanim_frm(const ostrima::Terminal& terminal, QWidget* parent = nullptr);
    void run();
    QTabWidget* pages() const { return m_pages; }

private:
    void pageChanged(int index);
    void reloadAll();
    void drawChart();
    QString selectedNumber() const;
    template <typename Action>
    void guarded(Action action);

    ostrima::Terminal m_t;
    QTabWidget* m_pages = nullptr;
    ostrima::DefinitionPanel* m_cards = nullptr;
    ostrima::DefinitionPanel* m_bank = nullptr;
    ostrima::DefinitionPanel* m_pos = nullptr;
    QLabel* m_bankOf = nullptr;
    QChartView* m_chart = nullptr;
    QString m_bankNumber;
};
