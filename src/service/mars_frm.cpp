/*
 * Shows a modal list of the current table's held lines and fires the chosen one: run() loads the
 * lines from the sender into a two-column table, selects the first and blocks in exec(), and
 * "Marş" fires the selected line through that same sender and closes. The sender pointer is meant
 * for the time run() blocks and is cleared after exec(). A fire that throws leaves the dialog open
 * with the line still held.
 */
#include "service/mars_frm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScroller>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/interaction.h"
#include "core/number_format.h"
#include "core/errors.h"
#include "printing/print_job.h"
#include "ui/screen_fit.h"
#include "ui/style.h"

using namespace ostrima;

mars_frm::mars_frm(Interaction& ui, QWidget* parent)
    : QDialog(parent)
    , m_ui(ui)
{
    setObjectName(QStringLiteral("mars_frm"));
    setWindowTitle(QStringLiteral("Marş"));
    setModal(true);

    // Starts with no rows; run() sizes it to the held lines at each showing.
    m_list = new QTableWidget(0, 2, this);
    m_list->setObjectName(QStringLiteral("grdMars"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("Ürün Adı"), QStringLiteral("Adet")});
    m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_list->setColumnWidth(1, 90);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(52);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setStyleSheet(QStringLiteral("font-size: 20px;"));
    // Touch drag scrolls the list; per-pixel scrolling keeps the motion smooth across the 52-pixel
    // rows.
    QScroller::grabGesture(m_list->viewport(), QScroller::TouchGesture);

    auto* kapat = new QPushButton(QStringLiteral("Kapat"), this);
    kapat->setObjectName(QStringLiteral("btnKapat"));
    auto* mars = new QPushButton(QStringLiteral("Marş"), this);
    mars->setObjectName(QStringLiteral("btnMars"));
    setButtonRole(mars, ButtonRole::Primary);
    for (QPushButton* b : {kapat, mars}) {
        // Neither button is made the dialog's default, and neither takes focus.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(180, 64);
        b->setStyleSheet(QStringLiteral("font-size: 20px;"));
    }
    // "Kapat" closes with reject; "Marş" goes through fire(), which accepts only after a fire or
    // on an empty list.
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(mars, &QPushButton::clicked, this, &mars_frm::fire);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(kapat);
    buttons->addStretch(1);
    buttons->addWidget(mars);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(560, 480);
    screenfit::addCaptionBar(this, true);
}

void mars_frm::run(OrderSender& sender)
{
    m_sender = &sender;
    // Cleared at each run so a previous showing's notice and lines never carry over; on a DbError
    // the error is told and the dialog is not shown.
    m_notice.clear();
    m_lines.clear();
    try {
        m_lines = sender.heldLines();
    } catch (const DbError& e) {
        m_ui.tell(e.text());
        return;
    }
    m_list->setRowCount(static_cast<int>(m_lines.size()));
    for (int r = 0; r < m_lines.size(); ++r) {
        m_list->setItem(r, 0, new QTableWidgetItem(m_lines[r].MADI));
        auto* adet = new QTableWidgetItem(numfmt::groupedUpTo2(m_lines[r].adet));
        adet->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_list->setItem(r, 1, adet);
    }
    // The first line is preselected so "Marş" works without a touch on the list; an empty list
    // selects nothing.
    if (!m_lines.isEmpty())
        m_list->selectRow(0);
    exec();
    m_sender = nullptr;
}

void mars_frm::fire()
{
    const int row = m_list->currentRow();
    // With no lines or no sender, "Marş" only closes the dialog.
    if (m_lines.isEmpty() || !m_sender) {
        accept();
        return;
    }
    // No current row: nothing is fired and the dialog stays open.
    if (row < 0 || row >= m_lines.size())
        return;
    try {
        // The notice is set only when the sender reports a fire; the dialog is accepted either way
        // unless the fire threw.
        if (m_sender->fire(m_lines[row]))
            m_notice = fireNotice(m_lines[row], m_sender->hall());
    } catch (const Error& e) {
        m_ui.tell(e.text()); // the line stays held; it can be fired again
        return;
    }
    accept();
}
