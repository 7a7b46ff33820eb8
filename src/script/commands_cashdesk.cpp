// The cash desk: collections and payments of customer accounts entered, edited and deleted
// on "Kasa Işlemleri Listesi" (behind its prompt, answered by `prompt`), expenses on
// "Harcama Giriş", and the desks' balances.
#include "cashdesk/cash_desk.h"
#include "core/number_format.h"
#include "script/command_table.h"
#include "script/script_context.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// The fields of a command, separated by ";" (names hold blanks and dots).
QStringList fields(const ScriptArgs& a, int least, int most)
{
    QStringList f = a.rest.split(u';');
    for (QString& s : f)
        s = unquoted(s.trimmed());
    if (f.size() < least || f.size() > most)
        throw ScriptUsageError(u"%1: %2 to %3 fields separated by \";\" expected"_s
                                   .arg(a.command)
                                   .arg(least)
                                   .arg(most));
    return f;
}

void authorise(CashDesk& desk)
{
    if (!desk.authorise())
        throw ScriptError(u"Kasa Işlemleri: prompt cancelled"_s);
}

CashMovement::Kind kindOf(const QString& word)
{
    if (word.compare(u"tahsilat"_s, Qt::CaseInsensitive) == 0)
        return CashMovement::Kind::Tahsilat;
    if (word.compare(u"tediye"_s, Qt::CaseInsensitive) == 0)
        return CashMovement::Kind::Tediye;
    return CashMovement::Kind::None; // refused by the operation as on the screen
}

// DESK; ACCOUNT; TYPE; AMOUNT[; TEXT] from `f` starting at `at`.
CashMovement movementFrom(const QStringList& f, int at, CashMovement::Kind kind)
{
    CashMovement m;
    m.kind = kind;
    m.kasa = f.value(at);
    m.hesadi = f.value(at + 1);
    m.odemetipi = f.value(at + 2);
    m.tutar = f.value(at + 3);
    m.detay = f.value(at + 4);
    return m;
}

void saved(ScriptContext& c, const QString& what, qint64 kayitNo)
{
    c.out << what << ": KAYIT_NO " << kayitNo << "\n";
}

// `tahsilat DESK; ACCOUNT; TYPE; AMOUNT[; TEXT]` and `tediye ...`: "Ekle (Tah.Ted.)", the
// fields, the radio button and "Kaydet".
void newMovement(ScriptContext& c, const ScriptArgs& a)
{
    const QStringList f = fields(a, 4, 5);
    CashDesk desk(c.terminal);
    authorise(desk);
    saved(c, a.command, desk.save(movementFrom(f, 0, kindOf(a.command))));
}

qint64 recordNumber(const QString& text)
{
    bool ok = false;
    const qint64 k = text.trimmed().toLongLong(&ok);
    if (!ok || k <= 0)
        throw ScriptUsageError(u"not a KAYIT_NO: \"%1\""_s.arg(text));
    return k;
}

// `kasaduzelt NO; tahsilat|tediye; DESK; ACCOUNT; TYPE; AMOUNT[; TEXT]`: a double touch on
// the movement in its list, the fields changed, "Kaydet".
void kasaduzelt(ScriptContext& c, const ScriptArgs& a)
{
    const QStringList f = fields(a, 6, 7);
    CashDesk desk(c.terminal);
    authorise(desk);
    const qint64 k = recordNumber(f[0]);
    const std::optional<CashMovement> old = desk.movement(k);
    if (!old)
        throw UserError(u"Kasa hareketi bulunamadı; başka bir terminalde silinmiş olabilir."_s);
    CashMovement m = movementFrom(f, 2, kindOf(f[1]));
    m.kayitNo = k;
    m.tarih = old->tarih;
    m.saat = old->saat;
    saved(c, u"edited"_s, desk.save(m));
}

// `kasasil NO`: a double touch on the movement, "Sil" and its question (`answer`).
void kasasil(ScriptContext& c, const ScriptArgs& a)
{
    CashDesk desk(c.terminal);
    authorise(desk);
    if (desk.remove(recordNumber(a.arg)))
        c.out << "deleted: KAYIT_NO " << a.arg.trimmed() << "\n";
    else
        c.out << "not deleted\n";
}

// `masraf PLACE; AMOUNT[; TEXT]`: "Masraf Girisi", a tile, the amount and text, "Kaydet".
void masraf(ScriptContext& c, const ScriptArgs& a)
{
    const QStringList f = fields(a, 2, 3);
    saved(c, u"expense"_s, CashDesk(c.terminal).addExpense(f[0], f[1], f.value(2)));
}

// `kasadurum`: "Kasalar Genel Durum", one line per desk and payment type.
void kasadurum(ScriptContext& c, const ScriptArgs&)
{
    CashDesk desk(c.terminal);
    authorise(desk);
    const DataSet d = desk.genelDurum();
    for (const QVariantList& r : d.rows)
        c.out << "desk " << r[0].toString() << " | " << r[1].toString() << " | Borc "
              << numfmt::plain2(r[2].toDouble()) << " | Alacak " << numfmt::plain2(r[3].toDouble())
              << " | Bakiye " << numfmt::plain2(r[4].toDouble()) << "\n";
}

} // namespace

ScriptCommands cashDeskCommands()
{
    using S = ScriptScreen;
    const QString movement = u"DESK; ACCOUNT; TYPE; AMOUNT[; TEXT]"_s;
    return {
        {u"tahsilat"_s, S::Main, movement, newMovement, u"btnKasaIslemleri"_s},
        {u"tediye"_s, S::Main, movement, newMovement, u"btnKasaIslemleri"_s},
        {u"kasaduzelt"_s, S::Main, u"NO; tahsilat|tediye; DESK; ACCOUNT; TYPE; AMOUNT[; TEXT]"_s,
         kasaduzelt, u"btnKasaIslemleri"_s},
        {u"kasasil"_s, S::Main, u"NO"_s, kasasil, u"btnKasaIslemleri"_s},
        {u"kasadurum"_s, S::Main, QString(), kasadurum, u"btnKasaIslemleri"_s},
        {u"masraf"_s, S::Main, u"PLACE; AMOUNT[; TEXT]"_s, masraf, u"btnMasraf"_s},
    };
}

} // namespace ostrima
