/*
 * Builds the login keypad dialog and sends every key, whether touched on screen or typed into the
 * code box, through the shared keypad rule before anything reaches the box. The real code lives
 * only in m_typed; the box shows just what keypadMaskedText makes of it, so press, back and clear
 * each compute a new code and hand it to setCode. OK passes that code to login(): a database error
 * shows a message and leaves the dialog open, a wrong code shows an alert and resets to "0", and a
 * match resets the box and accepts the dialog.
 */
#include "auth/login_frm.h"

#include <utility>

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/alert_window.h"
#include "auth/keypad.h"
#include "core/errors.h"
#include "ui/keypad_keys.h"
#include "ui/style.h"

using namespace ostrima;

namespace {

// Used both by keypadPress and as the box's maximum length, so neither the rule nor the widget
// takes more than 80 characters.
constexpr int kCodeLimit = 80;
// Shared by the heading and the window title; showEvent sets the title again on every showing.
const QString kCaption = QStringLiteral("Please Enter Your Password");

} // namespace

login_frm::login_frm(Db& db, Session& session, QString clientId, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_session(session)
    , m_clientId(std::move(clientId))
{
    setObjectName(QStringLiteral("login_frm"));
    setWindowTitle(kCaption);
    setStyleSheet(keypadDialogStyle());

    auto* heading = new QLabel(kCaption, this);
    heading->setObjectName(QStringLiteral("lblBaslik"));
    heading->setProperty("role", QStringLiteral("heading"));
    heading->setAlignment(Qt::AlignCenter);
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("sifre_ed"));
    m_code->setProperty("role", QStringLiteral("entry"));
    m_code->setEchoMode(QLineEdit::Password);
    m_code->setMaxLength(kCodeLimit);
    m_code->setAlignment(Qt::AlignCenter);
    m_code->setContextMenuPolicy(Qt::NoContextMenu);
    m_code->setAcceptDrops(false);
    // With the filter installed, every key press aimed at the box reaches eventFilter first, and
    // the box never edits its own text from a key.
    m_code->installEventFilter(this);

    auto* keys = new QGridLayout;
    keys->setSpacing(8);
    // The two null cells leave row 3, columns 2 and 3 free for the back-arrow and "Sil" keys
    // placed there below.
    const char* const layout[4][4] = {
        {"7", "8", "9", "A"}, {"4", "5", "6", "B"}, {"1", "2", "3", "C"}, {".", "0", nullptr, nullptr}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            if (!layout[r][c])
                continue;
            const QString caption = QString::fromLatin1(layout[r][c]);
            // Letter and digit keys differ only in their role property; both send their caption to
            // press().
            const bool letter = caption.at(0).isLetter();
            QPushButton* b = key(caption, caption,
                                 letter ? QStringLiteral("letter") : QStringLiteral("digit"));
            // The caption is captured by value, so each button sends its own text after the loop
            // has moved on.
            connect(b, &QPushButton::clicked, this, [this, caption] { press(caption); });
            keys->addWidget(b, r, c);
        }
    QPushButton* btnGeriAl = key(QStringLiteral("⌫"), QStringLiteral("btnGeriAl"), QStringLiteral("edit"));
    QPushButton* btnSil = key(QStringLiteral("Sil"), QStringLiteral("btnSil"), QStringLiteral("edit"));
    QPushButton* btnIptal = key(QStringLiteral("Close"), QStringLiteral("btnIptal"), QStringLiteral("close"));
    QPushButton* btnGiris = key(QStringLiteral("OK"), QStringLiteral("btnGiris"), QStringLiteral("ok"));
    btnGeriAl->setToolTip(QStringLiteral("Geri Al"));
    connect(btnGeriAl, &QPushButton::clicked, this, [this] { back(); });
    connect(btnSil, &QPushButton::clicked, this, [this] { clear(); });
    connect(btnGiris, &QPushButton::clicked, this, [this] { giris(); });
    // "Close" rejects the dialog; per the class's contract the program then ends.
    connect(btnIptal, &QPushButton::clicked, this, &login_frm::reject);
    keys->addWidget(btnGeriAl, 3, 2);
    keys->addWidget(btnSil, 3, 3);
    keys->addWidget(btnIptal, 4, 0);
    // OK spans the last three columns of the bottom row, beside Close.
    keys->addWidget(btnGiris, 4, 1, 1, 3);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(20, 16, 20, 20);
    box->setSpacing(12);
    box->addWidget(heading);
    box->addWidget(m_code);
    box->addSpacing(4);
    box->addLayout(keys);
    // The fixed size keeps the keypad from being stretched or shrunk.
    box->setSizeConstraint(QLayout::SetFixedSize);

    // One alert window is made here and reused for every failed attempt; alert() hands it out.
    m_alert = new AlertWindow(this);
}

