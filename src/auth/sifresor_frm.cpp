/*
 * Builds the authorisation prompt's keypad window, a view over an AuthPrompt it owns. Every
 * on-screen button and every key typed into the entry box becomes one call on the prompt, made
 * through run(), which shows an Error as a warning, redraws caption, masking, entry text and the
 * Close button from the prompt, and accepts the dialog once the prompt reports closed. setMode
 * must come before the dialog is shown; ask() does that, runs the dialog modally and returns the
 * prompt's result. Cancelling goes through reject(), which asks the prompt first and may stay
 * open.
 */
#include "auth/sifresor_frm.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "auth/auth_prompt.h"
#include "core/errors.h"
#include "ui/keypad_keys.h"
#include "ui/style.h"

using namespace ostrima;

namespace {

} // namespace

sifresor_frm::sifresor_frm(Db& db, Session& session, QWidget* parent)
    : QDialog(parent)
    , m_prompt(std::make_unique<AuthPrompt>(db, session))
{
    setObjectName(QStringLiteral("sifresor_frm"));
    setWindowTitle(QStringLiteral("Kod"));
    setStyleSheet(keypadDialogStyle());

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblCaption"));
    m_caption->setProperty("role", QStringLiteral("heading"));
    m_entry = new QLineEdit(this);
    m_entry->setObjectName(QStringLiteral("PnlSonuc"));
    m_entry->setProperty("role", QStringLiteral("entry"));
    // Right-aligned as a number entry, unlike the login box.
    m_entry->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_entry->setContextMenuPolicy(Qt::NoContextMenu);
    m_entry->setDragEnabled(false);
    m_entry->setAcceptDrops(false);
    // Key presses aimed at the entry reach eventFilter before the line edit can edit its own text.
    m_entry->installEventFilter(this);

    auto* keys = new QGridLayout;
    keys->setSpacing(8);
    // The "00" key sends its two characters to the prompt as a single key.
    const char* const digits[4][3] = {
        {"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}, {"0", "00", "."}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            const QString caption = QString::fromLatin1(digits[r][c]);
            QPushButton* b = key(caption, caption, QStringLiteral("digit"));
            connect(b, &QPushButton::clicked, this, [this, caption] {
                // The inner lambda takes its captures by reference; run() calls it at once, while
                // they are still alive.
                run([&] { m_prompt->press(caption); });
            });
            keys->addWidget(b, r, c);
        }
    QPushButton* btnSil = key(QStringLiteral("Sil"), QStringLiteral("btnSil"), QStringLiteral("edit"));
    QPushButton* btnGeriAl = key(QStringLiteral("⌫"), QStringLiteral("btnGeriAl"), QStringLiteral("edit"));
    QPushButton* btnIptal = key(QStringLiteral("Close"), QStringLiteral("btnIptal"), QStringLiteral("close"));
    QPushButton* btnGiris = key(QStringLiteral("OK"), QStringLiteral("btnGiris"), QStringLiteral("ok"));
    btnGeriAl->setToolTip(QStringLiteral("Geri Al"));
    connect(btnSil, &QPushButton::clicked, this, [this] { run([&] { m_prompt->clear(); }); });
    connect(btnGeriAl, &QPushButton::clicked, this, [this] { run([&] { m_prompt->back(); }); });
    connect(btnGiris, &QPushButton::clicked, this, [this] { run([&] { m_prompt->ok(); }); });
    // Close goes through reject(), where the prompt can refuse.
    connect(btnIptal, &QPushButton::clicked, this, &sifresor_frm::reject);
    keys->addWidget(btnSil, 0, 3);
    keys->addWidget(btnGeriAl, 1, 3);
    keys->addWidget(btnIptal, 2, 3);
    // The last column holds Sil, the back-arrow, Close and OK, top to bottom.
    keys->addWidget(btnGiris, 3, 3);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 16);
    layout->setSpacing(10);
    layout->addWidget(m_caption);
    layout->addWidget(m_entry);
    layout->addSpacing(4);
    layout->addLayout(keys);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Defined here, where auth_prompt.h is included, so the unique_ptr can destroy the AuthPrompt that
// the header only forward-declares.
sifresor_frm::~sifresor_frm() = default;

QPushButton* sifresor_frm::key(const QString& caption, const QString& objectName,
                               const QString& role)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    b->setProperty("role", role);
    // The focus stays in the entry box so that a keyboard or card reader can type at any time.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setMinimumSize(84, 72);
    return b;
}

