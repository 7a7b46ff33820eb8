/*
 * Runs the authorisation prompt as a state machine over a keypad entry: show opens it in a mode,
 * keys edit the entry, and OK hands the entry with fresh database context to promptOk. Its outcome
 * updates the Session and the prompt's own mode, caption and entry, so one prompt can keep asking
 * in new modes; an outcome with close set, or a cancel, ends it. runScripted drives the same steps
 * without a screen.
 */
#include "auth/auth_prompt.h"

#include <stdexcept>

#include "core/session.h"
#include "auth/keypad.h"
#include "data/db.h"
#include "settings/terminal_settings.h"

namespace ostrima {

namespace {

const QString kZero = QStringLiteral("0");

// Modes whose check looks at the users, and those that look at the current hall's row.
bool readsUsers(PromptMode mode)
{
    // Any mode not listed here reads the users, so a new mode is checked against them unless it is
    // added to this list.
    switch (mode) {
    case PromptMode::Guests:
    case PromptMode::ProductPrice:
    case PromptMode::ReturnQuantity:
    case PromptMode::HallPassword:
    case PromptMode::NewPrice:
    case PromptMode::MasterCode:
    case PromptMode::CoverPrice:
        return false;
    default:
        return true;
    }
}

bool readsHall(PromptMode mode)
{
    return mode == PromptMode::WaiterAndGuests || mode == PromptMode::HallPassword;
}

QString withoutLeadingBlanks(const QString& text)
{
    // Only spaces are stripped, and only at the start; the hall is looked up by the name in that
    // form.
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

std::vector<PromptUser> readUsers(Db& db)
{
    std::vector<PromptUser> users;
    Query q = db.exec(QStringLiteral("SELECT * FROM Q_userkontrol ORDER BY auto_no"));
    while (q.next()) {
        PromptUser u;
        u.username = q.text(QStringLiteral("username"));
        u.pwd = q.text(QStringLiteral("pwd"));
        u.bolum = q.text(QStringLiteral("bolum"));
        u.yonetim = q.flag(QStringLiteral("yonetim"));
        u.iade = q.flag(QStringLiteral("iade"));
        u.ind = q.flag(QStringLiteral("ind"));
        u.servis = q.flag(QStringLiteral("servis"));
        u.uikram = q.flag(QStringLiteral("uikram"));
        u.fdegis = q.flag(QStringLiteral("fdegis"));
        u.hesap = q.flag(QStringLiteral("hesap"));
        u.cari = q.flag(QStringLiteral("cari"));
        u.htrans = q.flag(QStringLiteral("htrans"));
        u.odenmez = q.flag(QStringLiteral("odenmez"));
        users.push_back(std::move(u));
    }
    return users;
}

} // namespace

AuthPrompt::AuthPrompt(Db& db, Session& session)
    : m_db(db)
    , m_session(session)
{
}

void AuthPrompt::show(PromptMode mode)
{
    if (!isPromptMode(modeNumber(mode)))
        throw std::invalid_argument("unknown authorisation prompt mode "
                                    + std::to_string(modeNumber(mode)));
    m_mode = mode;
    m_shownMode = mode;
    m_entry = kZero;
    m_caption = promptCaption(mode);
    m_masked = promptMasked(mode);
    m_open = true;
    m_closed = false;
    m_cancelled = false;
    m_followUp = PromptFollowUp::None;
}

void AuthPrompt::press(const QString& key)
{
    if (!m_open)
        return;
    const QString before = m_entry;
    // Auto-OK fires only when the key changed the entry to exactly 14 characters, so a key that
    // leaves a 14-character entry as it is (such as "." after ",") does not repeat the OK.
    m_entry = keypadPress(m_entry, key, kLimit);
    if (m_entry != before && m_entry.size() == kAutoOk)
        ok();
}

void AuthPrompt::back()
{
    if (m_open)
        m_entry = keypadBack(m_entry);
}

void AuthPrompt::clear()
{
    if (m_open)
        m_entry = kZero;
}

void AuthPrompt::ok()
{
    if (!m_open)
        return;
    std::vector<PromptUser> users;
    HallSettings hall;
    PromptContext context;
    // Users are read anew on every OK, so a code changed in the database counts at once.
    if (readsUsers(m_mode)) {
        users = readUsers(m_db);
        context.users = std::move(users);
    }
    if (readsHall(m_mode)) {
        hall = HallSettings::read(m_db, withoutLeadingBlanks(m_session.pos_ed));
        // context.hall points at this local, which lives only until ok returns.
        context.hall = &hall;
    }
    context.tableSelected = !m_session.masano.isEmpty();

    const PromptOutcome outcome = promptOk(m_mode, m_entry, context);
    // The table's waiter is written and committed before the outcome is applied to the session.
    if (outcome.tableWaiter) {
        Transaction tx(m_db);
        m_db.exec(QStringLiteral(
                      "UPDATE Q_master_table SET waiter = :w WHERE hall_name = :h AND Masa = :m"),
                  {{QStringLiteral("w"), *outcome.tableWaiter},
                   {QStringLiteral("h"), m_session.pos_ed},
                   {QStringLiteral("m"), m_session.masano}});
        tx.commit();
    }
    apply(outcome);
}

void AuthPrompt::apply(const PromptOutcome& outcome)
{
    if (outcome.waiter)
        m_session.waiter = *outcome.waiter;
    if (outcome.islemyapan)
        m_session.islemyapan = *outcome.islemyapan;
    if (outcome.cash_ed)
        m_session.cash_ed = *outcome.cash_ed;
    // Mode, caption, masked flag and entry are always replaced, even when the prompt stays open,
    // while the session fields change only when the outcome sets them.
    m_mode = outcome.mode;
    m_caption = outcome.caption;
    m_masked = outcome.masked;
    m_entry = outcome.entry;
    m_followUp = outcome.followUp;
    if (outcome.close) {
        m_open = false;
        m_closed = true;
    }
}

bool AuthPrompt::cancel()
{
    if (!m_open)
        return true;
    if (!promptCancellable(m_mode))
        return false;
    // Opening a table stops when its waiter prompt is cancelled, also while guests are asked.
    if (m_shownMode == PromptMode::WaiterAndGuests)
        m_session.masano.clear();
    m_entry = kZero;
    m_open = false;
    m_closed = true;
    m_cancelled = true;
    m_followUp = PromptFollowUp::None;
    return true;
}

QString AuthPrompt::shownEntry() const
{
    return m_masked ? keypadMaskedText(m_entry) : m_entry;
}

QString AuthPrompt::result() const
{
    // An entry of "1234" closed by OK gives "1234"; the same entry cancelled, or still open, gives
    // "0".
    return m_closed && !m_cancelled ? m_entry : kZero;
}

QString AuthPrompt::runScripted(PromptMode mode, const QStringList& entries)
{
    show(mode);
    for (const QString& typed : entries) {
        clear();
        for (const QChar ch : typed) {
            press(QString(ch));
            if (m_closed)
                return result();
        }
        ok();
        if (m_closed)
            return result();
    }
    // Once the entries run out the prompt is cancelled; the result is "0" even when the mode
    // refuses cancelling and the prompt stays open.
    cancel();
    return kZero;
}

} // namespace ostrima
