#pragma once

#include <vector>

#include <QString>

#include "admin/admin_fields.h"
#include "admin/admin_lists.h"

namespace ostrima {

class CustomerAccounts;

// The pages of "Cari Kartlar" as lists with a form: the fields each page edits (the first
// ones are the list's columns), the rows it lists and how what was typed is stored. A row's
// key is the card's CARIHESAP_ID (a bank row's ID). Numbers are read as typed ("1.500,50",
// "1500.5"); a text that is no number is refused naming its field.
namespace cardpages {

std::vector<AdminField> cardFields(); // "Cari Kartlar"
std::vector<AdminField> posFields();  // "Pos Sistemi"
std::vector<AdminField> bankFields(); // "Banka Bilgileri"
constexpr int kListedCardFields = 4;
constexpr int kListedPosFields = 4;
constexpr int kListedBankFields = 3;

std::vector<AdminRow> cardRows(CustomerAccounts& accounts);
// `id` 0 for a new card; `typed` the fields typed (for a card, only the changed ones).
qint64 saveCard(CustomerAccounts& accounts, qint64 id, const TypedValues& typed);
std::vector<AdminRow> bankRows(CustomerAccounts& accounts, const QString& hesno);
qint64 saveBank(CustomerAccounts& accounts, const QString& hesno, qint64 id,
                const TypedValues& typed);

} // namespace cardpages
} // namespace ostrima
