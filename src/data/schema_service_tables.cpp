#include "data/schema.h"

#include <utility>

namespace ostrima {

using namespace Qt::StringLiterals;

void addServiceTables(Schema& schema)
{
    // Messages to the staff, shown on the main screen one at a time, oldest first; the key
    // says which row is the oldest and lets the one shown be deleted.
    schema.addTable(u"mesaj"_s, {
        identity(u"M_ID"_s),
        text(u"kime"_s, 50),
        text(u"mesaj"_s, 500),
    });

    // Timed products (billiards, games): minutes included in the base fee, then a fee per
    // further step. The key lets the settings screen edit and delete single rows.
    schema.addTable(u"Q_oyun"_s, {
        identity(u"O_ID"_s),
        text(u"oyun"_s, 50),
        flt(u"sure"_s),
        flt(u"fiyat"_s),
        flt(u"ekfiyat"_s),
        flt(u"herbirsure"_s),
    });

    // Daily currency rates: the selling rate `tlsat` of a code `kisa` on a date. The check
    // prints its total in the currencies that have a rate today.
    schema.addTable(u"kur"_s, {
        intIdentity(u"auto_no"_s),
        datetime(u"kurdate"_s),
        text(u"ad"_s, 50),
        text(u"kisa"_s, 10),
        flt(u"tlal"_s),
        flt(u"tlsat"_s),
        text(u"ex1"_s, 20),
        text(u"ex2"_s, 20),
        text(u"ex3"_s, 20),
        text(u"ex4"_s, 20),
        text(u"ex5"_s, 50),
        text(u"ex6"_s, 50),
        flt(u"ex7"_s),
        flt(u"ex8"_s),
        flt(u"ex9"_s),
        text(u"ex10"_s, 50),
    });

    // Price rule for the first line of an empty table: 0 off, -1 free, else the unit price.
    schema.addTable(u"Q_CONSTANT"_s, {
        flt(u"CONSTANT"_s),
    }, {u"INSERT INTO Q_CONSTANT (CONSTANT) VALUES (0)"_s});

    // Layout of weighed-item barcodes; only the first row counts.
    schema.addTable(u"Q_Terazi_par"_s, {
        identity(u"T_ID"_s),
        integer(u"Baslama"_s),
        integer(u"stokkodu"_s),
        integer(u"kilo"_s),
        integer(u"gram"_s),
        flt(u"barkodsayisi"_s),
        bit(u"ikidbarcode"_s),
    });

    // Orders for the kitchen display, one row per line of a department named "SCREEN...".
    schema.addTable(u"Q_Pda_screen"_s, {
        identity(u"PS_ID"_s),
        text(u"ReceteAdi"_s, 100),
        keyText(u"hall_name"_s, 50),
        keyText(u"masa"_s, 80),
        keyText(u"department"_s, 20),
        flt(u"adet"_s),
        text(u"ozellik"_s, 200),
        text(u"PRNT_PATH"_s, 50),
        text(u"garson"_s, 50),
    });

    // Products excluded from the check discount (matched by name).
    schema.addTable(u"Q_ITEMS_IND"_s, {
        identity(u"U_ID"_s),
        text(u"ADI"_s, 100),
        flt(u"SFIYAT"_s),
    });

    // Currencies the cash desk exchanges: name and code (the code of `kur`).
    schema.addTable(u"kurtanim"_s, {
        intIdentity(u"auto_no"_s),
        text(u"ad"_s, 50),
        text(u"kisa"_s, 10),
    });

    // Currency exchanges at the cash desk: `miktar` of `kisa` taken in at rate `kur`,
    // `toplam` paid out in `kisacevir`.
    schema.addTable(u"exchanget"_s, {
        intIdentity(u"auto_no"_s),
        text(u"kisa"_s, 10),
        text(u"kisacevir"_s, 10),
        flt(u"toplam"_s),
        flt(u"kur"_s),
        flt(u"miktar"_s),
        datetime(u"istar"_s),
        text(u"emp"_s, 50),
    });

    // A hotel room's folio, shared with the hotel system: one row per occupied room.
    schema.addTable(u"folioex"_s, {
        intIdentity(u"auto_folex"_s),
        flt(u"rezno"_s),
        text(u"odano"_s, 20),
        text(u"musteriadi"_s, 80),
        datetime(u"tar"_s),
        text(u"emp"_s, 50),
        text(u"aciklama"_s, 100),
        flt(u"borc"_s),
        flt(u"alacak"_s),
        flt(u"kalan"_s),
        flt(u"topboc"_s),
        flt(u"topalacak"_s),
        text(u"grup"_s, 50),
        text(u"ex1"_s, 50),
        text(u"ex2"_s, 50),
        text(u"ex3"_s, 50),
        text(u"ex4"_s, 50),
        text(u"ex5"_s, 50),
        text(u"PC_NAME"_s, 100),
        text(u"PC_USER"_s, 100),
        text(u"PC_TARIHI"_s, 100),
    });

    // The charges and payments on a reservation's folio; every row carries the folio's
    // running totals.
    schema.addTable(u"folioextra"_s, {
        intIdentity(u"auto_no"_s),
        flt(u"rezno"_s),
        text(u"odano"_s, 20),
        text(u"musteriadi"_s, 80),
        datetime(u"tar"_s),
        text(u"emp"_s, 50),
        text(u"ack"_s, 100),
        flt(u"borc"_s),
        flt(u"alacak"_s),
        flt(u"kalan"_s),
        flt(u"topborc"_s),
        flt(u"topalacak"_s),
        text(u"ex1"_s, 50),
        text(u"ex2"_s, 50),
        text(u"ex3"_s, 50),
        text(u"ex4"_s, 50),
        text(u"ex5"_s, 50),
        text(u"detay"_s, 50),
    });
}

} // namespace ostrima
