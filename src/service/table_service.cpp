/*
 * Handles what follows a click, double click or new-table entry on the hall map, plus hall
 * selection and lock, acting on the Session, Db, interaction and clock taken from the Terminal.
 * Click handlers set `m_session.masano` to the chosen table and return a TableClick that tells the
 * caller what to do next. The table header and hall settings are read again on each click, so
 * changes by other terminals are seen. Free functions at the end edit the new-table keypad code,
 * count Enter presses and check the master code.
 */
#include "service/table_service.h"

#include <QLocale>

#include "core/clock.h"
#include "core/interaction.h"
#include "core/number_format.h"
#include "core/session.h"
#include "core/terminal.h"
#include "core/typed_text.h"
#include "data/counters.h"
#include "data/db.h"
#include "data/master_code.h"
#include "data/row_writer.h"
#include "data/table_header.h"
#include "service/hall_map.h"
#include "settings/terminal_settings.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Serialises the creation of ad-hoc tables across terminals (PostgreSQL advisory lock key;
// SQLite's write transaction serialises by itself).

const QString kBlocked = u"BLOKE"_s;

// A dialog with one button; `detail` goes to the expandable text.
TaskDialog message(const QString& instruction, const QString& content, const QString& detail,
                   const QString& button)
{
    TaskDialog d;
    d.instruction = instruction;
    d.content = content;
    d.expandedText = detail;
    d.buttons = {button};
    return d;
}

// A prompt's result as a number; 0 when it is not one.
double resultNumber(const QString& result)
{
    double v = 0;
    return numfmt::parse(result, &v) ? v : 0;
}

} // namespace

// Holds references to the terminal's parts, so session changes made here are seen by every other
// user of that Session.
TableService::TableService(const Terminal& t)
    : m_db(t.db), m_session(t.session), m_ui(t.ui), m_clock(t.clock)
{
}

// `found` stays false when the table has no header row.
TableService::Header TableService::readHeader()
{
    Header h;
    Query q = m_db.exec(
        u"SELECT mt.waiter, mt.adisyaz, CASE WHEN EXISTS (SELECT 1 FROM Q_master_detay md "
        u"WHERE md.hall_name = mt.hall_name AND md.masa = mt.Masa) THEN 1 ELSE 0 END AS dolu "
        u"FROM Q_master_table mt WHERE mt.hall_name = :posadi AND mt.Masa = :ms"_s,
        {{u"posadi"_s, m_session.pos_ed}, {u"ms"_s, m_session.masano}});
    if (!q.next())
        return h;
    h.found = true;
    h.waiter = q.text(u"waiter"_s);
    h.printed = q.flag(u"adisyaz"_s);
    // Column 2 is `dolu`: 1 when any check line exists for the table.
    h.hasLines = q.value(2).toInt() != 0;
    return h;
}

// The same text in all three dialog fields.
void TableService::tellBlocked()
{
    const QString text = u"Blokeli Masa"_s;
    m_ui.ask(message(text, text, text, u"Tamam"_s));
}

// A blank cell asks for a new table; a pending transfer (`edtmasa` or `edtumasa` set) is reported
// before any database read.
TableClick TableService::gridClickCell(const QString& cellText)
{
    m_session.masano = tableCodeOfCell(cellText);
    if (m_session.masano.trimmed().isEmpty()) {
        m_session.masano.clear();
        return TableClick::NewTableRequested;
    }
    if (!m_session.edtmasa.isEmpty() || !m_session.edtumasa.isEmpty())
        return TableClick::TransferRequested;

    const Header header = readHeader();
    if (!header.found) {
        // Removed by another terminal since the map was drawn; the next rebuild shows it gone.
        m_session.masano.clear();
        return TableClick::Nothing;
    }
    if (header.waiter == kBlocked) {
        tellBlocked();
        return TableClick::Blocked;
    }
    // A table with lines goes to its check; only an empty table goes on to openFreeTable().
    if (header.hasLines)
        return TableClick::ShowCheck;
    return openFreeTable();
}

// The first user by `auto_no` with that code; openFreeTable() treats an empty result as no match.
QString TableService::waiterOfCode(const QString& code)
{
    return m_db
        .scalar(u"SELECT username FROM Q_userkontrol WHERE pwd = :pwd ORDER BY auto_no"_s,
                {{u"pwd"_s, code}})
        .toString();
}

