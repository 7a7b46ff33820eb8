#pragma once

#include <optional>

#include <QString>

#include "core/interaction.h"

namespace ostrima {

// The amount keypad (`indt_frm`, "İndirim Tutarı") without its widgets: the entry the keys
// build and the check OK makes by mode. The screen and the scripted terminal type into the
// same model, so both refuse alike. A refusal keeps the keypad open; closing it gives no
// value at all, which callers take as "change nothing".
class AmountKeypad {
public:
    static constexpr int kLimit = 10; // characters the entry holds
    static const QString kDecimal;    // the decimal key, ","

    explicit AmountKeypad(const AmountRequest& request);

    AmountMode mode() const { return m_request.mode; }
    QString caption() const;
    const QString& entry() const { return m_entry; }

    // A digit key ("0" … "9"), "00" or the decimal key ("," or "."). On "0" the key "0"
    // (and "00") does nothing, the decimal key gives "0,", any other replaces the "0"; a key
    // that would make the entry longer than it holds is ignored, as is a second decimal key.
    void press(const QString& key);
    void back();  // the last character off; an emptied entry reads "0"
    void clear(); // "Sil": "0"
    // "OK": the refusal the mode makes of the entry (the keypad stays open), or none when the
    // value is taken and the keypad closes.
    std::optional<TaskDialog> ok();
    // "Close".
    void cancel();

    bool closed() const { return m_closed; }
    // The value taken by OK; none while open or after "Close".
    std::optional<double> result() const { return m_result; }
    // The entry read as a number (the decimal key's "," as the point).
    double value() const;

private:
    AmountRequest m_request;
    QString m_entry;
    bool m_closed = false;
    std::optional<double> m_result;
};

// The keypad's caption in a mode.
QString amountCaption(AmountMode mode);

} // namespace ostrima
