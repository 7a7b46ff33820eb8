/*
 * Applies the entry rules shared by the quick-close screen and the one-touch button, then hands
 * the close to one BillClosing built with the terminal. codeGiven() checks for a current table
 * and, where the terminal's sifreliodeme is set, the code prompt, recording why it refused.
 * mayOpenScreen() and oneTouch() clear the last refusal first. closeWithCard() accepts only a type
 * listed by cards().
 */
#include "settlement/quick_close.h"

#include "core/interaction.h"
#include "core/session.h"
#include "settings/terminal_settings.h"

namespace ostrima {

using namespace Qt::StringLiterals;

QuickClose::QuickClose(const Terminal& terminal) : m_t(terminal), m_closing(terminal) {}

bool QuickClose::codeGiven()
{
    if (m_t.session.masano.trimmed().isEmpty()) {
        m_refusal = u"Masa Seçiniz !"_s;
        return false;
    }
    if (TerminalSettings::readFirstRow(m_t.db).sifreliodeme
        && m_t.ui.prompt(PromptMode::Payment).isCancelled()) {
        m_refusal = u"Tahsilat için yetkili şifresi girilmedi."_s;
        return false;
    }
    return true;
}

bool QuickClose::mayOpenScreen()
{
    m_refusal.clear();
    return codeGiven();
}

QStringList QuickClose::cards() { return m_closing.quickCloseCards(); }

CloseResult QuickClose::closeWithCard(const QString& odemetipi)
{
    if (!cards().contains(odemetipi))
        throw UserError(u"Hızlı hesapta böyle bir ödeme tipi yok: \"%1\""_s.arg(odemetipi));
    return m_closing.quickClose(odemetipi);
}

std::optional<CloseResult> QuickClose::oneTouch(const QString& caption)
{
    m_refusal.clear();
    if (!codeGiven())
        return std::nullopt;
    // oneTouch() also refuses in a hall with aqua set; the screen path has no such check.
    if (HallSettings::read(m_t.db, m_t.session.pos_ed).aqua) {
        m_refusal = u"Bu salonda tek tuşla ödeme yapılmaz."_s;
        return std::nullopt;
    }
    return m_closing.quickClose(caption);
}

} // namespace ostrima
