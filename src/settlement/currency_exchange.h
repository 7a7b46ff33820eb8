#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "core/terminal.h"

namespace ostrima {

// "Döviz Bozdurma", the payment screen's second page: foreign currency taken in at the day's
// selling rate and paid out in local cash. The bill is not affected.
class CurrencyExchange {
public:
    explicit CurrencyExchange(const Terminal& terminal);

    // The currency codes of `kurtanim`.
    QStringList currencies();
    // Today's selling rate of `code` (`tlsat` of `kur`), none when no rate is stored.
    std::optional<double> rate(const QString& code);
    // The local amount the fields come to ("Tutar"): rate × amount, 0 when either cannot be
    // read.
    static double total(const QString& rateText, const QString& amountText);

    // "Kaydet": the exchange row and the two cash journal rows (the currency taken in, the
    // cash paid out), in one transaction. A missing, unreadable, zero or negative rate or
    // amount, or a currency that is not defined, is refused with its message and writes
    // nothing. Returns the local amount paid out.
    double exchange(const QString& code, const QString& rateText, const QString& amountText);

private:
    Terminal m_t;
};

} // namespace ostrima
