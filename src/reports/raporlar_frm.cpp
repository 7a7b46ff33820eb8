/*
 * Builds the modal day-end report screen and runs it. run asks for authorisation, then fills the
 * period with the current business night and shows the dialog. Listele reads the four date and
 * time edits and the chosen report, builds the document through buildReport and opens it in the
 * preview. An error from authorisation or building is told to the user and ends that step, and the
 * screen stays open after a failed Listele.
 */
#include "reports/raporlar_frm.h"

#include <tuple>

#include <QButtonGroup>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/clock.h"
#include "core/errors.h"
#include "core/interaction.h"
#include "reports/day_end_reports.h"
#include "reports/report_document.h"
#include "reports/report_kinds.h"
#include "reports/report_preview_view.h"
#include "ui/screen_fit.h"
#include "ui/style.h"

using namespace ostrima;
using namespace Qt::StringLiterals;

raporlar_frm::raporlar_frm(const Terminal& terminal, const QString& siteDir, QWidget* parent)
    : QDialog(parent), m_t(terminal), m_siteDir(siteDir)
{
    setObjectName(u"raporlar_frm"_s);
    setWindowTitle(u"Raporlar"_s);
    setModal(true);

    const auto dateEdit = [this](const QString& name) {
        auto* e = new QDateEdit(this);
        e->setObjectName(name);
        e->setCalendarPopup(true);
        e->setDisplayFormat(u"dd.MM.yyyy"_s);
        e->setMinimumHeight(touch::targetSize);
        return e;
    };
    // A time with finger-sized "−" and "+" either side instead of the spin box's small
    // arrows; they step the part of the time the cursor is in (hours at first).
    auto* period = new QGroupBox(u"Tarih Aralığı"_s, this);
    // Makes one time edit, hands it back through `edit` and returns its row: the minus button, the
    // edit stretched over the free width, then the plus button.
    const auto timeEdit = [this, period](const QString& name, QTimeEdit*& edit) {
        auto* e = new QTimeEdit(this);
        e->setObjectName(name);
        e->setDisplayFormat(u"HH:mm:ss"_s);
        e->setMinimumHeight(touch::targetSize);
        e->setButtonSymbols(QAbstractSpinBox::NoButtons);
        e->setAlignment(Qt::AlignCenter);
        edit = e;
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        for (const auto& [suffix, text, step] :
             {std::tuple{u"Geri"_s, u"−"_s, -1}, std::tuple{u"Ileri"_s, u"+"_s, 1}}) {
            auto* b = new QPushButton(text, period);
            b->setObjectName(name + suffix);
            b->setFixedSize(touch::targetSize, touch::targetSize);
            b->setAutoDefault(false);
            b->setFocusPolicy(Qt::NoFocus);
            // The step is copied into the lambda because the loop's tuple is gone by the time the
            // button is clicked.
            connect(b, &QPushButton::clicked, e, [e, step = step] { e->stepBy(step); });
            row->addWidget(b);
            if (step < 0)
                row->addWidget(e, 1);
        }
        return row;
    };
    m_fromDate = dateEdit(u"dtpBaslangic"_s);
    auto* fromTime = timeEdit(u"tmBaslangic"_s, m_fromTime);
    m_toDate = dateEdit(u"dtpBitis"_s);
    auto* toTime = timeEdit(u"tmBitis"_s, m_toTime);
    // Date above time: the column stays narrow and leaves the width to the reports' names.
    auto* form = new QGridLayout(period);
    form->addWidget(new QLabel(u"Başlangıç Tarihi"_s, period), 0, 0);
    form->addWidget(m_fromDate, 1, 0);
    form->addLayout(fromTime, 2, 0);
    form->addWidget(new QLabel(u"Bitiş Tarihi"_s, period), 3, 0);
    form->addWidget(m_toDate, 4, 0);
    form->addLayout(toTime, 5, 0);
    form->setRowStretch(6, 1);

    // One choice per report; they exclude each other, so one report runs per "Listele".
    auto* page = new QGroupBox(u"Satış Raporları"_s);
    auto* grid = new QGridLayout(page);
    m_kinds = new QButtonGroup(this);
    m_kinds->setExclusive(true);
    const auto& kinds = dayEndReports();
    // Two columns; a small screen scrolls the list instead of growing past its edge.
    const int perColumn = (int(kinds.size()) + 1) / 2;
    for (int i = 0; i < int(kinds.size()); ++i) {
        auto* r = new QRadioButton(kinds[size_t(i)].caption, page);
        r->setObjectName(u"rb_"_s + kinds[size_t(i)].id);
        r->setMinimumHeight(touch::targetSize - 14);
        // The button's id is its index in dayEndReports, which listele uses to find the chosen
        // report.
        m_kinds->addButton(r, i);
        grid->addWidget(r, i % perColumn, i / perColumn);
    }
    // The first report starts chosen, and in an exclusive group one stays chosen from then on.
    m_kinds->button(0)->setChecked(true);

    auto* listele = new QPushButton(u"Listele"_s, this);
    listele->setObjectName(u"btnListele"_s);
    listele->setMinimumSize(180, touch::targetSize + 8);
    setButtonRole(listele, ButtonRole::Primary);
    auto* kapat = new QPushButton(u"Kapat"_s, this);
    kapat->setObjectName(u"btnKapat"_s);
    kapat->setMinimumSize(150, touch::targetSize + 8);
    for (QPushButton* b : {listele, kapat}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(listele, &QPushButton::clicked, this, &raporlar_frm::btnListeleClick);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(period);
    left->addStretch(1);
    left->addWidget(listele);
    left->addWidget(kapat);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"sbRaporlar"_s);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    body->addWidget(scroll, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    screenfit::addCaptionBar(this, true);
    screenfit::fillScreen(this);
    // The period is set here and again in run, just before the screen is shown.
    FormShow();
}

void raporlar_frm::FormShow()
{
    // The period's ends come from currentBusinessNight at the terminal clock's time, split into
    // the separate date and time edits.
    const ReportPeriod p = currentBusinessNight(m_t.clock.now());
    m_fromDate->setDate(p.from.date());
    m_fromTime->setTime(p.from.time());
    m_toDate->setDate(p.to.date());
    m_toTime->setTime(p.to.time());
}

bool raporlar_frm::run()
{
    try {
        // A cancelled prompt returns false without a message; a refused code shows its error text
        // and also returns false.
        if (!authoriseDayEndReports(m_t.db, m_t.ui))
            return false;
    } catch (const Error& e) {
        m_t.ui.tell(e.text());
        return false;
    }
    FormShow();
    // exec blocks until the dialog is closed; its result is not used, so run returns true however
    // the dialog ends.
    exec();
    return true;
}

std::unique_ptr<ReportDocument> raporlar_frm::listele()
{
    // Any Error thrown while the period is made or the report is built leaves this function, and
    // btnListeleClick shows its text.
    const ReportPeriod period = ReportPeriod::checked(
        m_fromDate->date(), m_fromTime->time(), m_toDate->date(), m_toTime->time());
    // The checked button's id indexes dayEndReports; std::max turns the -1 of no checked button
    // into the first report.
    const ReportKind& kind = dayEndReports()[size_t(std::max(0, m_kinds->checkedId()))];
    return buildReport(m_t.db, m_siteDir, kind, period, m_t.clock.now());
}

void raporlar_frm::btnListeleClick()
{
    std::unique_ptr<ReportDocument> doc;
    try {
        doc = listele();
    } catch (const Error& e) {
        m_t.ui.tell(e.text());
        return;
    }
    // Reached only when a document was built; the preview gets the dialog as its parent.
    showReportPreview(*doc, this);
}
