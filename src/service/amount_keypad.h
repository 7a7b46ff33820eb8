#pragma once

#include <optional>

#include <QString>

namespace ostrima {

// The amount keypad (`indt_frm`) as an operation sees it: opened in a mode with its caption,
// it gives the entry confirmed with OK, or nothing when it was closed. The screen answers
// with its keypad dialog, the scripted terminal from its queue; what the entry must be is the
// caller's rule, checked in the core.
class AmountKeypad {
public:
    virtual ~AmountKeypad() = default;
    virtual std::optional<QString> amount(int mode, const QString& caption) = 0;
};

// The keypad's modes, numbered as the system numbers them.
inline constexpr int kTransferQuantityMode = 14;

} // namespace ostrima
