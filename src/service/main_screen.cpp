/*
 * Runs the main screen's flow without its widgets: each touch handler checks the session's hall
 * (`pos_ed`) and table (`masano`), hands the work to one of the models it owns, then asks the
 * navigator to show the panel and map anew. The session is the state shared with every model:
 * handlers read the current table from it, and present/takeCheck write the check number and
 * account back into it. readSettings must run before shows(), map() and oneTouchPay(), which read
 * the layout it fills. Several handlers refresh even when their model throws and then rethrow, so
 * the screen shows whatever a half-done operation left behind.
 */
#include "service/main_screen.h"


#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/errors.h"
#include "core/interaction.h"
#include "core/session.h"
#include "core/terminal.h"
#include "data/db.h"
#include "data/store_database.h"
#include "service/check_lines.h"
#include "service/check_panel_model.h"
#include "service/dashboard.h"
#include "service/hall_map.h"
#include "service/main_caption.h"
#include "service/messages.h"
#include "service/monthly_mail.h"
#include "service/check_print.h"
#include "service/official_check.h"
#include "service/order_entry.h"
#include "service/order_send.h"
#include "settings/companions.h"
#include "settings/grid_texts.h"
#include "settings/main_visibility.h"
#include "settings/terminal_settings.h"
#include "settlement/line_complimentary.h"
#include "settlement/payment.h"
#include "settlement/quick_close.h"
#include "settlement/split_bill.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Functions of this build; the others join as their screens are added.
const QStringList kAvailable = {
    u"btnYeniMasa"_s, u"btnKilit"_s,     u"btn5"_s,         u"tsPos"_s,
    u"syonet"_s,      u"tsDetay"_s,      u"tsToplam"_s,     u"grdToplam"_s,
    u"tsHizliSatis"_s, u"btnEkle"_s,     u"btnGonder"_s,    u"btnAdisyon"_s,
    u"btnMars"_s,     u"btnGarsonDegistir"_s, u"btnA"_s, u"btnMA"_s, u"yazdirma"_s,
    u"btnHizliHesap"_s, u"btn1"_s, u"btnHesap"_s,
    // the definition screens
    u"btnAyarlar"_s, u"btnKullanici"_s, u"btnUrunListesi"_s, u"btnClientSetup"_s,
    // customer accounts
    u"btnCariSec"_s, u"btnYeniCari"_s, u"btnCariIslem"_s,
    // returns
    u"btnIade"_s,
    // the cash desk
    u"btnKasaIslemleri"_s, u"btnMasraf"_s,
    // discounts, service, cover and prices
    u"btnIndirim"_s, u"btnIndirimYuzde"_s, u"btnIndTutar"_s, u"btnIndTutar2"_s, u"btnServis"_s,
    u"btnServisTutari"_s, u"btnKisiSayisi"_s, u"btnKisiFiyati"_s, u"btnFiyatDegistir"_s,
    u"yuvarla"_s,
    // transfers
    u"btnMasaTransfer"_s, u"btnUrunTransfer"_s,
    // a line on the house
    u"btnUrunIkram"_s,
    // day-end reports
    u"btnGunsonu"_s,
    // the split bill
    u"btnHesapBolme"_s};

// The buttons of the check panel's page "Extra".
const QStringList kExtraPage = {
    u"btnIndirim"_s, u"btnIndirimYuzde"_s, u"btnIndTutar"_s, u"btnIndTutar2"_s,
    u"btnServis"_s, u"btnServisYuzde"_s, u"btnServisTutari"_s, u"btnSTutar"_s,
    u"btnKisiSayisi"_s, u"btnKisiFiyati"_s, u"btnFiyatDegistir"_s};

} // namespace

