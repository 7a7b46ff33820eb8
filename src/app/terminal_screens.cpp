/*
 * Creates every screen of a terminal once and wires them to each other and to the shared
 * interaction object. The printer and the Terminal bundle come first because the screens take the
 * Terminal, and the main screen next because most dialogs are its children. Prompt, amount and
 * free-text requests from WidgetInteraction are routed to three of these dialogs through handlers
 * that capture this object. Teardown follows the parent links by hand so that no Qt parent deletes
 * a screen still owned by a unique_ptr.
 */
#include "app/terminal_screens.h"

#include "accounts/carisec_frm.h"
#include "accounts/cariislemdetay_frm.h"
#include "accounts/yenimusteri_frm.h"
#include "auth/login_frm.h"
#include "cashdesk/harcama_frm.h"
#include "cashdesk/kasagiris_frm.h"
#include "cashdesk/kasaislem_frm.h"
#include "auth/sifresor_frm.h"
#include "core/terminal.h"
#include "printing/print_job.h"
#include "service/anamenu_frm.h"
#include "service/ekle_frm.h"
#include "service/mars_frm.h"
#include "settlement/hesap_frm.h"
#include "settlement/hizlihesap_frm.h"
#include "settlement/hesapbol_frm.h"
#include "settlement/indt_frm.h"
#include "settlement/odenmez_detay_frm.h"
#include "settlement/closing.h"
#include "service/oz_ekle_frm.h"
#include "service/yenimasa_frm.h"
#include "settings/lang_file.h"
#include "ui/captions.h"
#include "admin/definitions_frm.h"
#include "ui/widget_interaction.h"

