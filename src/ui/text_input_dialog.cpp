/*
 * Builds a modal dialog for typing text by finger: an optional prompt, a line edit and a
 * TurkishKeyboard that types into it, with İptal and OK added to the keyboard's own bottom row.
 * The key edge is worked out from the screen's width. getText() runs the dialog and gives back the
 * text only when it was accepted.
 */
#include "ui/text_input_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/screen_fit.h"
#include "ui/style.h"
#include "ui/touch_keypad.h"
#include "ui/turkish_keyboard.h"

namespace ostrima {

using namespace Qt::StringLiterals;

TextInputDialog::TextInputDialog(const QString& caption, const QString& label, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("textInput"));
    setWindowTitle(caption);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto* prompt = new QLabel(label, this);
    prompt->setObjectName(QStringLiteral("textInputLabel"));
    prompt->setWordWrap(true);
    prompt->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
    // An empty label hides the prompt entirely, so no blank row takes up space.
    prompt->setVisible(!label.isEmpty());
    layout->addWidget(prompt);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("textInputEdit"));
    m_edit->setMinimumHeight(56);
    m_edit->setStyleSheet(QStringLiteral("font-size: 24px;"));
    layout->addWidget(m_edit);

    m_keyboard = new TurkishKeyboard(this);
    // The keyboard's keys type into this box.
    m_keyboard->setTarget(m_edit);
    // Twelve keys a row share the screen's width: smaller keys on a narrow screen.
    const int key = screenfit::keyEdge(12, 64);
    m_keyboard->setStyleSheet(
        QStringLiteral("QPushButton[role=\"key\"] { min-width: %1px; min-height: %1px; }")
            .arg(key));
    // The key grid is kept at least 12 keys wide and 4 rows high, each key plus 6 pixels. For
    // example, a key of 75 gives at least 972×324.
    m_keyboard->keys()->setMinimumSize(12 * (key + 6), 4 * (key + 6));
    layout->addWidget(m_keyboard, 1);

    // İptal and OK share the keyboard's bottom row instead of a row of their own.
    QHBoxLayout* bottom = m_keyboard->bottomRow();
    auto* cancel = new QPushButton(QStringLiteral("İptal"), this);
    cancel->setObjectName(QStringLiteral("btnIptal"));
    cancel->setAutoDefault(false);
    cancel->setMinimumHeight(touch::keySize);
    cancel->setStyleSheet(QStringLiteral("font-size: 20px;"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(cancel, 1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    // OK is the default button, so Enter accepts while İptal is kept from becoming the automatic
    // default.
    ok->setDefault(true);
    ok->setMinimumHeight(touch::keySize);
    ok->setStyleSheet(QStringLiteral("font-size: 20px;"));
    setButtonRole(ok, ButtonRole::Primary);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(ok, 1);
    m_edit->setFocus();
    // Added last, because the strip is inserted at the top of the box layout built above.
    screenfit::addCaptionBar(this, true);
}

QString TextInputDialog::text() const
{
    return m_edit->text();
}

void TextInputDialog::setText(const QString& text)
{
    m_edit->setText(text);
}

QString TextInputDialog::getText(const QString& caption, const QString& label, bool* ok,
                                 QWidget* parent)
{
    TextInputDialog dialog(caption, label, parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // `ok` may be null when the caller does not need the outcome.
    if (ok)
        *ok = accepted;
    // A rejected dialog gives a null string, not whatever had been typed.
    return accepted ? dialog.text() : QString();
}

} // namespace ostrima
