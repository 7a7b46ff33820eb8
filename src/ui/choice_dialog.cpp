/*
 * Shows a modal, touch-sized list of entries in which one tap picks a row and closes the dialog as
 * accepted, while İptal or the caption strip's close box rejects it. choose() builds the dialog,
 * runs it and turns the outcome into a row index.
 */
#include "ui/choice_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScroller>
#include <QVBoxLayout>

#include "ui/screen_fit.h"
#include "ui/style.h"

namespace ostrima {

ChoiceDialog::ChoiceDialog(const QString& caption, const QStringList& entries, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("choiceDialog"));
    setWindowTitle(caption);
    setModal(true);
    setMinimumSize(480, 420);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    // The caption strip above the list says the caption.

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("choiceList"));
    m_list->setStyleSheet(QStringLiteral("QListView { font-size: 20px; }"
                                         "QListView::item { min-height: 56px; }"));
    m_list->addItems(entries);
    m_list->setFocusPolicy(Qt::NoFocus); // a touch chooses; no keyboard cursor to show
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The touch gesture lets a finger drag the list with kinetic scrolling, and the per-pixel
    // scroll mode set above makes that drag follow the finger instead of jumping whole items.
    QScroller::grabGesture(m_list->viewport(), QScroller::TouchGesture);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The row is stored before accept() so that it is already recorded when exec() returns in
        // choose().
        m_chosen = m_list->row(item);
        accept();
    });
    layout->addWidget(m_list, 1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("İptal"), this);
    cancel->setObjectName(QStringLiteral("btnIptal"));
    cancel->setMinimumWidth(160);
    // Without this, Enter could press İptal as the dialog's automatic default button.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    layout->addLayout(row);
    // This comes last because the strip is inserted at index 0 of the box layout built above, and
    // that layout must already exist.
    screenfit::addCaptionBar(this, true);
}

int ChoiceDialog::choose(const QString& caption, const QStringList& entries, QWidget* parent)
{
    ChoiceDialog dialog(caption, entries, parent);
    // A rejected dialog gives -1, whether İptal or the close box rejected it, since both call
    // reject().
    return dialog.exec() == QDialog::Accepted ? dialog.chosen() : -1;
}

} // namespace ostrima