// Every model is built from the same terminal; the check printer and the line return are handed
// the sender, which works only because m_sender is declared, and so built, before them. m_noData
// holds the default grid text until readSettings reads the site's.
MainScreen::MainScreen(const Terminal& terminal, const QString& siteDir,
                       MainScreenNavigator& navigator)
    : m_db(terminal.db)
    , m_session(terminal.session)
    , m_ui(terminal.ui)
    , m_clock(terminal.clock)
    , m_siteDir(siteDir)
    , m_navigator(navigator)
    , m_tables(terminal)
    , m_checkPanel(std::make_unique<CheckPanel>(terminal))
    , m_sender(std::make_unique<OrderSender>(terminal))
    , m_checkPrinter(std::make_unique<CheckPrinter>(terminal, *m_sender))
    , m_officialPrinter(std::make_unique<OfficialPrinter>(terminal))
    , m_quickClose(std::make_unique<QuickClose>(terminal))
    , m_payment(std::make_unique<Payment>(terminal, siteDir))
    , m_split(std::make_unique<SplitBill>(terminal))
    , m_lineReturn(std::make_unique<LineReturn>(terminal, *m_sender))
    , m_adjustments(std::make_unique<CheckAdjustments>(terminal))
    , m_transfer(std::make_unique<TableTransfer>(terminal))
    , m_lineComplimentary(std::make_unique<LineComplimentary>(terminal))
    , m_noData(GridTexts{}.noData)
{
}

// Defined here, where the owned model types are complete, so the unique_ptr members can delete
// them.
MainScreen::~MainScreen() = default;

// --- showing the screen ----------------------------------------------------------------------

void MainScreen::readSettings()
{
    // Each call rereads the site's texts, the halls and the terminal's layout, so a second call
    // picks up changed settings.
    m_noData = readGridTexts(m_siteDir).noData;
    m_halls = HallSettings::mapHalls(m_db);
    const TerminalSettings t = TerminalSettings::read(m_db, m_session.lblpcadi);
    m_layout = layoutFor(t, static_cast<int>(m_halls.size()), m_session.lblpcadi);
    // Favourites are read only when the quick-sale tab shows; otherwise m_favourites keeps what it
    // held before (empty at first).
    if (shows(u"tsHizliSatis"_s))
        m_favourites = m_checkPanel->favourites();
    m_timedGames = m_checkPanel->timedGamesVisible();
}

void MainScreen::startOfDay()
{
    sendMonthlyMail(m_db, m_session, m_clock, m_siteDir);
    // The back-office connection is opened at most once: only with `ibmaktar` on and no store held
    // yet. A DbError is told instead of thrown, leaving m_store empty, so the next startOfDay
    // tries again.
    if (TerminalSettings::readFirstRow(m_db).ibmaktar && !m_store) {
        try {
            m_store = openStoreDatabase(m_db, m_siteDir);
        } catch (const DbError&) {
            m_ui.tell(u"IBM Sunucu Baglantı Hatası"_s);
        }
    }
}

// Example: with every other "Extra" button hidden but `btnServis` left visible, "tsExtra" shows
// because `btnServis` is in kAvailable and not hidden.
bool MainScreen::shows(const QString& control) const
{
    // The page "Extra" holds the discount, service, cover and price buttons: it is there
    // where one of them is.
    if (control == u"tsExtra"_s)
        return std::any_of(kExtraPage.begin(), kExtraPage.end(),
                           [this](const QString& button) { return shows(button); });
    bool ok = kAvailable.contains(control);
    // `btnSelf` and `btnDestek` are not in kAvailable; for them the companion program's presence
    // alone decides, replacing the list check.
    if (control == u"btnSelf"_s)
        ok = !companionProgram(m_siteDir, u"self"_s).isEmpty();
    if (control == u"btnDestek"_s)
        ok = !companionProgram(m_siteDir, u"AlpemixCMX"_s).isEmpty();
    // A control the layout does not name counts as visible; only an explicit false hides it.
    return ok && m_layout.visible.value(control, true);
}

// --- what the screen shows ---------------------------------------------------------------------

CheckView MainScreen::tableCheck()
{
    // Reads the check of the session's hall and table, then copies its number and account into the
    // session.
    CheckView view = refreshCheck(m_db, m_session.pos_ed, m_session.masano);
    takeCheck(view);
    return view;
}

void MainScreen::takeCheck(const CheckView& view)
{
    // Other functions read the check number and account from the session.
    m_session.adi_ed = view.field(u"adi_ed"_s);
    m_session.cari_ed = view.field(u"cari_ed"_s);
}

void MainScreen::present(const CheckView& view)
{
    // The session is updated before the navigator shows the view, so anything the navigator runs
    // reads the new check number and account.
    takeCheck(view);
    m_navigator.showCheck(view);
}

