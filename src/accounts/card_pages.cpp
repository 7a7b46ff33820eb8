/*
 * Maps customer cards and their bank details to the generic admin page and turns typed text back
 * into saved records. cardFields, posFields and bankFields describe the page columns. cardRows and
 * bankRows render stored values as text: numbers through numfmt::asStored, switches as "1"/"0" and
 * dates as dd.MM.yyyy. saveCard and saveBank start from the stored record when id is nonzero, or
 * from a fresh record when id is 0. They apply each typed column they recognise and hand the
 * record to CustomerAccounts; any other column is ignored.
 */
#include "accounts/card_pages.h"

#include "accounts/customer_accounts.h"
#include "core/errors.h"
#include "core/number_format.h"

namespace ostrima::cardpages {

using namespace Qt::StringLiterals;

namespace {

// Blank or whitespace-only text counts as 0, so clearing a numeric field zeroes it. Text that
// numfmt::parse rejects throws with the field's caption, e.g. caption "Indirim" and typed "abc"
// names both in the message.
double number(const QString& typed, const QString& caption)
{
    if (typed.trimmed().isEmpty())
        return 0;
    double v = 0;
    if (!numfmt::parse(typed.trimmed(), &v))
        throw UserError(u"%1 bir sayı olmalıdır: \"%2\""_s.arg(caption, typed));
    return v;
}

// Falls back to the raw column name when no field lists that column, so an error message always
// names something.
QString caption(const std::vector<AdminField>& fields, const QString& column)
{
    for (const AdminField& f : fields)
        if (f.column == column)
            return f.caption;
    return column;
}

// Switches travel as "1"/"0"; saveCard treats only exactly "1" as on.
QString flag(bool on) { return on ? u"1"_s : u"0"_s; }

} // namespace

std::vector<AdminField> cardFields()
{
    using K = FieldKind;
    return {
        {u"HESNO"_s, u"Hesap No"_s, K::Name},
        {u"HESADI"_s, u"Hesap Adı"_s, K::Name},
        {u"Grup"_s, u"Grup"_s, K::Name},
        {u"Bakiye"_s, u"Bakiye"_s, K::Number},
        {u"muhasebekodu"_s, u"Muhasebe Kodu"_s},
        {u"Telefon"_s, u"Telefon"_s},
        {u"Fax"_s, u"Fax"_s},
        {u"Verda"_s, u"Ver. Dai."_s},
        {u"Verno"_s, u"Ver. No"_s},
        {u"aktif"_s, u"Aktif"_s, K::Switch},
        {u"maas"_s, u"Tutar"_s, K::Number},
        {u"borclandirma"_s, u"B/A"_s},
        {u"mail"_s, u"mail"_s},
        {u"Adres"_s, u"Adres"_s},
        {u"bastar"_s, u"Kayıt Tarihi"_s},
        {u"Borc"_s, u"Borc"_s, K::Number},
        {u"Alacak"_s, u"Alacak"_s, K::Number},
    };
}

// Credit and discount settings of the same card; saveCard merges them with cardFields only to find
// captions for error messages.
std::vector<AdminField> posFields()
{
    using K = FieldKind;
    return {
        {u"HESADI"_s, u"Müşteri Adı"_s, K::Name},
        {u"ustlimit"_s, u"Kredi Limiti"_s, K::Number, -1},
        {u"usedkredi"_s, u"Kull.Kredi"_s, K::Number},
        {u"auto_ind"_s, u"Indirim"_s, K::Number, 0, 100},
        {u"garson_maxodenmez"_s, u"Limitsiz"_s, K::Number, -1},
        {u"garson_maxodenmez1"_s, u"Lmitsiz Kullanım"_s, K::Number},
        {u"fandbind"_s, u"Yiyecek Icecek Ind"_s, K::Switch},
        {u"ice"_s, u"Icecek"_s, K::Number},
        {u"yiye"_s, u"Yiyecek"_s, K::Number},
    };
}

std::vector<AdminField> bankFields()
{
    return {
        {u"banka"_s, u"Banka Adı"_s, FieldKind::Name},
        {u"sube"_s, u"Şube Kodu"_s},
        {u"iban"_s, u"iban"_s},
        {u"il"_s, u"İl"_s},
        {u"hesapkodu"_s, u"Hesap Kodu"_s},
        {u"ack"_s, u"Not"_s},
    };
}

// Each row is keyed by the card id as text and carries the values for both cardFields and
// posFields, so one row list serves both field sets.
std::vector<AdminRow> cardRows(CustomerAccounts& accounts)
{
    std::vector<AdminRow> rows;
    const QList<CustomerCard> cards = accounts.allCards();
    for (const CustomerCard& c : cards) {
        AdminRow r;
        r.key = {QString::number(c.id)};
        r.values = {{u"HESNO"_s, c.HESNO},
                    {u"HESADI"_s, c.HESADI},
                    {u"Grup"_s, c.Grup},
                    {u"Bakiye"_s, numfmt::asStored(c.Bakiye)},
                    {u"muhasebekodu"_s, c.muhasebekodu},
                    {u"Telefon"_s, c.Telefon},
                    {u"Fax"_s, c.Fax},
                    {u"Verda"_s, c.Verda},
                    {u"Verno"_s, c.Verno},
                    {u"aktif"_s, flag(c.aktif)},
                    {u"maas"_s, numfmt::asStored(c.maas)},
                    {u"borclandirma"_s, c.borclandirma},
                    {u"mail"_s, c.mail},
                    {u"Adres"_s, c.Adres},
                    {u"bastar"_s, c.bastar.isValid() ? c.bastar.toString(u"dd.MM.yyyy"_s) : QString()},
                    {u"Borc"_s, numfmt::asStored(c.Borc)},
                    {u"Alacak"_s, numfmt::asStored(c.Alacak)},
                    {u"ustlimit"_s, numfmt::asStored(c.ustlimit)},
                    {u"usedkredi"_s, numfmt::asStored(c.usedkredi)},
                    {u"auto_ind"_s, numfmt::asStored(c.auto_ind)},
                    {u"garson_maxodenmez"_s, numfmt::asStored(c.garson_maxodenmez)},
                    {u"garson_maxodenmez1"_s, numfmt::asStored(c.garson_maxodenmez1)},
                    {u"fandbind"_s, flag(c.fandbind)},
                    {u"ice"_s, numfmt::asStored(c.ice)},
                    {u"yiye"_s, numfmt::asStored(c.yiye)}};
        rows.push_back(r);
    }
    return rows;
}

// Returns whatever accounts.saveCard returns. Loading the stored card first means columns not
// present in typed keep their stored values instead of being reset.
qint64 saveCard(CustomerAccounts& accounts, qint64 id, const TypedValues& typed)
{
    CustomerCard c;
    if (id != 0) {
        const std::optional<CustomerCard> stored = accounts.card(id);
        // The card can disappear between listing and saving when another terminal deletes it.
        if (!stored)
            throw UserError(u"Cari kart bulunamadı; başka bir terminal silmiş olabilir."_s);
        c = *stored;
    }
    std::vector<AdminField> fields = cardFields();
    const std::vector<AdminField> pos = posFields();
    fields.insert(fields.end(), pos.begin(), pos.end());
    for (const auto& [column, value] : typed) {
        const QString name = caption(fields, column);
        // Lazy, so text columns never go through number parsing.
        const auto num = [&] { return number(value, name); };
        if (column == u"HESNO") c.HESNO = value;
        else if (column == u"HESADI") c.HESADI = value;
        else if (column == u"Grup") c.Grup = value;
        else if (column == u"muhasebekodu") c.muhasebekodu = value;
        else if (column == u"Telefon") c.Telefon = value;
        else if (column == u"Fax") c.Fax = value;
        else if (column == u"Verda") c.Verda = value;
        else if (column == u"Verno") c.Verno = value;
        else if (column == u"aktif") c.aktif = value == u"1";
        else if (column == u"maas") c.maas = num();
        else if (column == u"borclandirma") c.borclandirma = value;
        else if (column == u"mail") c.mail = value;
        else if (column == u"Adres") c.Adres = value;
        else if (column == u"bastar") {
            // Empty or whitespace-only text gives an invalid QDate and is accepted, which clears
            // the date; non-empty text that does not parse, such as "31/12/2024", throws.
            c.bastar = QDate::fromString(value.trimmed(), u"dd.MM.yyyy"_s);
            if (!value.trimmed().isEmpty() && !c.bastar.isValid())
                throw UserError(u"Kayıt Tarihi gg.aa.yyyy biçiminde olmalıdır"_s);
        }
        else if (column == u"ustlimit") c.ustlimit = value.trimmed().isEmpty() ? 0 : num();
        else if (column == u"auto_ind") c.auto_ind = num();
        else if (column == u"garson_maxodenmez") c.garson_maxodenmez = num();
        else if (column == u"garson_maxodenmez1") c.garson_maxodenmez1 = num();
        else if (column == u"fandbind") c.fandbind = value == u"1";
        else if (column == u"ice") c.ice = num();
        else if (column == u"yiye") c.yiye = num();
        // The totals and the credit used are the system's own: typing them changes nothing.
    }
    // Checked after every typed column is applied, so a stored value outside 0 to 100 is rejected
    // even when auto_ind was not typed. For example, stored 120 with only HESADI typed still
    // throws.
    if (c.auto_ind < 0 || c.auto_ind > 100)
        throw UserError(u"Indirim 0 ile 100 arasında olmalıdır"_s);
    return accounts.saveCard(c);
}

// Rows are keyed by each bank detail's id as text, for this hesno only.
std::vector<AdminRow> bankRows(CustomerAccounts& accounts, const QString& hesno)
{
    std::vector<AdminRow> rows;
    for (const BankDetail& b : accounts.bankDetails(hesno)) {
        AdminRow r;
        r.key = {QString::number(b.id)};
        r.values = {{u"banka"_s, b.banka}, {u"sube"_s, b.sube},           {u"il"_s, b.il},
                    {u"iban"_s, b.iban},   {u"hesapkodu"_s, b.hesapkodu}, {u"ack"_s, b.ack}};
        rows.push_back(r);
    }
    return rows;
}

// A nonzero id is searched only among hesno's own details, so an id that belongs to another
// account is not found and throws.
qint64 saveBank(CustomerAccounts& accounts, const QString& hesno, qint64 id,
                const TypedValues& typed)
{
    BankDetail b;
    if (id != 0) {
        for (const BankDetail& stored : accounts.bankDetails(hesno))
            if (stored.id == id)
                b = stored;
        if (b.id == 0)
            throw UserError(u"Banka bilgisi bulunamadı; başka bir terminal silmiş olabilir."_s);
    }
    // HESNO is always set from the page's account, so a detail stays with the account whose page
    // saves it, whether new or edited.
    b.HESNO = hesno;
    // Unknown columns are skipped silently; untyped columns keep their stored values.
    for (const auto& [column, value] : typed) {
        if (column == u"banka") b.banka = value;
        else if (column == u"sube") b.sube = value;
        else if (column == u"il") b.il = value;
        else if (column == u"iban") b.iban = value;
        else if (column == u"hesapkodu") b.hesapkodu = value;
        else if (column == u"ack") b.ack = value;
    }
    return accounts.saveBankDetail(b);
}

} // namespace ostrima::cardpages
