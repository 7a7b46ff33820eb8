#pragma once

#include <QString>
#include <QStringList>

#include "auth/prompt_rules.h"

namespace ostrima {

class Db;
struct Session;

// The authorisation prompt: a keypad entry checked by its mode against the users and the
// current hall as they are in the database at the moment of OK. The screen and scripted
// sessions drive the same object; what a successful check grants is written to the Session.
class AuthPrompt {
public:
    static constexpr int kLimit = 15;    // characters the entry holds
    static constexpr int kAutoOk = 14;   // a code of this length (card, scanner) is taken at once

    AuthPrompt(Db& db, Session& session);

    // Opens the prompt in `mode` with a fresh "0"; throws std::invalid_argument for a mode
    // the prompt does not know.
    void show(PromptMode mode);
    void press(const QString& key);
    void back();
    void clear();
    void ok();
    // False (and nothing happens) when the mode cannot be cancelled.
    bool cancel();

    bool closed() const { return m_closed; }
    // The entry once closed by OK; "0" when cancelled or still open.
    QString result() const;
    PromptMode mode() const { return m_mode; }
    QString caption() const { return m_caption; }
    bool masked() const { return m_masked; }
    QString entry() const { return m_entry; }
    // What the entry box shows: a code not yet typed is an empty box, not one hidden "0"
    // (which would look as if a key had been pressed). A number shows its "0".
    QString shownEntry() const;
    PromptFollowUp followUp() const { return m_followUp; }

    // Shows `mode` and types each entry in turn (clear, the characters, OK) until the prompt
    // closes; the result, or "0" after cancelling when the entries run out.
    QString runScripted(PromptMode mode, const QStringList& entries);

private:
    void apply(const PromptOutcome& outcome);

    Db& m_db;
    Session& m_session;
    PromptMode m_mode = PromptMode::WaiterAndGuests;
    PromptMode m_shownMode = PromptMode::WaiterAndGuests;
    QString m_entry = QStringLiteral("0");
    QString m_caption;
    bool m_masked = true;
    bool m_open = false;
    bool m_closed = false;
    bool m_cancelled = false;
    PromptFollowUp m_followUp = PromptFollowUp::None;
};

} // namespace ostrima
