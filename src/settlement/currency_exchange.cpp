/*
 * Records a foreign-currency exchange. currencies() and rate() fill the screen's currency list and
 * today's rate, and total() turns the typed rate and amount into the local sum. exchange() checks
 * the texts, then, in one transaction, confirms the code against kurtanim and writes the exchange
 * row and two cash journal rows. total() is static and reads the same texts that exchange() is
 * given, so the sum shown on screen and the sum recorded are worked out the same way.
 */
#include "settlement/currency_exchange.h"

#include <cmath>

#include "core/clock.h"
#include "core/errors.h"
#include "core/number_format.h"
#include "core/session.h"
#include "data/db.h"
#include "data/row_writer.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// A text counts only when numfmt::parse reads it and the value is finite, above 0 and at most 1e9.
// Every other case gives none, so callers treat unreadable and out-of-range input alike.
std::optional<double> readPositive(const QString& text)
{
    double v = 0;
    if (!numfmt::parse(text.trimmed(), &v) || !std::isfinite(v) || v <= 0 || v > 1e9)
        return std::nullopt;
    return v;
}

} // namespace

CurrencyExchange::CurrencyExchange(const Terminal& terminal) : m_t(terminal) {}

QStringList CurrencyExchange::currencies()
{
    QStringList codes;
    Query q = m_t.db.exec(u"SELECT kisa FROM kurtanim ORDER BY auto_no"_s);
    // Rows come in auto_no order. Codes that are blank after trimming are skipped, so the list
    // offers no empty choice.
    while (q.next())
        if (!q.text(u"kisa"_s).trimmed().isEmpty())
            codes << q.text(u"kisa"_s).trimmed();
    return codes;
}

std::optional<double> CurrencyExchange::rate(const QString& code)
{
    const QDate today = m_t.clock.today();
    // Today means kurdate from today's start of day up to, but not including, tomorrow's. When
    // there are several rows, the one with the highest auto_no is used. A NULL tlsat on that row
    // gives none and does not fall back to another row.
    Query q = m_t.db.exec(u"SELECT tlsat FROM kur WHERE kisa = :k AND kurdate >= :d AND "
                          "kurdate < :e ORDER BY auto_no DESC"_s,
                          {{u"k"_s, code}, {u"d"_s, today.startOfDay()},
                           {u"e"_s, today.addDays(1).startOfDay()}});
    if (!q.next() || q.value(u"tlsat"_s).isNull())
        return std::nullopt;
    return q.number(u"tlsat"_s);
}

double CurrencyExchange::total(const QString& rateText, const QString& amountText)
{
    const std::optional<double> r = readPositive(rateText), a = readPositive(amountText);
    if (!r || !a)
        return 0;
    // The result is rounded to two decimals. For example, rate 32.5 × amount 10.333 = 335.8225,
    // ×100 = 33582.25, rounded to 33582, /100 = 335.82. Either text unreadable gives 0.
    return std::round(*r * *a * 100) / 100;
}

double CurrencyExchange::exchange(const QString& code, const QString& rateText,
                                  const QString& amountText)
{
    // The emptiness checks come before any parsing, each with its own message, so an empty field
    // is told apart from an unreadable one.
    if (code.trimmed().isEmpty())
        throw UserError(u"Döviz Tipi Boş Olamaz"_s);
    if (rateText.trimmed().isEmpty())
        throw UserError(u"Döviz Miktarı Boş Olamaz"_s);
    if (amountText.trimmed().isEmpty())
        throw UserError(u"Miktar Boş Olamaz"_s);
    const std::optional<double> rate = readPositive(rateText);
    if (!rate)
        throw UserError(u"Günlük Kur hatalı: \"%1\". Sıfırdan büyük bir kur giriniz."_s.arg(
            rateText.trimmed()));
    const std::optional<double> amount = readPositive(amountText);
    if (!amount)
        throw UserError(u"Miktar hatalı: \"%1\". Sıfırdan büyük bir miktar giriniz."_s.arg(
            amountText.trimmed()));
    // The sum is worked out again through total(), so the recorded sum matches the one the screen
    // shows. With both reads good, it is 0 only when rounding drops it, e.g. rate 0.001 × amount 1
    // = 0.1 cent, which rounds to 0 and is refused.
    const double local = total(rateText, amountText);
    if (local <= 0)
        throw UserError(u"Toplam Boş Olamaz"_s);

    const Session& s = m_t.session;
    // The code lookup runs inside the transaction. Every throw from here on leaves before
    // tx.commit(), so a refusal writes nothing.
    Transaction tx(m_t.db);
    const QVariant known = m_t.db.scalar(u"SELECT kisa FROM kurtanim WHERE kisa = :k"_s,
                                         {{u"k"_s, code.trimmed()}});
    if (known.isNull())
        throw UserError(u"Tanımlı olmayan döviz tipi: \"%1\""_s.arg(code.trimmed()));
    // The rows carry the stored code, trimmed, not the text as typed.
    const QString kisa = known.toString().trimmed();
    insertRow(m_t.db, u"exchanget"_s,
              {{u"kisa"_s, kisa},
               {u"kisacevir"_s, u"TL"_s},
               {u"toplam"_s, local},
               {u"kur"_s, *rate},
               {u"miktar"_s, *amount},
               {u"istar"_s, m_t.clock.today()},
               {u"emp"_s, s.cash_ed}});
    // Writes one cash journal row on the cashier's own account: HESADI, AHESAP and AADI are all
    // s.cash_ed, and Detay names the currency.
    auto cash = [&](const QString& odeme, double borc, double alacak) {
        insertRow(m_t.db, u"Q_kasa_detay"_s,
                  {{u"HESADI"_s, s.cash_ed},
                   {u"Saat"_s, m_t.clock.timeText()},
                   {u"Tarih"_s, m_t.clock.today()},
                   {u"Detay"_s, QString(kisa + u"  Döviz Bozdurma"_s)},
                   {u"Q_odemetipi"_s, odeme},
                   {u"Borc"_s, borc},
                   {u"Alacak"_s, alacak},
                   {u"AHESAP"_s, s.cash_ed},
                   {u"AADI"_s, s.cash_ed}});
    };
    // The currency comes in as a credit of the foreign amount, with its code as the payment type.
    // The local sum goes out as a debit under NAKIT: 100 units at 32.5 give Alacak 100 under the
    // code and Borc 3250 under NAKIT.
    cash(kisa, 0.0, *amount);
    cash(u"NAKIT"_s, local, 0.0);
    tx.commit();
    return local;
}

} // namespace ostrima
