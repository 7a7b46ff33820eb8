// "Ikram" and "Ödenmez" on the payment screen driven by object name: the note screen opens
// over it, takes its note from the on-screen keyboard and Enter, and the table is closed;
// its close box leaves the table open.
#include <QLineEdit>

#include "core/session.h"
#include "printing/print_job.h"
#include "settlement/closing_fixture.h"
#include "settlement/hesap_frm.h"
#include "settlement/odenmez_detay_frm.h"
#include "settlement/payment.h"
#include "support/gui_support.h"
#include "ui/widget_interaction.h"

using namespace ostrima;
using namespace ostrima::test;

namespace {

// Adds nothing to ClosingTest; the case below relies on its openTable, whenModal, tap, typeOn,
// count and screenshot helpers and on its database and session.
class FreeClosingScreenTest : public ClosingTest {};

TEST_F(FreeClosingScreenTest, NoteScreenThenClosed)
{
    // Each case opens its own table and account number, so a table closed by one case cannot
    // satisfy the next one's checks.
    struct Case {
        const char* name;
        const char* button;
        bool enter;   // the note given with Enter; else the close box
        // What hesap_frm::run must return, and whether the table's lines must be gone from
        // Q_master_detay afterwards.
        bool closed;
    };
    const Case cases[] = {
        {"complimentary with a note", "btn_ikram", true, true},
        {"unpaid with a note", "btn_odenmez", true, true},
        {"the note screen closed", "btn_ikram", false, false},
    };
    int table = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter gives tables "1", "2", "3" and account numbers 601, 602, 603, so the third
        // case checks table "3".
        const QString masa = QString::number(++table);
        openTable(masa, {{"IZG001", "Adana Kebap", 1, 190}}, {}, 600 + table);
        WidgetInteraction ui;
        odenmez_detay_frm note;
        // The handler is keyed by the note prompt's caption and hands that prompt to the real note
        // screen, so the payment model's request for a note shows odenmez_detay_frm instead of a
        // scripted answer.
        ui.setTextHandler(QString::fromUtf16(kFreeClosingNoteCaption),
                          [&](bool* ok) { return note.run(ok); });
        Printer printer(m_database->siteDir());
        const Terminal t{*m_db, m_session, ui, m_clock, printer};
        Payment model(t, m_database->siteDir());
        ASSERT_TRUE(model.open());
        hesap_frm screen(t);
        QString shown;
        // The inner whenModal must be registered before the button is tapped, because the tap is
        // what makes the note screen modal and runs the inner body.
        whenModal([&] {
            screenshot(screen, s("hesap_frm_ikram.png"));
            whenModal([&] {
                shown = note.windowTitle();
                typeOn(note, s("TADIM"));
                screenshot(note, s("odenmez_detay_frm.png"));
                if (c.enter)
                    QMetaObject::invokeMethod(note.edt(), "returnPressed");
                else
                    note.reject();
            });
            // In the close-box case the note screen is rejected, so the payment screen stays up
            // and must be left through btn2 for run to return.
            tap(screen, s(c.button));
            if (!c.closed)
                tap(screen, s("btn2")); // "Kapat"
        });
        EXPECT_EQ(screen.run(model), c.closed);
        EXPECT_EQ(shown, s("Ödenmez + İkram Detay"));
        EXPECT_EQ(count(s("SELECT COUNT(*) FROM Q_master_detay WHERE masa = :m"), {{s("m"), masa}}),
                  c.closed ? 0 : 1);
        if (c.closed) {
            // The detail is the kind, two spaces and the typed note, for example "IKRAM  TADIM"
            // for the first case.
            const QString kind = s(c.button) == s("btn_ikram") ? s("IKRAM") : s("ODENMEZ");
            EXPECT_EQ(m_db->scalar(s("SELECT Detay FROM Q_Customer_details WHERE ads = :n"),
                                   {{s("n"), 600.0 + table}})
                          .toString(),
                      kind + s("  TADIM"));
        }
        EXPECT_TRUE(note.edt()->text().isEmpty()); // emptied after every closing
    }
}

} // namespace
