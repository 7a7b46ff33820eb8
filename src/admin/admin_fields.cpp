/*
 * Describes, per site table, which columns the definition screens may edit and of which kind, and
 * turns typed text into checked database values. Each *Fields() function builds its AdminTable
 * once as a function-local static and returns a reference, so the AdminField pointers that
 * AdminTable::field hands out stay valid. checkedValues walks the typed column/value pairs, finds
 * each field, converts it with checkedValue and rejects unknown or repeated columns. checkedValue
 * uses typedNumber, typedDate, switchValue or isPrinterOutput according to the field kind.
 * defaultRow gives a table's neutral values from the site schema.
 */
#include "admin/admin_fields.h"

#include <cmath>

#include <QDateTime>
#include <QUrl>

#include "core/errors.h"
#include "core/typed_text.h"
#include "data/schema.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

using K = FieldKind;

AdminField sw(const QString& column, const QString& caption)
{
    return {column, caption, K::Switch};
}

// Number fields default to a range of 0 up to 1e12 and whole fields to 0 up to 1e9, so a negative
// value is refused unless a call passes a lower min.
AdminField num(const QString& column, const QString& caption, double min = 0, double max = 1e12)
{
    return {column, caption, K::Number, min, max};
}

AdminField whole(const QString& column, const QString& caption, double min = 0,
                 double max = 1e9)
{
    return {column, caption, K::Whole, min, max};
}

AdminField txt(const QString& column, const QString& caption)
{
    return {column, caption, K::Text};
}

AdminField name(const QString& column, const QString& caption)
{
    return {column, caption, K::Name};
}

// Matches the trimmed, lower-cased text against fixed on and off words; empty text counts as off.
// Anything else leaves value untouched and returns false.
bool switchValue(const QString& typed, bool& value)
{
    static const QStringList on = {u"1"_s, u"evet"_s, u"e"_s, u"true"_s, u"yes"_s, u"on"_s};
    static const QStringList off = {u"0"_s, u"hayır"_s, u"hayir"_s, u"h"_s, u"false"_s,
                                    u"no"_s,  u"off"_s, u""_s};
    const QString t = typed.trimmed().toLower();
    if (on.contains(t))
        value = true;
    else if (off.contains(t))
        value = false;
    else
        return false;
    return true;
}

// Twelve significant digits keep range bounds short in messages: 1440 prints as 1440 and 1e9 as
// 1000000000, while 1e12 needs thirteen digits and prints as 1e+12.
QString shown(double v)
{
    return QString::number(v, 'g', 12);
}

} // namespace

