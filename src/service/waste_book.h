#pragma once

#include <QString>

namespace ostrima {

struct Terminal;

// Books `quantity` of menu product `code` as waste ("Zayi"), in the caller's transaction:
// one row of the waste book `Q_Items_zayi` (priced at `SFIYAT`, costed at `MALIYET`, the
// department the current hall routes the product's group to) and, for each ingredient of
// its recipe (`Q_ITEMS_DETAY`, by `StokAdi`), one "Zayi" movement of the stock journal
// `Q_Items_mov` of recipe quantity x `quantity`. False, writing nothing, when `code` is no
// product of the menu (a feature line's stock code, say).
bool bookWaste(const Terminal& t, const QString& code, double quantity, const QString& waiter);

} // namespace ostrima
