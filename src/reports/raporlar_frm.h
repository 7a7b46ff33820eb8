#pragma once

#include <QDialog>

#include "core/terminal.h"

class QButtonGroup;
class QDateEdit;
class QTimeEdit;

namespace ostrima {
class ReportDocument;
}

// "Raporlar", page "Satış Raporları": the period ("Başlangıç Tarihi", "Bitiş Tarihi", each a
// date and a time), one choice per day-end report and "Listele", which shows the chosen
// report in the print preview (zoom, pages, printing through the system's print dialog).
class raporlar_frm : public QDialog {
    Q_OBJECT
public:
    raporlar_frm(const ostrima::Terminal& terminal, const QString& siteDir,
                 QWidget* parent = nullptr);
    // "Günsonu Raporları": the prompt for a code with the management right, then the screen;
    // false when the prompt was cancelled or refused.
    bool run();
    // The report "Listele" lays out, without showing it (tests).
    std::unique_ptr<ostrima::ReportDocument> listele();

private:
    void btnListeleClick();
    void FormShow();

    ostrima::Terminal m_t;
    QString m_siteDir;
    QDateEdit* m_fromDate = nullptr;
    QTimeEdit* m_fromTime = nullptr;
    QDateEdit* m_toDate = nullptr;
    QTimeEdit* m_toTime = nullptr;
    QButtonGroup* m_kinds = nullptr;
};