// Case-insensitive, so a typed column matches the table's own spelling; the first match wins, and
// null means the column is not editable here.
const AdminField* AdminTable::field(const QString& column) const
{
    for (const AdminField& f : fields) {
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

// clang-format off
const AdminTable& hallFields()
{
    // Output fields hold a printer path or tcp address checked by isPrinterOutput; Colour fields
    // hold a whole colour number that is stored as text.
    static const AdminTable t{u"Q_Admin"_s, {
        name(u"hall_name"_s, u"Pos"_s),
        txt(u"hall_pwd"_s, u"Şifre"_s),
        sw(u"view_table"_s, u"Görünüm"_s),
        txt(u"caption1"_s, u"Ads.Başlık"_s),
        txt(u"caption2"_s, u"Başlık 2"_s),
        txt(u"caption3"_s, u"Sayfa Sonu"_s),
        sw(u"auto_print"_s, u"Auto Print"_s),
        sw(u"ask_del"_s, u"Sil Şifre Sor"_s),
        sw(u"ask_back"_s, u"iade Şifre Sor"_s),
        sw(u"ask_disc"_s, u"ind Şifre Sor"_s),
        sw(u"ask_ser"_s, u"Servis Şifre Sor"_s),
        sw(u"ask_mrs"_s, u"Marş"_s),
        sw(u"ask_bill_trnsfer"_s, u"Hesap Transfer Şifre Sor"_s),
        sw(u"ask_item_trnsfer"_s, u"Ürün Transfer Şifre Sor"_s),
        sw(u"ask_waiter_pwd"_s, u"Garson Kodu Sor"_s),
        sw(u"auto_cust_ind"_s, u"Auto Müşteri ind"_s),
        {u"which_port"_s, u"Port"_s, K::Output},
        whole(u"which_prnt"_s, u"Yazıcı Seç"_s, 0, 9),
        whole(u"table_count"_s, u"Masa"_s, 0, 9999),
        num(u"waiter_prim_percent"_s, u"Garson Prim %"_s, 0, 100),
        num(u"add_service_percent"_s, u"Servis Yuzde"_s, 0, 100),
        sw(u"fiyat_degisim"_s, u"Fiyat Degisim"_s),
        sw(u"fiyat_degisim_askpwd"_s, u"Fiyat Değişim Şifre Sor"_s),
        sw(u"odenmez_ikram"_s, u"Ödenmez Ikram"_s),
        sw(u"takeaway"_s, u"Paket Pos"_s),
        sw(u"DVZ"_s, u"Kur Yaz"_s),
        sw(u"kuversor"_s, u"Kuver Sor"_s),
        sw(u"cariadres"_s, u"Cari Adres Yazdır"_s),
        sw(u"otel"_s, u"Otel Ent."_s),
        sw(u"adisyonyaz"_s, u"Adisyon No Yaz"_s),
        sw(u"masaac"_s, u"Isme Masa Ac"_s),
        sw(u"odenmezcari"_s, u"Odenmez Cari Aktif"_s),
        sw(u"urunind"_s, u"Ürün Ind. Aktif"_s),
        {u"which_portad"_s, u"Resmi Yazıcı Port"_s, K::Output},
        num(u"sure"_s, u"Son Sipariş Süresi"_s, 0, 1440),
        {u"RNK"_s, u"Renk"_s, K::Colour},
        sw(u"pdahesapkapat"_s, u"Pda Hesap Kapatma"_s),
        txt(u"pdakasa"_s, u"Pda Kasa"_s),
        num(u"kuverfiyat"_s, u"Kuver Fiyatı"_s),
        sw(u"hesapkapanis"_s, u"Hesap Kapanıs Ads."_s),
        sw(u"servisac"_s, u"Servis Ac"_s),
        num(u"serviskota"_s, u"Servis Kota"_s),
        num(u"dcolumn"_s, u"dcolumn"_s, 0, 2000),
        num(u"drow"_s, u"drow"_s, 0, 2000),
        sw(u"malifis"_s, u"Mali Fis Oran Yazdır"_s),
        num(u"harfsize"_s, u"Harf Size"_s, 0, 200),
        num(u"harffontsize"_s, u"Harf Font Size"_s, 0, 200),
        sw(u"aqua"_s, u"Agua Ent."_s),
        whole(u"fiyattipi"_s, u"Fiyat Tipi"_s, 1, 4),
        num(u"azyuzde"_s, u"Az Yüzde (80,90)"_s, 0, 1000),
        num(u"dubleyuzde"_s, u"Double Yüzde (150,160,170)"_s, 0, 1000),
    }};
    return t;
}

const AdminTable& groupFields()
{
    static const AdminTable t{u"Q_Grups"_s, {
        name(u"Grup"_s, u"Grup"_s),
        txt(u"CATEGORY"_s, u"Kategori"_s),
        sw(u"xchol"_s, u"Alkol"_s),
        txt(u"fatura"_s, u"Fatura/Kasa"_s),
        txt(u"TYPE"_s, u"Tip"_s),
    }};
    return t;
}

const AdminTable& productFields()
{
    // SFIYAT is an OpenPrice field, the one price that may be -1 instead of lying in a range;
    // BGNSAT alone takes negative values, down to -1e12.
    static const AdminTable t{u"Q_ITEMS"_s, {
        name(u"ADI"_s, u"Ürün Adı"_s),
        name(u"GRUP"_s, u"Grup"_s),
        {u"SFIYAT"_s, u"Fiyat1"_s, K::OpenPrice},
        num(u"sfiyat2"_s, u"Fiyat2"_s),
        num(u"sfiyat3"_s, u"Fiyat3"_s),
        num(u"sfiyat4"_s, u"Fiyat4"_s),
        txt(u"BIRIM"_s, u"Birim"_s),
        num(u"KDV"_s, u"Kdv"_s, 0, 100),
        txt(u"ACIKLAMA"_s, u"Açıklama"_s),
        num(u"BGNSAT"_s, u"Günlük Satış Miktarı"_s, -1e12),
        whole(u"SATNO"_s, u"Hızlı Satış Nosu"_s, 0, 1e12),
        sw(u"terazi"_s, u"Terazi Entg."_s),
        sw(u"secenek"_s, u"Secenek Zorunlu"_s),
        txt(u"BARKOD"_s, u"Barkod"_s),
        sw(u"satis_dur"_s, u"Satışı Durdur"_s),
        sw(u"fixmenu"_s, u"Fix Menu / Bedelsiz"_s),
        whole(u"SIRA"_s, u"Sıra"_s, 0, 1e9),
        sw(u"ENHIT"_s, u"Gözüksün"_s),
        num(u"MALIYET"_s, u"Maliyet"_s),
        num(u"AFIYAT"_s, u"Alış Fiyatı"_s),
        txt(u"TANIMI"_s, u"Tanımı"_s),
    }};
    return t;
}

const AdminTable& paymentFields()
{
    static const AdminTable t{u"Q_odemetipi"_s, {
        name(u"odemetipi"_s, u"Ödeme Tipi"_s),
        whole(u"SIRA"_s, u"Sıra"_s, 0, 1e9),
        sw(u"FIS"_s, u"Yaz"_s),
        sw(u"POS"_s, u"POS"_s),
        sw(u"bank"_s, u"Devir"_s),
    }};
    return t;
}

const AdminTable& userFields()
{
    // pwd is a Name field, so it is stored trimmed and may not be blank; authoriseAdmin finds a
    // user by this column and reads yonetim and cari as rights.
    static const AdminTable t{u"Q_userkontrol"_s, {
        name(u"username"_s, u"Kullanıcı Adı"_s),
        name(u"pwd"_s, u"Kodu"_s),
        name(u"bolum"_s, u"Görevi"_s),
        sw(u"yonetim"_s, u"Yonetim"_s),
        sw(u"iade"_s, u"iade"_s),
        sw(u"htrans"_s, u"H.Transfer"_s),
        sw(u"uikram"_s, u"U.Ikram"_s),
        sw(u"fdegis"_s, u"F.Degis"_s),
        sw(u"ind"_s, u"Ind"_s),
        sw(u"servis"_s, u"Servis"_s),
        sw(u"hesap"_s, u"Hesap"_s),
        sw(u"cari"_s, u"Cari Kasa Yetki"_s),
        sw(u"odenmez"_s, u"Ödenmez"_s),
        sw(u"utrans"_s, u"U.Transfer"_s),
    }};
    return t;
}

const AdminTable& terminalFields()
{
    static const AdminTable t{u"q_admin_c"_s, {
        txt(u"pcadi"_s, u"Pc Adı"_s),
        txt(u"dpos"_s, u"Default Pos"_s),
        {u"abiyer"_s, u"Abiyer"_s, K::Output},
        txt(u"odemebutonu"_s, u"Ödeme Butonu"_s),
        whole(u"kolon"_s, u"Kolon"_s, 1, 40),
        sw(u"kritik"_s, u"Kritik Seviye Uyarı"_s),
        sw(u"mixedmod"_s, u"Mixed Mod"_s),
        sw(u"yonetim"_s, u"Yönetim"_s),
        sw(u"urunikr"_s, u"Ürün Ikram Gözüksün"_s),
        sw(u"iade"_s, u"Iade Gözüksün"_s),
        sw(u"ind"_s, u"ind Gözüksün"_s),
        sw(u"cari"_s, u"cari Gözüksün"_s),
        sw(u"transfer"_s, u"transfer Gözüksün"_s),
        sw(u"ismemasa"_s, u"Isme masa"_s),
        sw(u"hizlisatis"_s, u"hizlisatis Gözüksün"_s),
        sw(u"selfservis"_s, u"Selfservis Gözüksün"_s),
        sw(u"iadenot"_s, u"iade notu girsin"_s),
        txt(u"ortakdepo"_s, u"Ortak depo"_s),
        sw(u"zayi"_s, u"Zayi girsin"_s),
        whole(u"sorusure"_s, u"Uyarı Süresi"_s, 0, 3600000),
        sw(u"sifreliodeme"_s, u"Tahsilatları Şifrele"_s),
        txt(u"teraziport"_s, u"Terazi Port"_s),
        sw(u"tektiklama"_s, u"Tek Tıklama Aktif"_s),
        sw(u"servisgoster"_s, u"Servis Bedeli Göster"_s),
        txt(u"garsonkodu"_s, u"Sabit Garson Kodu"_s),
        sw(u"ibmaktar"_s, u"IBM Entegrasyon"_s),
        whole(u"grupfont"_s, u"Grup Sıra"_s, 1, 20),
        whole(u"urunfont"_s, u"Ürün Sıra"_s, 1, 20),
    }};
    return t;
}

const AdminTable& routeFields()
{
    static const AdminTable t{u"Q_Admin_Details"_s, {
        name(u"hall_name"_s, u"Salon Adı"_s),
        name(u"DEPARTMENT"_s, u"Departman"_s),
        {u"PRNT_PATH"_s, u"Printer Path"_s, K::Output},
        txt(u"BASLIK"_s, u"Başlık"_s),
    }};
    return t;
}

const AdminTable& menuFields()
{
    static const AdminTable t{u"Q_Admin_Second"_s, {
        name(u"hall_name"_s, u"Pos"_s),
        name(u"GRUP"_s, u"GRUP"_s),
        name(u"DEPARTMENT"_s, u"DEPARTMENT"_s),
        whole(u"articel_id"_s, u"Sıra"_s, 0, 1e9),
    }};
    return t;
}

const AdminTable& featureFields()
{
    static const AdminTable t{u"Q_ITEMS_DETAYX"_s, {
        name(u"DETAY"_s, u"DETAY"_s),
        num(u"FIYAT"_s, u"FIYAT"_s),
        txt(u"KODU"_s, u"Stok Kodu"_s),
        num(u"miktar"_s, u"Miktar"_s),
    }};
    return t;
}

const AdminTable& sharedFeatureFields()
{
    static const AdminTable t{u"Q_ITEMS_ORTAK"_s, {
        name(u"OZELLIK"_s, u"OZELLIK"_s),
        num(u"FIYAT"_s, u"FIYAT"_s),
        txt(u"KODU"_s, u"Stok Kodu"_s),
        num(u"miktar"_s, u"Miktar"_s),
    }};
    return t;
}

const AdminTable& recipeFields()
{
    // The lower bound of 0.000001 on Miktar makes a zero or negative quantity fail the range
    // check.
    static const AdminTable t{u"Q_ITEMS_DETAY"_s, {
        name(u"StokKodu"_s, u"Stok Kodu"_s),
        {u"Miktar"_s, u"Miktar"_s, K::Number, 0.000001, 1e12},
        num(u"Fiyati"_s, u"Fiyatı"_s),
        num(u"bmiktar"_s, u"Birim Miktar"_s),
        num(u"oran"_s, u"Oran"_s, 0, 100),
        num(u"firemik"_s, u"Fire Miktarı"_s),
    }};
    return t;
}

const AdminTable& tableFields()
{
    static const AdminTable t{u"Q_master_table"_s, {
        name(u"Masa"_s, u"Masa No"_s),
        txt(u"masaadi"_s, u"Masa Adı"_s),
        whole(u"sira"_s, u"Sıra"_s, 0, 1e9),
        {u"RNK"_s, u"Renk"_s, K::Colour},
    }};
    return t;
}
const AdminTable& expenseFields()
{
    static const AdminTable t{u"Q_masraflar"_s, {
        name(u"MASRAFYERI"_s, u"Masraf Yeri"_s),
    }};
    return t;
}

// A game is charged per step of `herbirsure` minutes after its first `sure` minutes, so
// neither may be 0 (the charge could not be worked out at the check).
const AdminTable& timedGameFields()
{
    static const AdminTable t{u"Q_oyun"_s, {
        name(u"oyun"_s, u"Oyun"_s),
        num(u"sure"_s, u"Sure"_s, 1, 1440),
        num(u"fiyat"_s, u"Fiyat"_s),
        num(u"ekfiyat"_s, u"Ekfiyat"_s),
        num(u"herbirsure"_s, u"Herbirsure"_s, 1, 1440),
    }};
    return t;
}

// Daily currency rates. The selling rate is what the check and the payment screen use, so it
// is above 0; the code is what they show.
const AdminTable& rateFields()
{
    static const AdminTable t{u"kur"_s, {
        {u"kurdate"_s, u"Tarih"_s, K::Date},
        name(u"kisa"_s, u"Döviz Adı"_s),
        num(u"tlal"_s, u"Alış Fiyatı"_s),
        num(u"tlsat"_s, u"Satış Fiyatı"_s),
    }};
    return t;
}

// The currencies rates are entered for and the cash desk exchanges: the code is what the
// rates, the check and the cash journal carry.
const AdminTable& currencyFields()
{
    static const AdminTable t{u"kurtanim"_s, {
        name(u"kisa"_s, u"Döviz Kodu"_s),
        txt(u"ad"_s, u"Döviz Adı"_s),
    }};
    return t;
}

// The layout of weighed-item barcodes: positions and lengths count digits of the code.
const AdminTable& scaleFields()
{
    static const AdminTable t{u"Q_Terazi_par"_s, {
        whole(u"Baslama"_s, u"Baslama"_s, 0, 40),
        whole(u"stokkodu"_s, u"Stokkodu"_s, 0, 40),
        whole(u"kilo"_s, u"Kg"_s, 0, 40),
        whole(u"gram"_s, u"Gram"_s, 0, 40),
        whole(u"barkodsayisi"_s, u"barkodsayisi"_s, 0, 40),
        sw(u"ikidbarcode"_s, u"2 D Barcode"_s),
    }};
    return t;
}

const AdminTable& staffFields()
{
    static const AdminTable t{u"Q_U_Arac"_s, {
        name(u"ARACNO"_s, u"Personel"_s),
    }};
    return t;
}

const AdminTable& requiredItemFields()
{
    static const AdminTable t{u"Q_Items_D_Urun"_s, {
        name(u"ADI"_s, u"Ürün Adı"_s),
        txt(u"GRUP"_s, u"Grup"_s),
        txt(u"KODU"_s, u"Kodu"_s),
    }};
    return t;
}

const AdminTable& listingFields()
{
    // Q_ITEMS again, limited to four columns; GRUP is Text here, so unlike in productFields it may
    // be left blank.
    static const AdminTable t{u"Q_ITEMS"_s, {
        name(u"ADI"_s, u"Ürün Adı"_s),
        txt(u"GRUP"_s, u"Grup"_s),
        sw(u"ENHIT"_s, u"Gözüksün"_s),
        whole(u"SIRA"_s, u"Sıra"_s, 0, 1e9),
    }};
    return t;
}
// clang-format on

QDate typedDate(const QString& text)
{
    const QString t = text.trimmed();
    // Formats are tried in order: day.month.year, then day/month/year, each with one or two digits
    // for day and month, then ISO year-month-day. The first valid parse wins, and an invalid QDate
    // means none matched.
    for (const QString& format : {u"d.M.yyyy"_s, u"d/M/yyyy"_s, u"yyyy-MM-dd"_s}) {
        const QDate d = QDate::fromString(t, format);
        if (d.isValid())
            return d;
    }
    return {};
}

std::optional<double> typedNumber(const QString& text)
{
    QString t = text.trimmed();
    // Empty text, and text with more than one separator in total, is refused, so a thousands
    // separator as in 1.234,5 never reaches the parse.
    if (t.isEmpty() || t.count(u',') + t.count(u'.') > 1)
        return std::nullopt;
    // A decimal comma is accepted by turning it into a dot: 12,5 becomes 12.5.
    t.replace(u',', u'.');
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        // Only ASCII digits, the dot and a leading minus pass, which also rules out exponents, a
        // plus sign and inner spaces.
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && !(i == 0 && c == u'-'))
            return std::nullopt;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool isPrinterOutput(const QString& output)
{
    // Empty output is accepted; text with control characters or with leading or trailing spaces is
    // not.
    if (output.isEmpty())
        return true;
    if (hasControlCharacter(output) || output.trimmed() != output)
        return false;
    const qsizetype scheme = output.indexOf(u"://"_s);
    if (scheme < 0)
        return true; // a device or file path: "/dev/usb/lp0", "printers/bar.prn", "COM1"
    if (!output.startsWith(u"tcp://"_s, Qt::CaseInsensitive))
        return false;
    const QString rest = output.mid(6);
    const qsizetype colon = rest.lastIndexOf(u':');
    if (colon <= 0)
        return false;
    const QString host = rest.left(colon);
    bool ok = false;
    const int port = rest.mid(colon + 1).toInt(&ok);
    // toInt accepts a leading plus sign, so it is refused separately; ports outside 1 to 65535
    // fail.
    if (!ok || port < 1 || port > 65535 || rest.mid(colon + 1).startsWith(u'+'))
        return false;
    // Host characters are limited to ASCII letters, digits, dots and hyphens, so bracketed IPv6
    // forms and user parts are refused.
    for (const QChar c : host) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u'-')
            return false;
    }
    return true;
}