HallMap MainScreen::map()
{
    // The map is built with the layout's column count; a settings problem then replaces any
    // problem the map reported.
    HallMap map = sayfa(m_db, m_session, m_clock, m_layout.mapColumns);
    // What the terminal's settings lack says more than what the map could not do.
    if (!m_layout.problem.isEmpty())
        map.problem = m_layout.problem;
    // The "no data" text is used only when neither the settings nor the map name a problem and the
    // hall has no cells.
    if (map.problem.isEmpty() && map.cells.empty())
        map.problem = m_noData;
    return map;
}

QString MainScreen::caption() { return mainCaption(m_db, m_session, m_clock); }

bool MainScreen::fireAllowed()
{
    // Without a hall or with a blank table code, firing is refused without reading the hall's
    // settings.
    if (m_session.pos_ed.isEmpty() || m_session.masano.trimmed().isEmpty())
        return false;
    return fireAvailable(HallSettings::read(m_db, m_session.pos_ed), m_session.masano);
}

// --- refresh tick ------------------------------------------------------------------------------

std::optional<Dashboard> MainScreen::dashboard()
{
    // The terminal's settings are read at every tick, so turning the management page on or off
    // takes effect without readSettings.
    if (!TerminalSettings::read(m_db, m_session.lblpcadi).yonetim)
        return std::nullopt;
    return readDashboard(m_db);
}

MessageUpdate MainScreen::messageUpdate(bool alertVisible)
{
    // Example: message 7 shown and the alert still visible gives the default update (Keep, no
    // html); the same message 7 with the alert closed is shown again; no message at all gives Hide
    // when one was shown, else Keep, and forgets the shown id.
    const std::optional<StaffMessage> message = firstMessage(m_db);
    if (!message) {
        const bool shown = m_shownMessage != 0;
        m_shownMessage = 0;
        return {shown ? MessageUpdate::Hide : MessageUpdate::Keep, {}};
    }
    if (message->id == m_shownMessage && alertVisible)
        return {};
    m_shownMessage = message->id;
    return {MessageUpdate::Show, messageHtml(*message)};
}

void MainScreen::deleteShownMessage()
{
    // The shown id is cleared first, so the next messageUpdate shows whatever comes first anew.
    // The message is deleted only when the first one is still the shown one; if another now comes
    // first, nothing is deleted.
    const qint64 shown = std::exchange(m_shownMessage, 0);
    if (const auto message = firstMessage(m_db); message && message->id == shown)
        deleteMessage(m_db, *message);
}

// --- touches -----------------------------------------------------------------------------------

bool MainScreen::selectHall(const QString& hall)
{
    // The map is repainted whether or not the hall was chosen.
    const bool chosen = m_tables.selectHall(hall);
    m_navigator.refresh();
    return chosen;
}

TableClick MainScreen::gridClickCell(const QString& cellText)
{
    // A table with lines shows its check: the check's read goes with the table's own.
    const QString code = tableCodeOfCell(cellText);
    std::optional<ReadAhead> checkAhead;
    // The read-ahead is set up only when the cell names a table and neither `edtmasa` nor
    // `edtumasa` is set; the optional holds it until the function returns, across the click and
    // the check's show.
    if (!code.trimmed().isEmpty() && m_session.edtmasa.isEmpty() && m_session.edtumasa.isEmpty())
        checkAhead.emplace(m_db, std::vector<std::pair<QString, Params>>{
                                     checkRead(m_session.pos_ed, code)});
    const TableClick result = m_tables.gridClickCell(cellText);
    // A click on a table clears the panel; a table with lines then shows its check.
    present(clearedCheck());
    switch (result) {
    case TableClick::NewTableRequested:
        newTable();
        break;
    case TableClick::OpenOrderScreen:
        openOrderScreen();
        break;
    case TableClick::ShowCheck:
        // This path shows the check without a map refresh; the other branches refresh through the
        // functions they call or the default.
        present(showCheck(m_db, m_session.pos_ed, m_session.masano));
        break;
    case TableClick::TransferRequested:
        completeTransfer();
        break;
    default:
        m_navigator.refresh();
        break;
    }
    return result;
}

TableClick MainScreen::gridDblClickCell()
{
    const TableClick result = m_tables.gridDblClickCell();
    if (result == TableClick::OpenOrderScreen)
        openOrderScreen();
    else
        m_navigator.refresh();
    return result;
}