namespace ostrima {

TerminalScreens::TerminalScreens(Db& db, Session& session, WidgetInteraction& ui,
                                 const Clock& clock, const QString& siteDir,
                                 const QString& clientId)
{
    // The Terminal refers to the printer, so the printer must exist first and be released last.
    m_printer = std::make_unique<Printer>(siteDir);
    m_terminal = std::make_unique<Terminal>(Terminal{db, session, ui, clock, *m_printer});
    m_anamenu = std::make_unique<anamenu_frm>(*m_terminal, ui, siteDir);
    ui.setWindow(m_anamenu.get());
    m_sifresor = std::make_unique<sifresor_frm>(db, session, m_anamenu.get());
    // Each prompt request reuses the one sifresor dialog: it is switched to the asked mode, run
    // modally, and its result returned to the caller.
    ui.setPromptHandler([this](PromptMode mode) {
        m_sifresor->setMode(mode);
        m_sifresor->exec();
        return m_sifresor->promptResult();
    });
    m_indt = std::make_unique<indt_frm>(m_anamenu.get());
    ui.setAmountHandler(
        [this](const AmountRequest& request) { return m_indt->run(request); });
    m_yenimasa = std::make_unique<yenimasa_frm>(m_anamenu->tables(), m_anamenu.get());
    m_ekle = std::make_unique<ekle_frm>(*m_terminal, m_anamenu.get());
    // The features dialog is a child of the order screen, not of the main screen, and is handed to
    // it right away.
    m_ozEkle = std::make_unique<oz_ekle_frm>(m_ekle.get());
    m_ekle->setFeaturesScreen(m_ozEkle.get());
    m_mars = std::make_unique<mars_frm>(ui, m_anamenu.get());
    m_hizlihesap = std::make_unique<hizlihesap_frm>(ui, m_anamenu.get());
    m_hesap = std::make_unique<hesap_frm>(*m_terminal, m_anamenu.get());
    m_carisec = std::make_unique<carisec_frm>(*m_terminal, m_anamenu.get());
    m_yenimusteri = std::make_unique<yenimusteri_frm>(*m_terminal, m_anamenu.get());
    m_harcama = std::make_unique<harcama_frm>(*m_terminal, m_anamenu.get());
    m_cariislemdetay = std::make_unique<cariislemdetay_frm>(*m_terminal, m_anamenu.get());
    m_kasagiris = std::make_unique<kasagiris_frm>(*m_terminal, m_anamenu.get());
    m_kasaislem = std::make_unique<kasaislem_frm>(*m_terminal, m_anamenu.get());
    m_kasagiris1 = std::make_unique<kasagiris1_frm>(*m_terminal, m_anamenu.get());
    m_odenmezDetay = std::make_unique<odenmez_detay_frm>(m_anamenu.get());
    ui.setTextHandler(QString::fromUtf16(kFreeClosingNoteCaption),
                      [this](bool* ok) { return m_odenmezDetay->run(ok); });
    m_hesapbol = std::make_unique<hesapbol_frm>(ui, m_anamenu.get());
    m_kasaislem->setEntryScreen(m_kasagiris.get());
    m_cariislemdetay->setEntryScreen(m_kasagiris1.get());
    // Language texts are applied only when the site's language file opens; the main screen, the
    // prompt and the login are not in this list.
    if (const auto lang = LangFile::open(siteDir)) {
        for (QWidget* screen : std::initializer_list<QWidget*>{
                 m_indt.get(), m_yenimasa.get(), m_ekle.get(), m_ozEkle.get(), m_mars.get(),
                 m_hizlihesap.get(), m_hesap.get(), m_carisec.get(), m_yenimusteri.get(),
                 m_cariislemdetay.get(), m_harcama.get(), m_kasagiris.get(),
                 m_kasaislem.get(), m_kasagiris1.get(), m_odenmezDetay.get(),
                 m_hesapbol.get()})
            applyLanguage(screen, *lang);
    }
    m_anamenu->setNewTableScreen(m_yenimasa.get());
    m_anamenu->setOrderScreens(m_ekle.get(), m_mars.get());
    m_anamenu->setQuickCloseScreen(m_hizlihesap.get());
    m_anamenu->setPaymentScreen(m_hesap.get());
    m_anamenu->setSplitScreen(m_hesapbol.get());
    m_anamenu->setAccountScreens(m_carisec.get(), m_yenimusteri.get(), m_cariislemdetay.get());
    m_anamenu->setCashScreens(m_harcama.get(), m_kasaislem.get());
    // The login is created last and has no parent; both caption callbacks reach the members
    // through this, so they stay valid only while this object lives.
    m_login = std::make_unique<login_frm>(db, session, clientId);
    m_anamenu->setCaptionScreens([this] { return inCreationOrder(); });
    setStartupScreens([this] { return inCreationOrder(); });
}

TerminalScreens::~TerminalScreens()
{
    // The startup-screen callback captures this, so it is cleared before any member goes. Each
    // screen is then reset before its Qt parent: a QObject deleted first leaves its parent's child
    // list, whereas a parent deleted first would delete children still held by their unique_ptrs.
    // So the features dialog goes before the order screen and every dialog before the main screen.
    setStartupScreens({});
    m_login.reset();
    m_odenmezDetay.reset();
    m_hesapbol.reset();
    m_hesap.reset();
    m_kasagiris1.reset();
    m_kasaislem.reset();
    m_kasagiris.reset();
    m_cariislemdetay.reset();
    m_harcama.reset();
    m_yenimusteri.reset();
    m_carisec.reset();
    m_hizlihesap.reset();
    m_mars.reset();
    m_ozEkle.reset();
    m_ekle.reset();
    m_yenimasa.reset();
    m_indt.reset();
    m_sifresor.reset();
    m_anamenu.reset();
    m_printer.reset();
}

QList<QWidget*> TerminalScreens::inCreationOrder() const
{
    // Login comes last, as it is created at the end of the constructor.
    return {m_anamenu.get(), m_sifresor.get(), m_indt.get(), m_yenimasa.get(), m_ekle.get(),
            m_ozEkle.get(),  m_mars.get(),     m_hizlihesap.get(), m_hesap.get(),
            m_carisec.get(), m_yenimusteri.get(), m_harcama.get(), m_cariislemdetay.get(),
            m_kasagiris.get(), m_kasaislem.get(), m_kasagiris1.get(), m_odenmezDetay.get(),
            m_hesapbol.get(),
            m_login.get()};
}

} // namespace ostrima