QVariant checkedValue(const QString& table, const AdminField& f, const QString& typed)
{
    switch (f.kind) {
    case K::Text:
    case K::Name:
    case K::Output: {
        // Text, Name and Output all pass checkTypedText against the column's declared width before
        // their own rules.
        checkTypedText(typed, f.caption, declaredWidth(table, f.column));
        if (f.kind == K::Name && typed.trimmed().isEmpty())
            throw UserError(u"%1 boş bırakılamaz"_s.arg(f.caption));
        if (f.kind == K::Output && !isPrinterOutput(typed))
            throw UserError(u"%1 bir yol ya da tcp://adres:port olmalı: \"%2\""_s.arg(f.caption,
                                                                                    typed));
        // Only Name values are stored trimmed; Text and Output keep the text exactly as typed.
        return f.kind == K::Name ? typed.trimmed() : typed;
    }
    case K::Switch: {
        bool v = false;
        if (!switchValue(typed, v))
            throw UserError(u"%1 için 1 ya da 0 (evet ya da hayır) yazınız: \"%2\""_s.arg(
                f.caption, typed));
        return v;
    }
    case K::Colour: {
        // An empty colour counts as 0. The number must be whole and from 0 to 16777215, and it is
        // returned as decimal text, so 255 is stored as the string 255.
        const std::optional<double> v = typedNumber(typed.isEmpty() ? u"0"_s : typed);
        if (!v || *v < 0 || *v > 16777215 || std::floor(*v) != *v)
            throw UserError(u"%1 0 ile 16777215 arasında bir renk numarası olmalı: \"%2\""_s.arg(
                f.caption, typed));
        checkTypedText(typed, f.caption, declaredWidth(table, f.column));
        return QString::number(static_cast<qint64>(*v));
    }
    case K::Date: {
        const QDate d = typedDate(typed);
        // Years are held to 2000 through 2999, and the date is stored as a QDateTime at midnight.
        if (!d.isValid() || d.year() < 2000 || d.year() > 2999)
            throw UserError(u"%1 gün.ay.yıl olarak bir tarih olmalı: \"%2\""_s.arg(f.caption,
                                                                                   typed));
        return QDateTime(d, QTime(0, 0));
    }
    case K::Number:
    case K::Whole:
    case K::OpenPrice: {
        const std::optional<double> v = typedNumber(typed);
        if (!v)
            throw UserError(u"%1 bir sayı olmalı: \"%2\""_s.arg(f.caption, typed));
        // Whole values may have no fraction: 2.5 for table_count fails here, while 2 passes and is
        // returned as qint64.
        if (f.kind == K::Whole && std::floor(*v) != *v)
            throw UserError(u"%1 tam sayı olmalı: \"%2\""_s.arg(f.caption, typed));
        if (f.kind == K::OpenPrice) {
            // An open price may be any non-negative number or exactly -1, and it skips min and max
            // entirely: -2 is refused, -1 passes.
            if (*v < 0 && *v != -1)
                throw UserError(
                    u"%1 eksi olamaz (-1: fiyat satışta sorulur): \"%2\""_s.arg(f.caption, typed));
            return *v;
        }
        // With a lower bound of 0, a negative value gets the shorter cannot-be-negative message.
        // Otherwise the range message names both bounds, as for Kdv 150 against 0 and 100, or
        // Fiyat Tipi 0 against 1 and 4.
        if (*v < f.min && f.min == 0)
            throw UserError(u"%1 eksi olamaz: \"%2\""_s.arg(f.caption, typed));
        if (*v < f.min || *v > f.max)
            throw UserError(u"%1 %2 ile %3 arasında olmalı: \"%4\""_s.arg(
                f.caption, shown(f.min), shown(f.max), typed));
        return f.kind == K::Whole ? QVariant(static_cast<qint64>(*v)) : QVariant(*v);
    }
    }
    // Reached only for a kind outside the listed cases.
    return {};
}