TableClick MainScreen::newTable()
{
    // A hall that does not create tables ends here, before the new-table screen is opened.
    if (!m_tables.canCreateTables(m_session.pos_ed)) {
        m_navigator.refresh();
        return TableClick::NotAllowed;
    }
    const QString code = m_navigator.openNewTableScreen();
    const TableClick result =
        code.isEmpty() ? TableClick::Cancelled : m_tables.openNewTable(code);
    if (result == TableClick::OpenOrderScreen)
        openOrderScreen();
    else
        m_navigator.refresh();
    return result;
}

void MainScreen::openOrderScreen()
{
    // The order screen opens only with a table selected; the refresh runs either way.
    if (!m_session.masano.trimmed().isEmpty())
        m_navigator.openOrderScreen();
    m_navigator.refresh();
}

bool MainScreen::ekle(const QString& currentLine)
{
    if (m_session.masano.trimmed().isEmpty())
        return false;
    // The order screen's reads go to the server with the panel's: the screen about to open
    // finds them there.
    const std::unique_ptr<ReadAhead> screenAhead = orderScreenReadAhead(m_db, m_session);
    const bool open = m_checkPanel->ekle(currentLine);
    if (open)
        openOrderScreen();
    else
        m_navigator.refresh();
    return open;
}

SendResult MainScreen::send()
{
    // Without a table no send happens and there is no refresh; the default SendResult is returned.
    if (m_session.masano.trimmed().isEmpty())
        return {};
    SendResult result = m_sender->send();
    m_navigator.refresh();
    return result;
}

ReturnOutcome MainScreen::iade(qint64 QD_ID)
{
    if (m_session.masano.trimmed().isEmpty())
        return {};
    ReturnOutcome out;
    // The refresh runs once on either path: in the handler before the rethrow, or after a normal
    // return.
    try {
        out = m_lineReturn->iade(QD_ID);
    } catch (...) {
        m_navigator.refresh();
        throw;
    }
    m_navigator.refresh();
    return out;
}

AdjustmentResult MainScreen::adjust(Adjustment which, qint64 QD_ID)
{
    if (m_session.masano.trimmed().isEmpty())
        return {};
    AdjustmentResult out;
    try {
        out = m_adjustments->run(which, QD_ID);
    } catch (...) {
        m_navigator.refresh();
        throw;
    }
    m_navigator.refresh();
    return out;
}

bool MainScreen::masaTransfer()
{
    // Marking only records the source; the refresh runs whether or not anything was marked.
    const bool marked = m_transfer->markTable();
    m_navigator.refresh();
    return marked;
}

bool MainScreen::urunTransfer(qint64 QD_ID)
{
    const bool marked = m_transfer->markItem(QD_ID);
    m_navigator.refresh();
    return marked;
}

void MainScreen::completeTransfer()
{
    // The touched table is the current one whatever the transfer came to; it shows its
    // check, and the map shows both tables anew, also after a failure.
    m_lastTransfer = {};
    try {
        m_lastTransfer = m_transfer->complete();
    } catch (...) {
        m_navigator.refresh();
        throw;
    }
    // The touched table is the session's current one after complete(), so its check is shown
    // before the map is refreshed.
    present(showCheck(m_db, m_session.pos_ed, m_session.masano));
    m_navigator.refresh();
}

bool MainScreen::urunIkram(qint64 QD_ID)
{
    if (m_session.masano.trimmed().isEmpty())
        return false;
    bool made = false;
    try {
        made = m_lineComplimentary->urunIkram(QD_ID).made;
    } catch (...) {
        m_navigator.refresh();
        throw;
    }
    m_navigator.refresh();
    return made;
}

void MainScreen::setYuvarla(bool ticked)
{
    // Only passed to the adjustments model; no refresh follows.
    m_adjustments->setYuvarla(ticked);
}

bool MainScreen::hizliHesap()
{
    if (!m_quickClose->mayOpenScreen()) {
        // Of the refusals, only "Masa Seçiniz !" is told here; any other gives false silently.
        if (m_quickClose->refusal() == u"Masa Seçiniz !")
            m_ui.tell(m_quickClose->refusal());
        return false;
    }
    const bool closed = m_navigator.openQuickCloseScreen(*m_quickClose);
    m_navigator.refresh();
    return closed;
}

bool MainScreen::hesap()
{
    // A refusal is told only when it has text; an empty refusal gives false silently.
    if (!m_payment->open()) {
        if (!m_payment->refusal().isEmpty())
            m_ui.tell(m_payment->refusal());
        return false;
    }
    const bool closed = m_navigator.openPaymentScreen(*m_payment);
    m_navigator.refresh();
    return closed;
}

