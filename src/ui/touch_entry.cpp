/*
 * Gives line edits touch entry. A TouchEntryFilter, owned by the box, watches the box's mouse
 * releases and opens the text dialog or the number keypad with the box's value, writing an
 * accepted change back. The filter is found again among the box's children, so enterByTouch()
 * replaces an earlier one and openTouchEntry() reaches the same dialog without a touch.
 * fingerSizedItems() gives a combo's list a delegate that raises each row to a finger's height.
 */
#include "ui/touch_entry.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "ui/number_input_dialog.h"
#include "ui/style.h"
#include "ui/text_input_dialog.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Lives on the box: what it opens, and the touch that opens it.
class TouchEntryFilter : public QObject {
public:
    TouchEntryFilter(QLineEdit* box, const QString& caption, TouchEntry entry)
        : QObject(box), m_box(box), m_caption(caption), m_entry(entry)
    {
        setObjectName(u"touchEntry"_s);
        box->installEventFilter(this);
    }

    bool open()
    {
        // Checked here as well because openTouchEntry() calls this without a touch.
        if (!m_box->isEnabled() || m_box->isReadOnly())
            return false;
        QString entered;
        bool ok = false;
        if (m_entry == TouchEntry::Text) {
            TextInputDialog dialog(m_caption, QString(), m_box->window()); // the caption bar names it
            dialog.setText(m_box->text());
            dialog.edit()->setEchoMode(m_box->echoMode());
            dialog.edit()->setMaxLength(m_box->maxLength());
            // Selected so the first key typed replaces the old value.
            dialog.edit()->selectAll();
            ok = dialog.exec() == QDialog::Accepted;
            entered = dialog.text();
        } else {
            NumberInputDialog dialog(m_caption, signs(), m_box->window());
            dialog.setText(m_box->text());
            dialog.edit()->setEchoMode(m_box->echoMode());
            dialog.edit()->selectAll();
            ok = dialog.exec() == QDialog::Accepted;
            entered = dialog.text();
        }
        // setText() emits no textEdited(), so it is emitted by hand for code that reacts to edits;
        // cancelling or an unchanged value emits nothing, and the result still tells whether OK
        // was pressed.
        if (ok && entered != m_box->text()) {
            m_box->setText(entered);
            emit m_box->textEdited(entered);
        }
        return ok;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_box || event->type() != QEvent::MouseButtonRelease)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left release inside the box opens it; a release dragged off the box passes on,
        // and the opening release is consumed.
        if (mouse->button() != Qt::LeftButton || !m_box->rect().contains(mouse->position().toPoint()))
            return false;
        if (!m_box->isEnabled() || m_box->isReadOnly())
            return false;
        open();
        return true;
    }

private:
    QString signs() const
    {
        switch (m_entry) {
        case TouchEntry::Text:
        case TouchEntry::Whole: return {};
        case TouchEntry::SignedWhole: return u"-"_s;
        case TouchEntry::Decimal: return u","_s;
        case TouchEntry::SignedDecimal: return u",-"_s;
        case TouchEntry::Date: return u"."_s;
        }
        return {};
    }

    QLineEdit* m_box;
    QString m_caption;
    TouchEntry m_entry;
};

// Rows at least a finger high, whatever the style draws them with.
class FingerSizedDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), touch::targetSize));
        return size;
    }
};

} // namespace

namespace {

TouchEntryFilter* filterOf(QLineEdit* box)
{
    for (QObject* child : box->children()) {
        if (auto* filter = dynamic_cast<TouchEntryFilter*>(child))
            return filter;
    }
    return nullptr;
}

} // namespace

void enterByTouch(QLineEdit* box, const QString& caption, TouchEntry entry)
{
    // Deleting a null pointer does nothing; the old filter goes first so one touch never opens two
    // dialogs.
    delete filterOf(box);
    new TouchEntryFilter(box, caption, entry);
}

bool openTouchEntry(QLineEdit* box)
{
    TouchEntryFilter* filter = filterOf(box);
    return filter && filter->open();
}

void fingerSizedItems(QComboBox* combo)
{
    combo->setItemDelegate(new FingerSizedDelegate(combo));
}

} // namespace ostrima