QPushButton* login_frm::key(const QString& caption, const QString& objectName, const QString& role)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(objectName);
    b->setProperty("role", role);
    b->setFocusPolicy(Qt::NoFocus); // the code box keeps the focus for keyboards and readers
    b->setAutoDefault(false);
    b->setMinimumSize(84, 72);
    return b;
}

void login_frm::showEvent(QShowEvent* event)
{
    setWindowTitle(kCaption);
    QDialog::showEvent(event);
    // Focus is set after the base showEvent so the box already belongs to a visible window when it
    // takes focus.
    m_code->setFocus();
}

void login_frm::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (visible)
        m_code->deselect(); // keys never edit a selection
}

void login_frm::keyPressEvent(QKeyEvent* event)
{
    // Only "Close" ends the program; a stray Esc must not.
    if (event->key() == Qt::Key_Escape) {
        // Accepting and returning keeps QDialog's default handling, which would reject on Escape,
        // from running.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void login_frm::press(const QString& key)
{
    // The new code is built from m_typed, not from the box, because the box holds only the masked
    // form.
    setCode(keypadPress(m_typed, key, kCodeLimit));
}

void login_frm::back()
{
    setCode(keypadBack(m_typed));
}

void login_frm::clear()
{
    // "0" is the untouched state: keypadMaskedText shows it as an empty box, and the next real key
    // replaces it.
    setCode(QStringLiteral("0"));
}

void login_frm::setCode(const QString& code)
{
    // m_typed is the single copy of what was typed; the box is always redrawn from it.
    m_typed = code;
    m_code->setText(keypadMaskedText(code));
    m_code->setFocus();
}

void login_frm::giris()
{
    try {
        // Only DbError is caught here; any other exception leaves this method.
        m_result = login(m_db, m_session, m_clientId, m_typed);
    } catch (const DbError& e) {
        // After a database error the typed code and the previous m_result stay as they were, so OK
        // can be pressed again.
        QMessageBox::critical(this, QStringLiteral("D I K K A T"), e.text());
        return;
    }
    if (!m_result.matched) {
        // A wrong code shows the alert, and clear() then resets the entry so the next attempt
        // starts from "0".
        m_alert->showAlert(QStringLiteral("Kullanıcı Şifresi Hatalı / Wrong Password"), 5000);
        clear();
        return;
    }
    // Hides an alert left from an earlier wrong code before the dialog closes.
    m_alert->hide();
    setCode(QStringLiteral("0")); // the code does not stay behind in the box
    accept();
}

bool login_frm::eventFilter(QObject* watched, QEvent* event)
{
    // Other objects and other event types go to the base filter unchanged.
    if (watched != m_code || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // keypadKey sorts the key event into one of the kinds handled below; each maps to the same
    // method a button would call.
    const KeypadKey k = keypadKey(*static_cast<QKeyEvent*>(event));
    switch (k.kind) {
    case KeypadKey::Ok:
        giris();
        break;
    case KeypadKey::Back:
        back();
        break;
    case KeypadKey::Clear:
        clear();
        break;
    case KeypadKey::Press:
        press(k.text);
        break;
    case KeypadKey::Pass:
        // Returning false lets the box handle this key itself.
        return false;
    case KeypadKey::Ignore:
        // Ignored keys fall through to return true and are swallowed.
        break;
    }
    return true; // the box holds only what the keypad rule makes of the keys
}
