/*
 * Holds the order screen's state behind OrderEntry's Impl through one visit to a table. show()
 * must run first: it loads the terminal's settings, the hall's groups, the table header and the
 * lines waiting to be sent, and sets the caption and waiters. chooseGroup fills the product tiles,
 * chooseProduct or addAtOnce set the product and its price through lookUpPrice, and Impl::add
 * writes the line. gonder, kaydet and beklet end the visit, each through leave(). Three of the
 * four read-ahead statements are the very constants later executed.
 */
#include "service/order_entry.h"

#include "auth/keypad.h"
#include "core/terminal.h"
#include "core/typed_text.h"
#include "data/counters.h"
#include "data/db.h"
#include "data/schema.h"
#include "service/order_entry_impl.h"
#include "service/order_send.h"
#include "service/order_send_queries.h"
#include "settings/main_visibility.h"
#include "settlement/recalc.h"

namespace ostrima {

using namespace Qt::StringLiterals;

QString portionText(Portion p)
{
    switch (p) {
    case Portion::D:
        return u"D"_s;
    case Portion::OneAndHalf:
        return u"1.5"_s;
    case Portion::A:
        return u"A"_s;
    case Portion::T:
        break;
    }
    // Portion::T and any value outside the listed cases both give "T".
    return u"T"_s;
}

OrderEntry::Impl::Impl(OrderEntry& o, const Terminal& t)
    : owner(o), db(t.db), session(t.session), ui(t.ui), clock(t.clock), lines(t),
      editor(t, features)
{
}

namespace {

const QString kRecentLines = u"SELECT QT_ID, ReceteAdi, ozellik, adet, iade FROM Q_master_delete "
                             u"WHERE hall_name = :posadi AND masa = :ms ORDER BY QT_ID"_s;
const QString kGroups = u"SELECT GRUP, articel_id FROM Q_Admin_Second WHERE hall_name = :hal "
                        u"ORDER BY articel_id"_s;
const QString kTableHeader = u"SELECT masaadi, waiter, waipwd, gelissaat FROM Q_master_table "
                             u"WHERE hall_name = :posadi AND Masa = :ms"_s;

// The values of the screen's reads: the session's table, and its hall.
Params tableKey(const Session& session)
{
    return {{u"posadi"_s, session.pos_ed}, {u"ms"_s, session.masano}};
}

Params hallKey(const Session& session) { return {{u"hal"_s, session.pos_ed}}; }

std::vector<std::pair<QString, Params>> screenReads(const Session& session)
{
    // The four reads of show() in one list for ReadAhead; the last three use the same statements
    // and parameters that show() and readRecent run.
    return {TerminalSettings::readStatement(session.lblpcadi),
            {kGroups, hallKey(session)},
            {kTableHeader, tableKey(session)},
            {kRecentLines, tableKey(session)}};
}

} // namespace

std::unique_ptr<ReadAhead> orderScreenReadAhead(Db& db, const Session& session)
{
    // Lets a caller send the screen's reads before show() builds its own batch.
    return std::make_unique<ReadAhead>(db, screenReads(session));
}

// The table's lines waiting to be sent, read as the operation that changes them commits.
ReadWithCommit OrderEntry::Impl::recentWithCommit()
{
    return ReadWithCommit(db, kRecentLines, tableKey(session));
}

void OrderEntry::Impl::readRecent()
{
    // Rebuilt from scratch each time, so it mirrors Q_master_delete for this hall and table; any
    // nonzero iade marks a return.
    recent.clear();
    Query q = db.exec(kRecentLines, tableKey(session));
    while (q.next()) {
        QueueRow r;
        r.QT_ID = q.value(u"QT_ID"_s).toLongLong();
        r.ReceteAdi = q.text(u"ReceteAdi"_s);
        r.ozellik = q.text(u"ozellik"_s);
        r.adet = q.number(u"adet"_s);
        r.iade = q.whole(u"iade"_s) != 0;
        recent << r;
    }
}

void OrderEntry::Impl::setProduct(const QString& name)
{
    product = name;
    // An empty name or "0" skips the lookup, leaving price, priceValue and the touched row as they
    // were.
    if (!product.isEmpty() && product != u"0"_s)
        lookUpPrice();
}

namespace {

// The price column the hall's `fiyattipi` selects (1 `SFIYAT`, 2 `sfiyat2`, ...); 0 for any
// other level.
double priceOfLevel(const Query& q)
{
    // fiyattipi 3 selects sfiyat3; 0 or 5 gives 0. The cast truncates, so 2.7 counts as level 2.
    static const QString columns[] = {u"SFIYAT"_s, u"sfiyat2"_s, u"sfiyat3"_s, u"sfiyat4"_s};
    const int type = static_cast<int>(q.number(u"fiyattipi"_s));
    return type >= 1 && type <= 4 ? q.number(columns[type - 1]) : 0;
}

// The hall's level comes from its first Q_Admin row by hall_id, inside the product read so one
// request answers both.
const QString kHallPriceLevel = u"(SELECT a.fiyattipi FROM Q_Admin a WHERE a.hall_name = :hal "
                                u"ORDER BY a.hall_id LIMIT 1) AS fiyattipi"_s;

} // namespace

void OrderEntry::Impl::lookUpPrice()
{
    // A failed read fails the touch in words; a price of 0 in its place would let a line
    // through free of charge or be refused as "without a price".
    touched.reset();
    // With touched cleared first, a product not found leaves no earlier row for add to reuse, and
    // its priceValue of 0 makes add refuse it in words.
    Query q = db.exec(
        u"SELECT i.SFIYAT, i.KODU, i.sfiyat2, i.sfiyat3, i.sfiyat4, i.MALIYET, i.secenek, "
        u"i.BGNSAT, i.fixmenu, "_s + kHallPriceLevel +
        u" FROM Q_ITEMS i WHERE i.URUN = :urun AND i.GRUP = :grup AND i.ADI = :adi ORDER BY i.URUN_ID"_s,
        {{u"hal"_s, session.pos_ed}, {u"urun"_s, true}, {u"grup"_s, group},
         {u"adi"_s, product}});
    if (!q.next()) {
        price = u"0"_s;
        priceValue = 0;
        return;
    }
    touched = touchedFrom(q, group, product);
    priceValue = priceOfLevel(q);
    // A price of 0 shows as "0.00"; others print with up to 15 significant digits, so 12.5 gives
    // "12.5".
    price = priceValue == 0 ? u"0.00"_s : QString::number(priceValue, 'g', 15);
}

OrderEntry::Impl::TouchedProduct OrderEntry::Impl::touchedFrom(const Query& q,
                                                               const QString& group,
                                                               const QString& product)
{
    // Fields go in TouchedProduct's order; BGNSAT becomes the counter add compares with the
    // quantity on a kritik terminal.
    return TouchedProduct{group,
                          product,
                          q.text(u"KODU"_s),
                          q.number(u"MALIYET"_s),
                          q.number(u"BGNSAT"_s),
                          q.flag(u"secenek"_s),
                          q.flag(u"fixmenu"_s)};
}

void OrderEntry::Impl::resetAfterAdd()
{
    // With result "0", add ignores features.text, so the next line starts with no feature text.
    features.result = u"0"_s;
    features.text.clear();
    features.total = 0;
    features.ikram = false;
    featureRows.clear();
    // An empty key makes add treat the next product's rows as unknown until chooseProduct reads
    // them again.
    featureRowsKey = {};
    product.clear();
    productCode.clear();
    touched.reset();
    // The header no longer names a product that was added.
    caption = visitCaption;
    price = u"0"_s;
    priceValue = 0;
    quantity = u"0"_s;
    portion = Portion::T;
}

OrderEntry::OrderEntry(const Terminal& t)
    : d(std::make_unique<Impl>(*this, t))
{
    // Replaceable through readScale; chooseProduct uses "0" when it is null.
    readScale = &readSerialScale;
}

OrderEntry::~OrderEntry() = default;

void OrderEntry::show()
{
    Impl& s = *d;
    s.tookBack = false;
    // The screen's reads go to the server in one request (unless the caller sent them ahead).
    const ReadAhead ahead(s.db, screenReads(s.session));
    s.terminal = TerminalSettings::read(s.db, s.session.lblpcadi);
    // These checks run before groups, products and the header change, but s.terminal is already
    // replaced when one of them throws.
    if (!s.terminal.found)
        throw UserError(missingSettingsRowText(s.session.lblpcadi));
    const auto groupCols = TerminalSettings::wholeCount(s.terminal.grupfont);
    if (!groupCols)
        throw UserError(u"Bu terminalin \"Grup Sıra\" ayarı tam sayı değil; ürün grupları "
                        u"dizilemiyor. Client Setup ekranında düzeltiniz."_s);
    const auto productCols = TerminalSettings::wholeCount(s.terminal.urunfont);
    if (!productCols)
        throw UserError(u"Bu terminalin \"Ürün Sıra\" ayarı tam sayı değil; ürünler "
                        u"dizilemiyor. Client Setup ekranında düzeltiniz."_s);
    s.groupColumns = *groupCols;
    s.productColumns = *productCols;

    s.groups.clear();
    Query g = s.db.exec(kGroups, hallKey(s.session));
    while (g.next())
        s.groups << GroupTile{g.text(u"GRUP"_s), g.whole(u"articel_id"_s)};
    s.products.clear();

    s.resetAfterAdd();
    s.group.clear();
    QString masaadi, waiter, waipwd, gelis;
    Query h = s.db.exec(kTableHeader, tableKey(s.session));
    if (h.next()) {
        masaadi = h.text(u"masaadi"_s);
        waiter = h.text(u"waiter"_s);
        waipwd = h.text(u"waipwd"_s);
        gelis = h.text(u"gelissaat"_s).trimmed();
    }
    s.readRecent();
    s.featuresInFront = false;
    s.visitCaption = u"Ürün Ekle Masa No:.."_s + s.session.masano + u" Masa Adı:.."_s +
                     masaadi + u"  Garson:.."_s + s.session.waiter;
    s.caption = s.visitCaption;
    // An empty waiter or second waiter on the table falls back to the session's waiter.
    s.checkWaiter = waiter.isEmpty() ? s.session.waiter : waiter;
    s.secondWaiter = waipwd.isEmpty() ? s.session.waiter : waipwd;
    // Empty, "0" and "00:00:00" all mean no arrival, and the clock's current time is used instead.
    const bool arrived = !gelis.isEmpty() && gelis != u"0"_s && gelis != u"00:00:00"_s;
    s.arrival = arrived ? gelis : s.clock.timeText();
    s.session.tarih = s.clock.today();
}

QString OrderEntry::caption() const { return d->caption; }
int OrderEntry::groupColumns() const { return d->groupColumns; }
int OrderEntry::productColumns() const { return d->productColumns; }
bool OrderEntry::oneClick() const { return d->terminal.tektiklama; }
bool OrderEntry::scale() const { return !d->terminal.teraziport.isEmpty(); }
const QList<GroupTile>& OrderEntry::groups() const { return d->groups; }
const QList<ProductTile>& OrderEntry::products() const { return d->products; }
QList<FeatureRow>& OrderEntry::features() { return d->featureRows; }
bool OrderEntry::featuresInFront() const { return d->featuresInFront; }
const QList<QueueRow>& OrderEntry::recent() const { return d->recent; }
QString OrderEntry::quantity() const { return d->quantity; }
void OrderEntry::key(const QString& key) { d->quantity = keypadPress(d->quantity, key, 5); }
void OrderEntry::clearQuantity() { d->quantity = u"0"_s; }
Portion OrderEntry::portion() const { return d->portion; }
void OrderEntry::setPortion(Portion p) { d->portion = p; }
QString OrderEntry::product() const { return d->product; }
QString OrderEntry::group() const { return d->group; }
QString OrderEntry::price() const { return d->price; }
FeaturesState& OrderEntry::featuresState() { return d->features; }
FeaturesEditor& OrderEntry::featuresEditor() { return d->editor; }

void OrderEntry::chooseGroup(const QString& group)
{
    Impl& s = *d;
    s.product.clear();
    s.group = group;
    s.products.clear();
    // Scale flags survive only when the terminal has a scale port; products with satis_dur true
    // are left out.
    const bool withScale = scale();
    Query q = s.db.exec(u"SELECT KODU, ADI, MALIYET, GRUP, SFIYAT, SIRA, terazi, sfiyat2, "
                        u"sfiyat3, sfiyat4, "_s + kHallPriceLevel +
                            u" FROM Q_ITEMS WHERE GRUP = :g AND "
                            u"(satis_dur = :f OR satis_dur IS NULL) ORDER BY SIRA, ADI"_s,
                        {{u"g"_s, group}, {u"f"_s, false}, {u"hal"_s, s.session.pos_ed}});
    while (q.next()) {
        ProductTile t;
        t.KODU = q.text(u"KODU"_s);
        t.ADI = q.text(u"ADI"_s);
        t.GRUP = q.text(u"GRUP"_s);
        t.SFIYAT = q.number(u"SFIYAT"_s);
        t.MALIYET = q.number(u"MALIYET"_s);
        t.sfiyat2 = q.number(u"sfiyat2"_s);
        t.sfiyat3 = q.number(u"sfiyat3"_s);
        t.sfiyat4 = q.number(u"sfiyat4"_s);
        t.SIRA = q.whole(u"SIRA"_s);
        t.terazi = withScale && q.flag(u"terazi"_s);
        t.price = priceOfLevel(q);
        s.products << t;
    }
}

namespace {

// The product's own features by name, then the group's shared ones as entered, in one read
// (the empty sort text of the shared rows keeps the column's collation).
const QString kFeatureRows =
    u"SELECT 0 AS src, DETAY AS feature, FIYAT, KODU, DETAY AS sort_text, "
    u"0 AS sort_id FROM Q_ITEMS_DETAYX WHERE receno = :r "
    u"UNION ALL SELECT 1 AS src, OZELLIK AS feature, FIYAT, '' AS KODU, "
    u"SUBSTR(OZELLIK, 1, 0) AS sort_text, O_ID AS sort_id FROM Q_ITEMS_ORTAK "
    u"WHERE ADI = :g ORDER BY src, sort_text, sort_id"_s;

Params featureKeys(const QString& code, const QString& group)
{
    return {{u"r"_s, code}, {u"g"_s, group}};
}

QList<FeatureRow> featureRowsOf(Db& db, const QString& code, const QString& group)
{
    QList<FeatureRow> rows;
    Query q = db.exec(kFeatureRows, featureKeys(code, group));
    while (q.next()) {
        FeatureRow r;
        r.detay = q.text(u"feature"_s);
        r.fiyat = q.number(u"FIYAT"_s);
        // hasPrice tells a NULL FIYAT from an explicit 0; only the product's own rows carry a
        // KODU.
        r.hasPrice = !q.value(u"FIYAT"_s).isNull();
        r.shared = q.whole(u"src"_s) != 0;
        if (!r.shared)
            r.kodu = q.text(u"KODU"_s);
        rows << r;
    }
    return rows;
}

} // namespace

void OrderEntry::chooseProduct(const ProductTile& tile)
{
    Impl& s = *d;
    s.caption = tile.ADI;
    if (!tile.GRUP.isEmpty())
        s.group = tile.GRUP;
    // The features go to the server with the price read: one request for the touch.
    const ReadAhead features(s.db, {{kFeatureRows, featureKeys(tile.KODU, s.group)}});
    s.setProduct(tile.ADI);
    s.productCode = tile.KODU;
    s.featureRows = featureRowsOf(s.db, tile.KODU, s.group);
    // Records which group and code the rows belong to, so add hands them to the features dialog
    // only for that same product.
    s.featureRowsKey = {s.group, tile.KODU};
    s.featuresInFront = !s.featureRows.isEmpty();
    if (tile.terazi && scale()) {
        // Characters 3 to 7 of the scale's reply become the quantity, so "xx0.750..." gives
        // "0.750"; without a reader the quantity is "0", which add turns into 1.
        s.quantity = readScale ? readScale(s.terminal.teraziport).mid(2, 5) : u"0"_s;
        s.add(false);
    } else if (oneClick()) {
        s.add(false);
    }
}

bool OrderEntry::addAtOnce(const ProductTile& tile)
{
    Impl& s = *d;
    if (!tile.GRUP.isEmpty())
        s.group = tile.GRUP;
    s.setProduct(tile.ADI);
    s.productCode = tile.KODU;
    s.quantity = u"1"_s;
    return s.add(false);
}

std::optional<bool> OrderEntry::doubleTap(const ProductTile& tile)
{
    // On a one-click terminal chooseProduct already adds, so nullopt means no separate result;
    // otherwise the double tap adds at once with quantity 1, without reading the feature rows.
    if (!oneClick())
        return addAtOnce(tile);
    chooseProduct(tile);
    return std::nullopt;
}

void OrderEntry::tapFeature(int row, bool onQuantity)
{
    if (row < 0 || row >= d->featureRows.size())
        return;
    FeatureRow& f = d->featureRows[row];
    if (onQuantity) {
        const int n = f.adet.toInt();
        // Cycles 1 to 9 and back: an empty or "0" adet gives 1, "3" gives 4, "9" gives 1; a
        // quantity tap also ticks the row.
        f.adet = QString::number(n >= 1 && n < 9 ? n + 1 : 1);
        f.sec = true;
    } else {
        f.sec = !f.sec;
    }
}

bool OrderEntry::add() { return d->add(false); }

bool OrderEntry::extra()
{
    Impl& s = *d;
    if (!s.productChosen())
        return false;
    // The dialog opens with the count the line will get, at least 1.
    if (s.quantity == u"0"_s)
        s.quantity = u"1"_s;
    s.editor.show(s.group, s.productCode, s.product, s.quantity, s.price);
    if (openFeatures)
        openFeatures(s.editor);
    return s.add(false);
}

bool OrderEntry::mars()
{
    Impl& s = *d;
    if (!s.productChosen())
        return false;
    if (s.quantity == u"0"_s)
        s.quantity = u"1"_s;
    // The text already starts with the held mark, so add keeps it without adding it twice;
    // add(true) also sets line.held.
    s.features.text = u"RESERVE"_s;
    s.features.result = u"RESERVE"_s;
    return s.add(true);
}

SendResult OrderEntry::gonder(OrderSender& sender)
{
    d->features.result = u"0"_s;
    // The sender recalculates the totals itself.
    const ReadWithCommit recent = d->recentWithCommit();
    SendResult result = sender.send();
    d->readRecent();
    d->leave();
    return result;
}

void OrderEntry::kaydet()
{
    Impl& s = *d;
    const QString& hall = s.session.pos_ed;
    const QString& table = s.session.masano;
    Transaction tx(s.db);
    // Under the send lock, as a send: a row another terminal is printing right now is
    // printed there first (and is gone here), never dropped from under it.
    counters::serialiseTable(s.db, counters::WriterLock::TableSend, hall, table);
    // Queue drop, sent mark and servis_auto commit together with the lock; the local list is
    // cleared only after the commit.
    sendq::dropQueue(s.db, hall, table);
    sendq::markSent(s.db, hall, table);
    servis_auto(s.db, hall, table);
    tx.commit();
    s.features.result = u"0"_s;
    s.recent.clear();
    s.leave();
}

void OrderEntry::beklet()
{
    // Unlike kaydet, the queue stays; only servis_auto runs, outside any transaction here.
    servis_auto(d->db, d->session.pos_ed, d->session.masano);
    d->leave();
}

void OrderEntry::Impl::leave()
{
    // Releases the table only when this visit set tookBack; clearing the flag makes a second
    // leave() do nothing.
    if (tookBack)
        lines.releaseEmptiedTable();
    tookBack = false;
}

bool OrderEntry::masaNotu()
{
    Impl& s = *d;
    bool ok = false;
    const QString text = s.ui.inputText(u"DIKKAT"_s, u"Masaya Not Ekleme"_s, &ok).trimmed();
    // A cancelled prompt writes nothing and returns false.
    if (!ok)
        return false;
    // The trimmed note is checked against the declared width of HESADI before the write.
    checkTypedText(text, u"Masa Notu"_s, declaredWidth(u"Q_master_table"_s, u"HESADI"_s), true);
    Transaction tx(s.db);
    s.db.exec(u"UPDATE Q_master_table SET HESADI = :n WHERE hall_name = :posadi AND Masa = :ms"_s,
              {{u"n"_s, text},
               {u"posadi"_s, s.session.pos_ed},
               {u"ms"_s, s.session.masano}});
    tx.commit();
    return true;
}

} // namespace ostrima
