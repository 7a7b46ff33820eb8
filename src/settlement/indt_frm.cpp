/*
 * Shows the amount keypad as a view over AmountKeypad: each button or typed key is passed to the
 * model and refresh() copies the model's caption and entry text back. run() replaces the model
 * with one built from the request, runs the dialog modally and returns the model's result. OK
 * accepts only when the model's ok() gives no refusal, and every way of cancelling goes through
 * reject(), which cancels the model first. Keys typed on the entry field go through the event
 * filter rather than straight into the field.
 */
#include "settlement/indt_frm.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "settlement/amount_keypad.h"
#include "ui/keypad_keys.h"
#include "ui/style.h"
#include "ui/task_dialog.h"

using namespace ostrima;

indt_frm::indt_frm(QWidget* parent)
    : QDialog(parent)
    , m_keypad(std::make_unique<AmountKeypad>(AmountRequest{}))
{
    setObjectName(QStringLiteral("indt_frm"));
    setWindowTitle(QStringLiteral("İndirim Tutarı"));
    setStyleSheet(keypadDialogStyle());

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    m_caption->setProperty("role", QStringLiteral("heading"));
    m_entry = new QLineEdit(QStringLiteral("0"), this);
    m_entry->setObjectName(QStringLiteral("pnlSonuc"));
    m_entry->setProperty("role", QStringLiteral("entry"));
    m_entry->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_entry->setContextMenuPolicy(Qt::NoContextMenu);
    m_entry->setDragEnabled(false);
    m_entry->setAcceptDrops(false);
    m_entry->installEventFilter(this);

    auto* keys = new QGridLayout;
    keys->setSpacing(8);
    // Digit rows 7-9, 4-6, 1-3, then 0, 00 and the comma; names are "btn" plus the caption, e.g.
    // btn00, with the comma as btnVirgul.
    const char* const digits[4][3] = {
        {"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}, {"0", "00", ","}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            const QString caption = QString::fromLatin1(digits[r][c]);
            const QString name = caption == QStringLiteral(",") ? QStringLiteral("btnVirgul")
                                                                 : QStringLiteral("btn") + caption;
            QPushButton* b = key(caption, name, QStringLiteral("digit"));
            connect(b, &QPushButton::clicked, this, [this, caption] { press(caption); });
            keys->addWidget(b, r, c);
        }
    QPushButton* btnSil = key(QStringLiteral("Sil"), QStringLiteral("btnSil"), QStringLiteral("edit"));
    QPushButton* btnGeri = key(QStringLiteral("⌫"), QStringLiteral("btnGeriAl"), QStringLiteral("edit"));
    QPushButton* btnClose = key(QStringLiteral("Close"), QStringLiteral("btnIptal"), QStringLiteral("close"));
    QPushButton* btnOk = key(QStringLiteral("OK"), QStringLiteral("btnGiris"), QStringLiteral("ok"));
    btnGeri->setToolTip(QStringLiteral("Geri Al"));
    connect(btnSil, &QPushButton::clicked, this, [this] {
        m_keypad->clear();
        refresh();
    });
    connect(btnGeri, &QPushButton::clicked, this, [this] {
        m_keypad->back();
        refresh();
    });
    connect(btnOk, &QPushButton::clicked, this, &indt_frm::ok);
    connect(btnClose, &QPushButton::clicked, this, &indt_frm::reject);
    // The fourth column holds Sil, the back key, Close and OK from top to bottom.
    keys->addWidget(btnSil, 0, 3);
    keys->addWidget(btnGeri, 1, 3);
    keys->addWidget(btnClose, 2, 3);
    keys->addWidget(btnOk, 3, 3);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 16);
    layout->setSpacing(10);
    layout->addWidget(m_caption);
    layout->addWidget(m_entry);
    layout->addSpacing(4);
    layout->addLayout(keys);
    // The dialog is kept at the size its layout asks for.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

indt_frm::~indt_frm() = default;

QPushButton* indt_frm::key(const QString& caption, const QString& objectName, const QString& role)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    b->setProperty("role", role);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setMinimumSize(84, 72);
    return b;
}

std::optional<double> indt_frm::run(const AmountRequest& request)
{
    // A fresh model per showing, so no entry or refusal from an earlier showing carries over; the
    // previous model is destroyed here.
    m_keypad = std::make_unique<AmountKeypad>(request);
    refresh();
    m_entry->setFocus();
    exec();
    // The value is read from the model after the loop, so OK and cancel are both decided by the
    // model.
    return m_keypad->result();
}

void indt_frm::press(const QString& key)
{
    m_keypad->press(key);
    refresh();
}

void indt_frm::ok()
{
    // On a refusal the message is shown, the entry repainted and the keypad left open.
    if (const std::optional<TaskDialog> refusal = m_keypad->ok()) {
        TaskDialogBox::ask(*refusal, 0, this);
        refresh();
        return;
    }
    refresh();
    accept();
}

void indt_frm::refresh()
{
    m_caption->setText(m_keypad->caption());
    m_entry->setText(m_keypad->entry());
    m_entry->deselect();
}

void indt_frm::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // Showing focuses the entry as if tabbed into, which selects it; there is nothing to select.
    if (visible)
        m_entry->deselect();
}

void indt_frm::reject()
{
    // The model is cancelled before the dialog closes, so run() reads a cancelled result however
    // the dialog was dismissed.
    m_keypad->cancel();
    QDialog::reject();
}

bool indt_frm::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the entry are handled; all other events go to the base filter.
    if (watched != m_entry || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // OK takes the same refusal check as the button, Back and Clear mirror their buttons, Press
    // feeds the key's text to the model; Pass returns false so the field handles the key itself,
    // and every other kind swallows the event.
    const KeypadKey k = keypadKey(*static_cast<QKeyEvent*>(event));
    switch (k.kind) {
    case KeypadKey::Ok:
        ok();
        break;
    case KeypadKey::Back:
        m_keypad->back();
        refresh();
        break;
    case KeypadKey::Clear:
        m_keypad->clear();
        refresh();
        break;
    case KeypadKey::Press:
        press(k.text);
        break;
    case KeypadKey::Pass:
        return false;
    case KeypadKey::Ignore:
        break;
    }
    return true;
}
