#pragma once

#include <QString>

#include "core/terminal.h"

namespace ostrima {

// The hall's official printer (`which_portad`), loaded with pre-printed forms.
//
// Every job is marked on the check only once the printer took it: a printer that cannot be
// written is told through the Interaction (naming the printer) and leaves every mark as it
// was, so the next pass prints the same again. "A" and "M / A" refuse, with the driver's
// message, while orders wait to be sent.
class OfficialPrinter {
public:
    explicit OfficialPrinter(const Terminal& terminal);

    // "A" / "Resmi Adisyon" (`btnresmiadisyonClick`, "mayaz.txt"): the whole check on one
    // or two forms; marks the check printed. True when the printer took it; false when no
    // table is selected or the printer failed.
    bool officialCheck();

    // "M / A" / "Mali Adisyon" (`btnCClick`, "ma.txt"): one pass onto the form. Prints the
    // head block once, skips the lines and returns already on the form, prints the others
    // (returns as "IADE-" lines) and, once the check has been printed, the totals. Marks
    // the head and exactly the lines it printed, by their keys: a line another terminal
    // added meanwhile stays for the next pass.
    bool fiscalContinuation();

    // `mali_yazhesapkapat` ("ba.txt"): how the check was paid and when, for the closings
    // of a hall with `hesapkapanis`. Throws PrintError when the printer does not take it,
    // so the closing decides what a failed fiscal print means to it.
    void mali_yazhesapkapat(const QString& paymentText);

private:
    bool tell(const QString& output, const QString& reason);

    Terminal m_t;
};

} // namespace ostrima
