// Customer accounts: the table's account ("Cari Seç", "Cari Iptal"), a new customer, the
// refresh of the stored totals and the monthly posting.
#include "accounts/customer_accounts.h"
#include "core/clock.h"
#include "script/command_table.h"
#include "script/script_context.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// `cari NAME`: "Cari Seç" on the selected table, then the card (or the occupied room) NAME
// on the selection screen and "&Seç".
void cari(ScriptContext& c, const ScriptArgs& a)
{
    // The screen's own refusals, "Masa Seçiniz" included.
    TableAccount account(c.terminal);
    account.requireTable();
    const QString name = unquoted(a.rest.trimmed());
    // A card is chosen as the selection screen chooses it: found by its name, refused when
    // the wristband system keeps it.
    CustomerAccounts accounts(c.terminal);
    QString chosen = name;
    for (const CustomerCard& card : accounts.searchByName(name)) {
        if (card.HESADI.trimmed() == name) {
            chosen = accounts.select(card.id);
            break;
        }
    }
    account.choose(chosen);
    c.main.tableCheck();
    c.out << "account: " << c.session.cari_ed << "\n";
}

// `cariiptal`: "Cari Iptal" on the selection screen.
void cariiptal(ScriptContext& c, const ScriptArgs&)
{
    TableAccount(c.terminal).remove();
    c.main.tableCheck();
    c.out << "account removed\n";
}

// `yenimusteri "NAME" [PHONE]`: "Yeni Müşteri Kaydı" with a name and a phone, then "Ekle".
void yenimusteri(ScriptContext& c, const ScriptArgs& a)
{
    const QString rest = a.rest.trimmed();
    NewCustomer n;
    if (rest.startsWith(u'"')) {
        const qsizetype end = rest.indexOf(u'"', 1);
        if (end < 0)
            throw ScriptUsageError(u"yenimusteri: the name's closing quote is missing"_s);
        n.unv = rest.mid(1, end - 1);
        n.tel = rest.mid(end + 1).trimmed();
    } else {
        n.unv = rest;
    }
    const QString hesno = CustomerAccounts(c.terminal).addCustomer(n);
    c.out << "customer: " << n.unv.trimmed() << ", Hesap No " << hesno << "\n";
}

// `baguncelle`: "B/A Güncelle" on the selection screen, after its question.
void baguncelle(ScriptContext& c, const ScriptArgs&)
{
    CustomerAccounts accounts(c.terminal);
    if (!accounts.confirmRefreshTotals()) {
        c.out << "totals not refreshed\n";
        return;
    }
    c.out << "totals refreshed: " << accounts.refreshTotals() << " cards\n";
}

// `aylik`: "Aylık Borçlandırma" on the card screen, reached through "Cari Işlem" and its
// prompt (answered by `prompt`).
void aylik(ScriptContext& c, const ScriptArgs&)
{
    CustomerAccounts accounts(c.terminal);
    if (!accounts.authorise())
        throw ScriptError(u"Cari Işlem: prompt cancelled"_s);
    int posted = 0;
    if (!accounts.monthlyPosting(&posted)) {
        c.out << "not posted\n";
        return;
    }
    c.out << "posted: " << posted << " movements, "
          << CustomerAccounts::monthName(c.clock.today()) << "\n";
}

} // namespace

ScriptCommands accountCommands()
{
    using S = ScriptScreen;
    return {
        {u"cari"_s, S::Main, u"NAME"_s, cari, u"btnCariSec"_s},
        {u"cariiptal"_s, S::Main, QString(), cariiptal, u"btnCariSec"_s},
        {u"yenimusteri"_s, S::Main, u"NAME [PHONE]"_s, yenimusteri},
        {u"baguncelle"_s, S::Main, QString(), baguncelle, u"btnCariSec"_s},
        {u"aylik"_s, S::Main, QString(), aylik},
    };
}

} // namespace ostrima
