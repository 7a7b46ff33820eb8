#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "core/terminal.h"
#include "settlement/closing.h"

namespace ostrima {

// The two short cuts of the main screen that close the current table with one payment type:
// the quick-close screen ("Hızlı Hesap", `hizlihesap_frm`) with its payment-type cards, and
// the one-touch payment button (`btn1`, captioned with the terminal's "Ödeme Butonu").
// Both refuse when no table is current and, on a terminal with "Tahsilatları Şifrele", ask
// for a code with the payment right first; the screen, the button and the scripted terminal
// all go through these rules.
class QuickClose {
public:
    explicit QuickClose(const Terminal& terminal);

    // Before the quick-close screen opens: a current table and, where asked, the code.
    // False (told why, or the prompt cancelled) when the screen is not to open.
    bool mayOpenScreen();
    // The screen's payment-type cards.
    QStringList cards();
    // A touch on a card.
    CloseResult closeWithCard(const QString& odemetipi);

    // The one-touch button: none when it did nothing (no table, the code not given, a hall
    // that does not close this way).
    std::optional<CloseResult> oneTouch(const QString& caption);

    // Why the last refusal of mayOpenScreen or oneTouch happened, for the scripted terminal.
    const QString& refusal() const { return m_refusal; }

private:
    bool codeGiven();

    Terminal m_t;
    BillClosing m_closing;
    QString m_refusal;
};

} // namespace ostrima