Row checkedValues(const AdminTable& table, const TypedValues& typed)
{
    Row row;
    // Pairs are handled in the order given, and the row keeps that order.
    for (const auto& [column, value] : typed) {
        const AdminField* f = table.field(column);
        if (!f)
            throw UserError(u"\"%1\" burada değiştirilebilen bir alan değil"_s.arg(column));
        // The value is converted before the duplicate test, so a bad value is reported even when
        // its column repeats.
        const QVariant v = checkedValue(table.table, *f, value);
        for (auto& existing : row) {
            // Compared by the table's spelling, so grup and GRUP given together count as the same
            // column twice.
            if (existing.first == f->column)
                throw UserError(u"%1 iki kez verildi"_s.arg(f->caption));
        }
        row.emplace_back(f->column, v);
    }
    return row;
}

Row defaultRow(const QString& table)
{
    Row row;
    // The table must be one siteSchema() knows, as its result is dereferenced directly.
    for (const ColumnDef& c : siteSchema().table(table)->columns) {
        // Text kinds get an empty string, Float gets 0.0, Int and BigInt get 0 and Bit gets false;
        // date, image and identity columns are left out of the row.
        switch (c.type) {
        case ColumnType::Text:
        case ColumnType::WideText:
        case ColumnType::FixedText:
            row.emplace_back(c.name, u""_s);
            break;
        case ColumnType::Float:
            row.emplace_back(c.name, 0.0);
            break;
        case ColumnType::Int:
        case ColumnType::BigInt:
            row.emplace_back(c.name, 0);
            break;
        case ColumnType::Bit:
            row.emplace_back(c.name, false);
            break;
        case ColumnType::DateTime:
        case ColumnType::Image:
        case ColumnType::Identity:
        case ColumnType::IntIdentity:
            break;
        }
    }
    return row;
}

} // namespace ostrima