bool MainScreen::hesapBolme()
{
    if (!m_split->open())
        return false;
    m_navigator.openSplitScreen(*m_split);
    // The split model is reset after its screen closes, whatever the screen did; once the screen
    // has opened the result is always true.
    m_split->reset();
    m_navigator.refresh();
    return true;
}

std::optional<CloseResult> MainScreen::oneTouchPay()
{
    // A blank caption (spaces only counts as blank) throws UserError before the quick-close model
    // is touched.
    if (m_layout.paymentButtonCaption.trimmed().isEmpty())
        throw UserError(QStringLiteral("Bu terminalde Ödeme Butonu tanımlı değil; Client Setup "
                                       "ekranından ödeme tipini giriniz."));
    std::optional<CloseResult> result = m_quickClose->oneTouch(m_layout.paymentButtonCaption);
    // Refreshed only when a close result came back; an empty result leaves the screen as it was.
    if (result)
        m_navigator.refresh();
    return result;
}

CheckPrintResult MainScreen::adisyon()
{
    if (m_session.masano.trimmed().isEmpty())
        return {};
    CheckPrintResult result;
    try {
        result = m_checkPrinter->print();
    } catch (const Error&) {
        // A refusal after the numbering still shows the number it gave; the refusal is what
        // the person is told, not a second failure of the refresh.
        try {
            m_navigator.refresh();
        } catch (const Error&) {
        }
        throw;
    }
    m_navigator.refresh();
    return result;
}

bool MainScreen::officialCheck()
{
    const bool printed = m_officialPrinter->officialCheck();
    // Only a printed form refreshes the screen; fiscalCheck below never refreshes.
    if (printed)
        m_navigator.refresh();
    return printed;
}

bool MainScreen::fiscalCheck() { return m_officialPrinter->fiscalContinuation(); }

// The session flag holds the inverse of the box: setYazdirma(true) stores false in `yazdirma`, and
// yazdirmaTicked() then returns true.
void MainScreen::setYazdirma(bool ticked) { m_session.yazdirma = !ticked; }

bool MainScreen::yazdirmaTicked() const { return !m_session.yazdirma; }

bool MainScreen::fire()
{
    if (!fireAllowed())
        return false;
    // The fire screen is handed this screen's own sender, the one that holds the table's lines.
    m_navigator.openFireScreen(*m_sender);
    m_navigator.refresh();
    return true;
}

bool MainScreen::changeWaiter()
{
    if (m_session.masano.trimmed().isEmpty())
        return false;
    const bool changed = m_checkPanel->garsonDegistir();
    m_navigator.refresh();
    return changed;
}

double MainScreen::favouritePrice(const Favourite& product)
{
    // The price comes from the session's hall, so the same favourite can show a different price in
    // another hall.
    return hallPrice(m_db, m_session.pos_ed, product.kodu);
}

SendResult MainScreen::favouriteAdd(const Favourite& product)
{
    if (m_session.masano.trimmed().isEmpty())
        return {};
    SendResult sent = m_checkPanel->favouriteAdd(product, *m_sender);
    m_navigator.refresh();
    return sent;
}

void MainScreen::lock()
{
    m_tables.lock();
    m_navigator.refresh();
}

bool MainScreen::confirmExit()
{
    TaskDialog d;
    d.title = u"DIKKAT"_s;
    d.instruction = u" Programı Kapatmak İstiyor musunuz ? "_s;
    d.content = u"Program Kapatılıyor"_s;
    d.expandedText = u"Devam Etmek İçin Onaylayınız"_s;
    d.buttons = {u"Programdan Çıkış"_s, u"İşlemi İptal Et"_s};
    d.defaultButton = 0;
    // True only when the answer is 100; any other answer gives false.
    return m_ui.ask(d) == 100;
}

bool MainScreen::enterPressed() { return m_enters.press(); }

// The flag is overwritten at every ask, so a wrong code after a right one clears it again.
void MainScreen::askMasterCode()
{
    // The terminal settings screen the code leads to joins the program with the settings
    // screens.
    m_masterCodeGiven = isMasterCode(m_db, m_ui.prompt(PromptMode::MasterCode).entry());
}

} // namespace ostrima