QString sifresor_frm::ask(QWidget* parent, Db& db, Session& session, PromptMode mode)
{
    // A stack dialog: it and its prompt are gone once the result has been read.
    sifresor_frm dialog(db, session, parent);
    dialog.setMode(mode);
    // exec()'s return value is ignored; promptResult() alone reports the outcome.
    dialog.exec();
    return dialog.promptResult();
}

void sifresor_frm::setMode(PromptMode mode)
{
    // The prompt enters the mode first, so refresh() below draws the new mode's caption and entry.
    m_prompt->show(mode);
    const bool lock = !promptCancellable(mode);
    // The window's close button is shown only for modes that can be cancelled.
    Qt::WindowFlags flags = windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags.setFlag(Qt::WindowCloseButtonHint, !lock);
    // setWindowFlags hides a widget, so it is called only when the flags actually change.
    if (flags != windowFlags())
        setWindowFlags(flags);
    refresh();
    m_entry->setFocus();
}

QString sifresor_frm::promptResult() const
{
    return m_prompt->result();
}

template <typename Action>
void sifresor_frm::run(Action action)
{
    try {
        // Only Error is caught; refresh() runs either way so the window matches the prompt even
        // after a failed step.
        action();
    } catch (const Error& e) {
        QMessageBox::warning(this, QStringLiteral("D I K K A T"), e.text());
    }
    refresh();
    if (m_prompt->closed()) // only OK closes here; cancelling goes through reject()
        accept();
}

void sifresor_frm::refresh()
{
    // The label shows the caption trimmed; the title keeps it as the prompt gives it.
    m_caption->setText(m_prompt->caption().trimmed());
    setWindowTitle(m_prompt->caption());
    m_entry->setEchoMode(m_prompt->masked() ? QLineEdit::Password : QLineEdit::Normal);
    m_entry->setText(m_prompt->shownEntry());
    m_entry->deselect(); // nothing to select: keys always go through the keypad rule
    // The Close button is found by its object name and disabled in a mode that cannot be
    // cancelled.
    if (auto* iptal = findChild<QPushButton*>(QStringLiteral("btnIptal")))
        iptal->setEnabled(promptCancellable(m_prompt->mode()));
    m_entry->setFocus();
}

void sifresor_frm::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    // Showing focuses the entry as if tabbed into, which selects it; there is nothing to select.
    if (visible)
        m_entry->deselect();
}

void sifresor_frm::reject()
{
    // When the prompt has already closed, rejecting goes straight through; otherwise a false from
    // cancel() keeps the dialog open.
    if (!m_prompt->closed() && !m_prompt->cancel())
        return;
    refresh();
    QDialog::reject();
}

bool sifresor_frm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_entry || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const KeypadKey k = keypadKey(*static_cast<QKeyEvent*>(event));
    switch (k.kind) {
    case KeypadKey::Ok:
        run([&] { m_prompt->ok(); });
        break;
    case KeypadKey::Back:
        run([&] { m_prompt->back(); });
        break;
    case KeypadKey::Clear:
        run([&] { m_prompt->clear(); });
        break;
    case KeypadKey::Press:
        run([&] { m_prompt->press(k.text); });
        break;
    case KeypadKey::Pass:
        // Returning false lets the entry handle this key itself.
        return false;
    case KeypadKey::Ignore:
        break;
    }
    return true; // the box holds only what the keypad rule makes of the keys
}