TableClick TableService::openFreeTable()
{
    const TerminalSettings terminal = TerminalSettings::read(m_db, m_session.lblpcadi);
    const HallSettings hall = HallSettings::read(m_db, m_session.pos_ed);

    // With the prompt, the result is the number of guests where the hall asks for it (the
    // prompt goes on to ask it) and the waiter's code otherwise.
    QString result;
    if (terminal.garsonkodu.isEmpty()) {
        const PromptResult waiter = m_ui.prompt(PromptMode::WaiterAndGuests);
        if (waiter.isCancelled()) {
            m_session.masano.clear();
            return TableClick::Cancelled;
        }
        result = waiter.entry();
    } else {
        const QString waiter = waiterOfCode(terminal.garsonkodu);
        if (waiter.isEmpty())
            throw UserError(u"Bu terminalin sabit garson kodu (\"Sabit Garson Kodu\") hiçbir "
                            u"kullanıcıya ait değil. Client Setup ekranında düzeltiniz."_s);
        m_session.waiter = waiter;
        result = terminal.garsonkodu;
        // A fixed code is no number of guests: ask for them where the hall wants them.
        if (hall.kuversor) {
            result = m_ui.prompt(PromptMode::Guests).entry();
            if (resultNumber(result) <= 0) {
                m_session.masano.clear();
                return TableClick::Cancelled;
            }
        }
    }

    // With price 10: per-guest pricing and 3 guests give cover 30 and pax 3; flat pricing gives
    // cover 10 and pax 1; an empty result gives cover 0.
    const double price = hall.kuverfiyat;
    double cover = 0;
    if (!result.isEmpty())
        cover = hall.kuversor ? price * resultNumber(result) : price;
    const double guests = hall.kuversor ? resultNumber(result) : 1.0;

    // Writes the cover and guest count to the table header before the order screen opens.
    Transaction tx(m_db);
    m_db.exec(u"UPDATE Q_master_table SET kuv_tut = :c, pax = :g WHERE hall_name = :posadi "
              u"AND Masa = :ms"_s,
              {{u"c"_s, cover},
               {u"g"_s, guests},
               {u"posadi"_s, m_session.pos_ed},
               {u"ms"_s, m_session.masano}});
    tx.commit();
    return TableClick::OpenOrderScreen;
}

// Acts on the table the preceding single click set.
TableClick TableService::gridDblClickCell()
{
    if (m_session.masano.trimmed().isEmpty())
        return TableClick::Nothing;
    const Header header = readHeader();
    if (!header.found)
        return TableClick::Nothing;
    if (header.waiter == kBlocked) {
        tellBlocked();
        return TableClick::Blocked;
    }
    const HallSettings hall = HallSettings::read(m_db, m_session.pos_ed);
    // Where the hall asks for it, a cancelled waiter prompt stops here.
    if (hall.ask_waiter_pwd && m_ui.prompt(PromptMode::Waiter).isCancelled())
        return TableClick::Cancelled;
    if (header.printed) {
        TaskDialog d;
        d.instruction = u"Adisyon Yazdırılmıs Masa Siparıse Devam Edilecek"_s;
        d.buttons = {u"Evet"_s, u"Hayır"_s};
        // Any answer other than 100 cancels.
        if (m_ui.ask(d) != 100)
            return TableClick::Cancelled;
    }
    return TableClick::OpenOrderScreen;
}

// Shows why and returns false when the hall's `masaac` is off.
bool TableService::canCreateTables(const QString& hall)
{
    if (HallSettings::read(m_db, hall).masaac)
        return true;
    m_ui.ask(message(u"Masa Açma Sistemi Devre Dışı Bırakılmış"_s,
                     u"Yönetim Panelinden Masa Açma Sistemini Açınız"_s,
                     u"Lütfen Program Satıcınızla Görüşünüz"_s, u"Tamam"_s));
    return false;
}

// Distinct `masa` values of Q_adisyon, blank ones dropped.
QStringList TableService::usedTableCodes()
{
    QStringList codes;
    Query q = m_db.exec(u"SELECT DISTINCT masa FROM Q_adisyon ORDER BY masa"_s);
    while (q.next()) {
        const QString code = q.value(0).toString();
        if (!code.trimmed().isEmpty())
            codes << code;
    }
    return codes;
}

