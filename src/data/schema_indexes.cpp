/*
 * Declares the site database's indexes as IndexDef entries appended to the schema's index list,
 * each carrying its table, its ordered columns and a name built from both.
 */
#include "data/schema.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Adds the index named IX_<table>_<columns joined by _>.
void addIndex(Schema& schema, const QString& table, const QStringList& columns)
{
    // The columns keep the given order and spelling in both the name and the definition:
    // Q_master_table with hall_name and Masa gives IX_Q_master_table_hall_name_Masa.
    schema.indexes.push_back(
        IndexDef{u"IX_"_s + table + u'_' + columns.join(u'_'), table, columns});
}

} // namespace

void addIndexes(Schema& schema)
{
    // Open tables are read by hall and table code on every service action.
    addIndex(schema, u"Q_master_table"_s, {u"hall_name"_s, u"Masa"_s});
    addIndex(schema, u"Q_master_detay"_s, {u"hall_name"_s, u"masa"_s});
    // A check line and its feature lines share one sil number, so this index reaches them by that
    // number alone, regardless of hall and table.
    addIndex(schema, u"Q_master_detay"_s, {u"sil"_s});
    addIndex(schema, u"Q_master_delete"_s, {u"hall_name"_s, u"masa"_s});
    addIndex(schema, u"Q_master_delete"_s, {u"sil"_s});
    addIndex(schema, u"Q_sanal"_s, {u"hall_name"_s, u"Masa"_s});
    addIndex(schema, u"Q_mars"_s, {u"hall_name"_s, u"Masa"_s});
    addIndex(schema, u"Q_disc_mdy"_s, {u"hall_name"_s, u"masa"_s});
    addIndex(schema, u"Q_master_detay_MA"_s, {u"hall_name"_s, u"masa"_s});
    addIndex(schema, u"Q_Pda_screen"_s, {u"hall_name"_s, u"masa"_s});
    addIndex(schema, u"Q_ITEMS_IND"_s, {u"ADI"_s});

    // Journals: the report filters (date, check number, account, desk).
    addIndex(schema, u"Q_adisyon"_s, {u"adisyon"_s});
    addIndex(schema, u"Q_adisyon"_s, {u"tarih"_s});
    addIndex(schema, u"kur"_s, {u"kurdate"_s});
    addIndex(schema, u"folioex"_s, {u"odano"_s});
    addIndex(schema, u"folioextra"_s, {u"rezno"_s});
    addIndex(schema, u"Q_kasa_detay"_s, {u"Tarih"_s});
    addIndex(schema, u"Q_kasa_detay"_s, {u"ADEGIS"_s});
    addIndex(schema, u"Q_kasa_detay"_s, {u"HESADI"_s});
    addIndex(schema, u"Q_Customer_details"_s, {u"HESNO"_s});
    addIndex(schema, u"Q_Customer_details"_s, {u"ads"_s});
    // A movement's CARIHESAP_ID points to the cash-journal row made together with it, so this
    // index links the two journals.
    addIndex(schema, u"Q_Customer_details"_s, {u"CARIHESAP_ID"_s});
    addIndex(schema, u"Q_Customer_details"_s, {u"Tarih"_s});
    addIndex(schema, u"Q_Items_mov"_s, {u"tarih"_s});
    addIndex(schema, u"Q_Items_mov"_s, {u"adsno"_s});
    addIndex(schema, u"Q_Items_zayi"_s, {u"tarih"_s});
    addIndex(schema, u"Q_bugs"_s, {u"GUN"_s});

    // Menu, settings and users, looked up by their codes.
    addIndex(schema, u"Q_ITEMS"_s, {u"KODU"_s});
    addIndex(schema, u"Q_ITEMS"_s, {u"GRUP"_s});
    addIndex(schema, u"Q_ITEMS"_s, {u"SATNO"_s});
    addIndex(schema, u"Q_ITEMS_DETAY"_s, {u"ReceteKodu"_s});
    addIndex(schema, u"Q_ITEMS_DETAYX"_s, {u"receno"_s});
    addIndex(schema, u"Q_Admin"_s, {u"hall_name"_s});
    // One composite index per key pair, matching the one row per hall and group that
    // Q_Admin_Second holds.
    addIndex(schema, u"Q_Admin_Second"_s, {u"hall_name"_s, u"GRUP"_s});
    addIndex(schema, u"Q_Admin_Details"_s, {u"hall_name"_s, u"DEPARTMENT"_s});
    addIndex(schema, u"q_admin_c"_s, {u"clnum"_s});
    // Q_userkontrol rows are looked up by pwd, the personal code column, rather than by username.
    addIndex(schema, u"Q_userkontrol"_s, {u"pwd"_s});
    addIndex(schema, u"Q_Customer"_s, {u"HESNO"_s});
    addIndex(schema, u"Q_Customer"_s, {u"HESADI"_s});
    addIndex(schema, u"Q_Customer_banka"_s, {u"HESNO"_s});
}

} // namespace ostrima