// Returns true only when a new header row was inserted; each failure shows its own dialog.
bool TableService::createAdHocTable(const QString& code)
{
    const QString masa = checkTypedText(code.trimmed(), u"Masa Kodu"_s);
    const QString hall = m_session.pos_ed;
    // Table "0" is never drawn on the map: as good as no code.
    if (masa.isEmpty() || masa == u"0"_s || hall.trimmed().isEmpty()) {
        m_ui.ask(message(u"Masa Nosu Hatalı"_s, u"Masa Kodunu Kontrol Ediniz"_s, {},
                         u"Yeni Masa Nosu Gir"_s));
        return false;
    }
    // A code over kTableCodeLength is refused here as well as by the keypad.
    if (masa.size() > kTableCodeLength) {
        m_ui.ask(message(u"Masa Nosu Hatalı"_s, u"Masa Kodunu Kontrol Ediniz"_s,
                         u"Masa kodu en fazla %1 karakter olabilir"_s.arg(kTableCodeLength),
                         u"Yeni Masa Nosu Gir"_s));
        return false;
    }

    bool taken = false;
    {
        Transaction tx(m_db);
        // Taken inside the transaction, so two terminals can't both pass the check below for the
        // same code.
        counters::serialise(m_db, counters::WriterLock::TableCreation);
        taken = m_db.scalar(u"SELECT COUNT(*) FROM Q_master_table WHERE hall_name = :posadi "
                            u"AND Masa = :ms"_s,
                            {{u"posadi"_s, hall}, {u"ms"_s, masa}})
                    .toLongLong() > 0;
        if (!taken) {
            // The new table goes after the hall's highest `sira`: 7 gives 8, none or 0 gives 1.
            const int highest =
                m_db.scalar(u"SELECT MAX(sira) FROM Q_master_table WHERE hall_name = :posadi"_s,
                            {{u"posadi"_s, hall}})
                    .toInt();
            // The hall, code and order are followed by the columns of a free table's header.
            Row row = {{u"hall_name"_s, hall},
                       {u"Masa"_s, masa},
                       {u"sira"_s, highest > 0 ? highest + 1 : 1}};
            const Row header = freeTableHeader();
            row.insert(row.end(), header.begin(), header.end());
            insertRow(m_db, u"Q_master_table"_s, row);
        }
        tx.commit();
    }
    // Shown after commit, so the transaction is not held while the dialog waits.
    if (taken) {
        m_ui.ask(message(u"Masa Kodu Zaten Kullanılıyor"_s, u"Masa Kodunu Kontrol Ediniz"_s,
                         u"Masa Nosu Hatalı"_s, u"Yeni Masa Nosu Gir"_s));
        return false;
    }
    return true;
}

// Sets the table before the prompt, which may need it; a cancel clears it again.
TableClick TableService::openNewTable(const QString& code)
{
    m_session.masano = code.trimmed();
    if (m_ui.prompt(PromptMode::WaiterAndGuests).isCancelled()) {
        m_session.masano.clear();
        return TableClick::Cancelled;
    }
    return TableClick::OpenOrderScreen;
}

void TableService::lock() { m_ui.prompt(PromptMode::Lock); }

// The table is cleared whenever the hall changes; a cancelled hall password clears the hall too.
bool TableService::selectHall(const QString& hall)
{
    m_session.masano.clear();
    m_session.pos_ed = hall;
    if (HallSettings::read(m_db, hall).hall_pwd.isEmpty())
        return true;
    if (m_ui.prompt(PromptMode::HallPassword).isCancelled()) {
        m_session.pos_ed.clear();
        return false;
    }
    return true;
}

// --- new-table keypad ------------------------------------------------------------------------

const QStringList& newTableKeys()
{
    // Built once: digits 0–9, then A–Z without X, 35 keys in all.
    static const QStringList keys = [] {
        QStringList k;
        for (char c = '0'; c <= '9'; ++c)
            k << QString(QLatin1Char(c));
        for (char c = 'A'; c <= 'Z'; ++c) {
            if (c != 'X')
                k << QString(QLatin1Char(c));
        }
        return k;
    }();
    return keys;
}

QString newTableCodeAfterKey(const QString& code, const QString& key)
{
    if (!newTableKeys().contains(key))
        return code;
    // "0" stands for no code: code "0" with key "5" gives "5", not "05".
    const QString base = code == u"0"_s ? QString() : code;
    // At full length the key is ignored; any string not in newTableKeys() is ignored as well.
    return base.size() < kTableCodeLength ? base + key : code;
}

QString newTableCodeAfterBack(const QString& code)
{
    // Backspace never empties the code: "7" gives "0", and "0" or "" stay as they are.
    if (code.isEmpty() || code == u"0"_s)
        return code;
    const QString shorter = code.left(code.size() - 1);
    return shorter.isEmpty() ? u"0"_s : shorter;
}

// --- Enter counter and master code -----------------------------------------------------------

bool EnterCounter::press()
{
    // True only on the third press: presses 1 and 2 give false, 3 gives true, and from the fourth
    // on it stays false.
    if (m_presses > 3)
        return false;
    return ++m_presses == 3;
}

// Forwards to the site-wide master code check.
bool isMasterCode(Db& db, const QString& code) { return isSiteMasterCode(db, code); }

} // namespace ostrima
