/*
 * Fills a restaurant site's database with an invented history of closed checks over a span of
 * days. It first reads the site's halls, sellable products with their recipes, staff, accounts and
 * expense places once, then draws each day's checks from one seeded random generator. Every check
 * adds rows to five journals through batched multi-row inserts held in a Journals bundle, which is
 * flushed at the end of each day inside that day's transaction. On Fridays, accounts without a
 * credit limit settle their balance with a linked desk and account row. At the end, the credit
 * charged through KREDI closes is added to each account, and the statistics are refreshed.
 */
#include "demo/demo_history.h"

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <QVariant>

#include "core/errors.h"
#include "core/number_format.h"
#include "data/db.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Rows of one table gathered and written many to a statement. Batches have a few fixed
// sizes, so each size is prepared once and reused for the whole run.
class BulkInsert {
public:
    // The table and column names go into the SQL text as they are; only the row values are bound.
    BulkInsert(Db& db, QString table, QStringList columns)
        : m_db(db), m_table(std::move(table)), m_columns(std::move(columns))
    {
    }

    // Values are matched to columns by position, and a row shorter than the column list gets nulls
    // for the missing columns through QVariantList::value. When 128 rows are pending, they go out
    // at once as one batch.
    void add(QVariantList row)
    {
        m_rows.push_back(std::move(row));
        if (m_rows.size() >= kSizes[0])
            write(kSizes[0]);
    }

    // Everything gathered goes out, in batches of the fixed sizes.
    void flush()
    {
        // Greedy split into the fixed sizes. For example, 150 pending rows go out as one batch of
        // 128, one of 16 and six single rows. The last size of 1 means no row is ever left over.
        for (int size : kSizes)
            while (int(m_rows.size()) - m_done >= size)
                write(size);
        // The reset also covers a flush with nothing pending, when no write ran to clear the
        // state.
        m_rows.clear();
        m_done = 0;
    }

    qint64 written() const { return m_written; }

private:
    // The sizes must stay in descending order: add uses the first as its threshold, and flush
    // relies on the last being 1.
    static constexpr int kSizes[] = {128, 16, 1};

    // Each size is built once and cached. Placeholders are numbered row by row, so with 3 columns,
    // row 1 column 2 is :p5. The returned reference stays valid because std::map nodes do not move
    // when others are inserted.
    const QString& statement(int size)
    {
        auto it = m_sql.find(size);
        if (it != m_sql.end())
            return it->second;
        QString sql = u"INSERT INTO "_s + m_table + u" ("_s + m_columns.join(u", "_s)
                      + u") VALUES "_s;
        for (int r = 0; r < size; ++r) {
            sql += r ? u", ("_s : u"("_s;
            for (int c = 0; c < m_columns.size(); ++c)
                sql += (c ? u", :p"_s : u":p"_s) + QString::number(r * m_columns.size() + c);
            sql += u")"_s;
        }
        return m_sql.emplace(size, sql).first->second;
    }

    // Writes the next size rows, starting at m_done. The placeholder names are grown lazily to the
    // largest batch seen, and smaller batches reuse the first names, because the numbering is the
    // same.
    void write(int size)
    {
        const QString& sql = statement(size);
        if (m_names.size() < size_t(size * m_columns.size()))
            for (size_t i = m_names.size(); i < size_t(size * m_columns.size()); ++i)
                m_names.push_back(u"p"_s + QString::number(i));
        Params p;
        p.reserve(size * m_columns.size());
        for (int r = 0; r < size; ++r) {
            const QVariantList& row = m_rows[m_done + r];
            for (int c = 0; c < m_columns.size(); ++c)
                p.emplace_back(m_names[r * m_columns.size() + c], row.value(c));
        }
        // m_done and m_written only advance after exec returns, so a throwing exec leaves these
        // rows counted as pending.
        m_db.exec(sql, p);
        m_done += size;
        m_written += size;
        // Once every gathered row is written, the buffer starts over, so m_done indexes a fresh
        // vector.
        if (m_done == int(m_rows.size())) {
            m_rows.clear();
            m_done = 0;
        }
    }

    Db& m_db;
    QString m_table;
    QStringList m_columns;
    std::vector<QVariantList> m_rows;
    // Index of the first gathered row not yet written.
    int m_done = 0;
    // Built statements, keyed by the number of rows they insert.
    std::map<int, QString> m_sql;
    std::vector<QString> m_names;
    // Rows written by every batch so far, kept across flushes.
    qint64 m_written = 0;
};

// One recipe line. Its quantity and amount are per unit of the product and are multiplied by the
// ordered count when the stock journal is written. The waste quantity and amount are written as
// they are.
struct Ingredient {
    QString kodu, adi, grup, olcu, birim;
    double miktar = 0, tutar = 0, firemik = 0, firetut = 0;
};

// A product with a positive selling price, together with the recipe lines read for it.
struct Product {
    QString kodu, adi, grup;
    double price = 0, kdv = 0, cost = 0;
    std::vector<Ingredient> recipe;
};

struct Hall {
    QString name;
    QStringList tables;
    QHash<QString, QString> departments; // product group -> department
    std::vector<int> products;           // indexes into the products the hall sells
};

struct Account {
    QString hesno, hesadi, grup;
};

struct Tender {
    QString type;
    double amount;
};

// What the demo site offers, read once.
struct Master {
    std::vector<Hall> halls;
    std::vector<Product> products;
    QStringList waiters, cashiers, places;
    std::vector<Account> accounts;     // the customers
    std::vector<Account> creditCards;  // customers without a credit limit: KREDI goes there
};

QString text(const QVariant& v) { return v.toString(); }

// Reads the master data in a fixed order. Products come before recipes, so recipe rows can be
// attached by product code. Halls are filled only after products are known, because a hall's
// products are those whose group has a department there. Throws UserError when nothing usable
// remains.
Master readMaster(Db& db)
{
    Master m;
    {
        Query q = db.exec(u"SELECT hall_name FROM Q_Admin ORDER BY hall_id"_s);
        while (q.next())
            m.halls.push_back({q.text(u"hall_name"_s), {}, {}, {}});
    }
    // Product code to its index in m.products. With a duplicate code, the later insert replaces
    // the earlier one, so recipes go to the last product with that code.
    QHash<QString, int> productIndex;
    {
        Query q = db.exec(u"SELECT KODU, ADI, GRUP, SFIYAT, KDV, MALIYET FROM Q_ITEMS "
                          "WHERE SFIYAT > 0 ORDER BY URUN_ID"_s);
        while (q.next()) {
            productIndex.insert(q.text(u"KODU"_s), int(m.products.size()));
            m.products.push_back({q.text(u"KODU"_s), q.text(u"ADI"_s), q.text(u"GRUP"_s),
                                  q.number(u"SFIYAT"_s), q.number(u"KDV"_s),
                                  q.number(u"MALIYET"_s), {}});
        }
    }
    {
        // The LEFT JOIN keeps ingredients that have no item row of their own. Their group and unit
        // then read as null and end up as empty text.
        Query q = db.exec(u"SELECT r.ReceteKodu, r.StokKodu, r.StokAdi, r.AMBMIKTAR, r.Miktar, "
                          "r.Tutar, r.firemik, r.firetut, g.GRUP, g.BIRIMAGR FROM Q_ITEMS_DETAY r "
                          "LEFT JOIN Q_ITEMS g ON g.KODU = r.StokKodu ORDER BY r.U_ID"_s);
        while (q.next()) {
            auto it = productIndex.constFind(q.text(u"ReceteKodu"_s));
            // Recipe rows for unknown or unpriced products are skipped.
            if (it == productIndex.constEnd())
                continue;
            const QVariant birim = q.value(u"BIRIMAGR"_s);
            const double b = birim.toDouble();
            Ingredient i;
            i.kodu = q.text(u"StokKodu"_s);
            i.adi = q.text(u"StokAdi"_s);
            i.grup = q.text(u"GRUP"_s);
            i.olcu = q.value(u"AMBMIKTAR"_s).isNull()
                         ? QString()
                         : QString::number(q.number(u"AMBMIKTAR"_s), 'g', 15);
            i.birim = birim.isNull() ? QString() : QString::number(b, 'g', 15);
            i.miktar = q.number(u"Miktar"_s);
            i.tutar = q.number(u"Tutar"_s);
            i.firemik = q.number(u"firemik"_s);
            i.firetut = q.number(u"firetut"_s);
            m.products[*it].recipe.push_back(i);
        }
    }
    for (Hall& h : m.halls) {
        Query t = db.exec(u"SELECT Masa FROM Q_master_table WHERE hall_name = :h ORDER BY sira"_s,
                          {{u"h"_s, h.name}});
        while (t.next())
            h.tables << t.text(u"Masa"_s).trimmed();
        Query s = db.exec(u"SELECT GRUP, DEPARTMENT FROM Q_Admin_Second WHERE hall_name = :h"_s,
                          {{u"h"_s, h.name}});
        while (s.next())
            h.departments.insert(s.text(u"GRUP"_s), s.text(u"DEPARTMENT"_s));
        // The indexes stored here point into m.products, so later removing halls does not disturb
        // them.
        for (int i = 0; i < int(m.products.size()); ++i)
            if (h.departments.contains(m.products[i].grup))
                h.products.push_back(i);
    }
    // The generator picks a table and a product from every hall it chooses, so halls lacking
    // either are dropped here.
    m.halls.erase(std::remove_if(m.halls.begin(), m.halls.end(),
                                 [](const Hall& h) {
                                     return h.tables.isEmpty() || h.products.empty();
                                 }),
                  m.halls.end());
    {
        Query q = db.exec(u"SELECT username, bolum FROM Q_userkontrol ORDER BY username"_s);
        while (q.next()) {
            const QString b = q.text(u"bolum"_s);
            // Users in any other section are neither cashiers nor waiters and are ignored.
            if (b == u"Kasiyer"_s)
                m.cashiers << q.text(u"username"_s);
            else if (b == u"Garson"_s)
                m.waiters << q.text(u"username"_s);
        }
    }
    {
        Query q = db.exec(u"SELECT HESNO, HESADI, Grup, ustlimit FROM Q_Customer "
                          "WHERE Grup <> 'Kasa' ORDER BY CARIHESAP_ID"_s);
        while (q.next()) {
            const Account a{q.text(u"HESNO"_s), q.text(u"HESADI"_s), q.text(u"Grup"_s)};
            m.accounts.push_back(a);
            // A null limit or the value -1 both count as no limit. Such accounts appear in both
            // lists.
            if (q.value(u"ustlimit"_s).isNull() || q.number(u"ustlimit"_s) == -1)
                m.creditCards.push_back(a);
        }
    }
    {
        Query q = db.exec(u"SELECT MASRAFYERI FROM Q_masraflar ORDER BY M_ID"_s);
        while (q.next())
            m.places << q.text(u"MASRAFYERI"_s);
    }
    // Accounts and expense places may be empty; the generator falls back without them.
    if (m.halls.empty() || m.cashiers.isEmpty() || m.waiters.isEmpty())
        throw UserError(u"the site has no halls with tables and products, cashiers or waiters: "
                        "load the demo restaurant first"_s);
    return m;
}

// The journals a close writes, and the cash desk's.
struct Journals {
    // Each column list must match, position by position, the rows makeHistory adds to that
    // journal. A row value out of order lands in the wrong column without any error.
    explicit Journals(Db& db)
        : adisyon(db, u"Q_adisyon"_s,
                  {u"adisyon"_s, u"islem"_s, u"tarih"_s, u"saat"_s, u"kasiyer"_s, u"garson"_s,
                   u"cari"_s, u"tutar"_s, u"hall_name"_s, u"masa"_s, u"pax"_s, u"kuver"_s,
                   u"ind"_s, u"servis"_s})
        , kasa(db, u"Q_kasa_detay"_s,
               {u"CARIHESAP_ID"_s, u"HESADI"_s, u"Saat"_s, u"Tarih"_s, u"Detay"_s,
                u"Q_odemetipi"_s, u"Borc"_s, u"Alacak"_s, u"AHESAP"_s, u"AADI"_s, u"AGRUP"_s,
                u"ADEGIS"_s, u"subeonay"_s})
        , customer(db, u"Q_Customer_details"_s,
                   {u"CARIHESAP_ID"_s, u"Pax"_s, u"Saat"_s, u"Tarih"_s, u"HESNO"_s, u"HESADI"_s,
                    u"Grup"_s, u"ads"_s, u"Detay"_s, u"Q_odemetipi"_s, u"Borc"_s, u"Alacak"_s,
                    u"Garson"_s, u"Salon"_s, u"indirim"_s})
        , bugs(db, u"Q_bugs"_s,
               {u"GUN"_s, u"ZAMAN"_s, u"garson"_s, u"sebep"_s, u"URUN_ADI"_s, u"ADET"_s,
                u"hall_name"_s, u"masa"_s, u"username"_s, u"total"_s, u"adisyon"_s,
                u"item_trans"_s, u"bill_trans"_s, u"deta"_s, u"indirim"_s, u"servis"_s})
        , items(db, u"Q_Items_mov"_s,
                {u"HESADI"_s, u"HESNO"_s, u"hesgrup"_s, u"Saat"_s, u"adsno"_s, u"tarih"_s,
                 u"Islem"_s, u"StokKodu"_s, u"StokAdi"_s, u"Grup"_s, u"department"_s, u"Olcu"_s,
                 u"Birim"_s, u"BIRIMMIK"_s, u"Adet"_s, u"Cikan"_s, u"Giren"_s, u"Fiyat"_s,
                 u"Tutar"_s, u"Kdv"_s, u"urun"_s, u"hall_name"_s, u"Maliyet"_s, u"Vade"_s,
                 u"ack"_s, u"subeonay"_s})
    {
    }
    // Called at the end of each day, before that day's transaction commits.
    void flush()
    {
        adisyon.flush();
        kasa.flush();
        customer.flush();
        bugs.flush();
        items.flush();
    }
    // Counts only rows that went through the batches, not the Friday settlements written directly.
    qint64 written() const
    {
        return adisyon.written() + kasa.written() + customer.written() + bugs.written()
               + items.written();
    }
    BulkInsert adisyon, kasa, customer, bugs, items;
};

// Minutes after 10:00 at which checks close: a lunch and a longer dinner peak, the night
// running on past midnight to 02:30.
int closingMinute(std::mt19937& rng)
{
    // Weights 30, 55 and 15 pick lunch, dinner or late night with probabilities 0.30, 0.55 and
    // 0.15.
    std::discrete_distribution<int> part({30, 55, 15});
    switch (part(rng)) {
    // Lunch is clamped to 11:00..15:30 and dinner to 16:00..00:30. int() truncates toward zero
    // before clamping.
    case 0: return std::clamp(int(std::normal_distribution<>(200, 45)(rng)), 60, 330);  // 13:20
    case 1: return std::clamp(int(std::normal_distribution<>(630, 80)(rng)), 360, 870); // 20:30
    default: return std::uniform_int_distribution<>(780, 990)(rng); // 23:00 .. 02:30
    }
}

// The null value used for every column left empty.
const QVariant kNull;

} // namespace

// Checks are numbered after the highest existing one. Each day is written in its own transaction
// and reported through progress with the running check count.
HistoryResult makeHistory(Db& db, const HistoryOptions& o,
                          const std::function<void(const QDate&, qint64)>& progress)
{
    if (o.days < 1)
        throw UserError(u"--history needs a number of days of at least 1"_s);
    const Master m = readMaster(db);
    // With a last day of the 10th and 7 days, the first day is the 4th, and both ends are
    // included.
    const QDate first = o.lastDay.addDays(-(o.days - 1));
    if (db.scalar(u"SELECT COUNT(*) FROM Q_adisyon WHERE tarih >= :d"_s,
                  {{u"d"_s, first}}).toLongLong() > 0)
        throw UserError(u"the site already has closed checks from %1 on; the history is made "
                        "only on a site without them"_s.arg(first.toString(Qt::ISODate)));

    // Every random choice draws from this one generator, so the seed fixes the sequence of draws.
    std::mt19937 rng(o.seed);
    // Returns 0..n-1; n must be at least 1, which the emptiness checks on the lists ensure.
    auto pick = [&](int n) { return std::uniform_int_distribution<>(0, n - 1)(rng); };
    auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(rng) < p; };
    const QString kSale = u"Satış"_s, kWalkIn = u"Günlük Müsteri"_s, kKasa = u"Kasa"_s;
    const QStringList cardTypes = {u"KREDİ KARTI"_s, u"BANKA KARTI"_s, u"YEMEK KARTI A"_s,
                                   u"YEMEK KARTI B"_s};

    HistoryResult result;
    // A site with no checks starts numbering at 1.
    qint64 adsno = db.scalar(u"SELECT COALESCE(MAX(adisyon), 0) FROM Q_adisyon"_s).toLongLong();
    // Summed across days and written to Q_Customer only once all days are done.
    QHash<QString, double> usedCredit; // HESNO -> raised by KREDI closes
    Journals j(db);

    for (QDate day = first; day <= o.lastDay; day = day.addDays(1)) {
        Transaction tx(db);
        // Sorting the minutes gives checks numbers that rise with their closing time.
        std::vector<int> minutes(o.checksPerDay);
        for (int& mn : minutes)
            mn = closingMinute(rng);
        std::sort(minutes.begin(), minutes.end());
        QHash<QString, double> creditToday; // what each account charged today

        for (int minute : minutes) {
            // A random second within the minute is added. Minutes from 840 on pass midnight, so
            // minute 900 closes at 01:00 on the next calendar date, which becomes tarih.
            const QDateTime at = QDateTime(day, QTime(10, 0)).addSecs(minute * 60 + pick(60));
            const QDate tarih = at.date();
            const QString saat = at.time().toString(u"HH:mm:ss"_s);
            const Hall& hall = m.halls[pick(int(m.halls.size()))];
            const QString masa = hall.tables[pick(int(hall.tables.size()))];
            const QString waiter = m.waiters[pick(int(m.waiters.size()))];
            const QString cashier = m.cashiers[pick(int(m.cashiers.size()))];
            const double ad = double(++adsno);
            // 1 to 6 guests.
            const double pax = 1 + pick(6);

            // The lines.
            struct Line {
                const Product* p;
                double adet, total;
                QString department;
            };
            std::vector<Line> lines;
            // 1 to 6 lines per check; the same product may appear on several lines.
            const int count = 1 + pick(6);
            double total = 0;
            for (int i = 0; i < count; ++i) {
                const Product& p = m.products[hall.products[pick(int(hall.products.size()))]];
                // 80% of lines order one unit, the rest 2 or 3.
                const double adet = chance(0.8) ? 1 : 2 + pick(2);
                // The product came from the hall's own list, so its group always has a department
                // there.
                lines.push_back({&p, adet, p.price * adet, hall.departments.value(p.grup)});
                total += p.price * adet;
            }
            // A discount on some checks.
            const double indpercent = chance(0.06) ? 10 : 0;
            const double indtotal = total * indpercent / 100;
            const double due = total - indtotal;

            // Who pays, and how.
            std::vector<Tender> tenders;
            const Account* account = nullptr;
            // Roughly 50% cash, 35% one card type (weighted 70/15/10/5), 6% split, 4% foreign
            // currency and 3% KREDI to a no-limit account; the rest is an account holder paying
            // cash. Without no-limit accounts, the KREDI share falls through to the account
            // branch, and without any accounts, to cash.
            const double r = std::uniform_real_distribution<>(0, 1)(rng);
            if (r < 0.50) {
                tenders.push_back({u"NAKIT"_s, due});
            } else if (r < 0.85) {
                tenders.push_back({cardTypes[std::discrete_distribution<int>({70, 15, 10, 5})(rng)],
                                   due});
            } else if (r < 0.91) { // split: part cash, the rest by card
                // Cash takes the whole half and the card the rest: 225 due gives 112 cash and 113
                // by card.
                const double cash = std::floor(due / 2);
                tenders.push_back({u"NAKIT"_s, cash});
                tenders.push_back({u"KREDİ KARTI"_s, due - cash});
            } else if (r < 0.95) {
                tenders.push_back({chance(0.6) ? u"EURO"_s : u"DOLAR"_s, due});
            } else if (r < 0.98 && !m.creditCards.empty()) {
                account = &m.creditCards[pick(int(m.creditCards.size()))];
                tenders.push_back({u"KREDI"_s, due});
            } else if (!m.accounts.empty()) { // an account holder paying on the spot
                account = &m.accounts[pick(int(m.accounts.size()))];
                tenders.push_back({u"NAKIT"_s, due});
            } else {
                tenders.push_back({u"NAKIT"_s, due});
            }

            // For a split, this is the card. Its row alone carries pax, cover and discount,
            // because the two tender types differ.
            const QString main = tenders.back().type;
            // Without an account, the check is booked to the hall's name.
            const QString cari = account ? account->hesadi : hall.name;
            for (const Tender& t : tenders) {
                const bool isMain = t.type == main;
                // Account movements: the account's own row and the hall's, or the hall's alone.
                auto customerRow = [&](const QString& hesno, const QString& hesadi,
                                       const QString& grup, double alacak) {
                    j.customer.add({kNull, pax, saat, tarih, hesno, hesadi, grup, ad, t.type,
                                    t.type, t.amount, alacak, waiter, hall.name, indtotal});
                };
                // A walk-in writes only the hall's desk row, coded with the first 19 characters of
                // the hall name.
                if (!account) {
                    customerRow(hall.name.left(19), hall.name, kKasa, 0);
                } else {
                    const bool credit = t.type == u"KREDI"_s;
                    customerRow(account->hesno, account->hesadi, account->grup,
                                credit ? 0 : t.amount);
                    customerRow(hall.name.left(19), hall.name, kKasa, t.amount);
                    if (credit)
                        creditToday[account->hesno] += t.amount;
                }
                // One row per tender. The service column is always left null.
                j.adisyon.add({ad, t.type, tarih, saat, cashier, waiter, cari, t.amount, hall.name,
                               masa, isMain ? QVariant(pax) : kNull,
                               isMain ? QVariant(0.0) : kNull,
                               isMain && indtotal > 0 ? QVariant(indtotal) : kNull, kNull});
                // The total here is the whole check before discount and repeats on each tender's
                // row.
                j.bugs.add({tarih, saat, cashier, u"HESAP ODEME"_s,
                            QString(u"P.O.S.: "_s + hall.name + u" MasaNo:"_s + masa), kNull,
                            hall.name, masa, cashier, total, ad, QString(), QString(),
                            QString(u"Toplam: "_s + t.type + u"  "_s + numfmt::asStored(t.amount)),
                            kNull, kNull});
                // The tender amount is taken in as Alacak, and the check number goes into ADEGIS.
                j.kasa.add({kNull, cashier, saat, tarih,
                            QString(QString::number(qint64(ad)) + u".Adisyon"_s), t.type, kNull,
                            t.amount, kNull, hall.name, kNull, ad, false});
            }

            // The stock journal: each product, its recipe's ingredients and their waste.
            const QString hesno = account ? account->hesno : hall.name;
            // Walk-in checks use the shared walk-in name with the hall as the account code.
            const QString hesadi = account ? account->hesadi : kWalkIn;
            const QString hesgrup = account ? account->grup : kKasa;
            for (const Line& l : lines) {
                // The line's share after the discount, e.g. 100 at 10% gives 90. The discount
                // percentage is also stored negated in the Vade column.
                const double tutar = indpercent != 0 ? l.total - l.total / 100 * indpercent
                                                     : l.total;
                // Adet and Cikan both carry the ordered count, and Maliyet is the product cost
                // times that count. The waiter goes into ack.
                j.items.add({hesadi, hesno, hesgrup, saat, ad, tarih, kSale, l.p->kodu, l.p->adi,
                             l.p->grup, l.department, u"0"_s, u"0"_s, 0.0, l.adet, l.adet, 0.0,
                             l.p->price, tutar, l.p->kdv, true, hall.name, l.p->cost * l.adet,
                             -indpercent, waiter, false});
                for (const Ingredient& i : l.p->recipe) {
                    // Quantity and amount are scaled by the ordered count, while Maliyet keeps the
                    // unit amount.
                    j.items.add({hesadi, hesno, hesgrup, saat, ad, tarih, kSale, i.kodu, i.adi,
                                 i.grup, l.department, i.olcu, i.birim, i.miktar, l.adet,
                                 i.miktar * l.adet, 0.0, i.tutar, i.tutar * l.adet, 0.0, false,
                                 hall.name, i.tutar, -indpercent, kNull, false});
                    // Waste is written once per line with the recipe's own quantity, not scaled by
                    // the ordered count.
                    if (i.firemik > 0)
                        j.items.add({hesadi, hesno, hesgrup, saat, ad, tarih, u"Zayi"_s, i.kodu,
                                     i.adi, i.grup, l.department, i.olcu, i.birim, i.firemik,
                                     i.firemik, i.firemik, 0.0, i.firetut, i.firetut, 0.0, false,
                                     hall.name, i.firetut, -indpercent, kNull, kNull});
                }
            }
            ++result.checks;
        }

        // The desk's own movements of the day: expenses, and account holders settling what
        // they charged (a collection with its account row, linked by the cash row's key).
        for (const QString& cashier : m.cashiers) {
            // Without expense places, no cashier books expenses.
            if (m.places.isEmpty())
                break;
            // 1 to 3 cash expenses per cashier, of 20 to 419, at a time from 11:00 to 20:59 with
            // two-digit minutes such as "14:05:00".
            for (int e = 0, n = 1 + pick(3); e < n; ++e)
                j.kasa.add({qint64(1), cashier, u"%1:%2:00"_s.arg(11 + pick(10)).arg(pick(60), 2, 10, QChar(u'0')),
                            day, u"POS ODEME"_s, u"NAKIT"_s,
                            double(20 + pick(400)), 0.0, kNull, m.places[pick(int(m.places.size()))],
                            kNull, kNull, kNull});
        }
        // The Friday balance query reads Q_Customer_details, so the day's pending KREDI rows must
        // be in the table first.
        j.flush();
        for (auto it = creditToday.constBegin(); it != creditToday.constEnd(); ++it)
            usedCredit[it.key()] += it.value();
        // On Fridays the account holders pay what they owe.
        if (day.dayOfWeek() == 5) {
            for (const Account& a : m.creditCards) {
                // The balance covers all the account's rows, including any that existed before
                // this run.
                const double owed = db.scalar(u"SELECT COALESCE(SUM(Borc), 0) - "
                                              "COALESCE(SUM(Alacak), 0) FROM Q_Customer_details "
                                              "WHERE HESNO = :n"_s,
                                              {{u"n"_s, a.hesno}})
                                        .toDouble();
                if (owed <= 0)
                    continue;
                const QString desk = m.cashiers[pick(int(m.cashiers.size()))];
                // The new desk row's KAYIT_NO becomes CARIHESAP_ID of the account row below,
                // linking the two.
                const qint64 k = db.insert(
                    u"INSERT INTO Q_kasa_detay (HESADI, Saat, Tarih, Detay, Q_odemetipi, Borc, "
                    "Alacak, AHESAP, AADI, AGRUP) VALUES (:k, :s, :t, :d, :o, 0, :a, :h, :n, :g)"_s,
                    {{u"k"_s, desk},
                     {u"s"_s, u"12:00:00"_s},
                     {u"t"_s, day},
                     {u"d"_s, u"Haftalık ödeme"_s},
                     {u"o"_s, u"KREDİ KARTI"_s},
                     {u"a"_s, owed},
                     {u"h"_s, a.hesno},
                     {u"n"_s, a.hesadi},
                     {u"g"_s, a.grup}},
                    u"KAYIT_NO"_s);
                // Alacak equal to the balance brings the account's Borc minus Alacak back to zero.
                db.exec(u"INSERT INTO Q_Customer_details (CARIHESAP_ID, HESNO, HESADI, Grup, "
                        "Saat, Tarih, Detay, Q_odemetipi, Borc, Alacak) VALUES (:c, :h, :n, :g, "
                        ":s, :t, :d, :o, 0, :a)"_s,
                        {{u"c"_s, k},
                         {u"h"_s, a.hesno},
                         {u"n"_s, a.hesadi},
                         {u"g"_s, a.grup},
                         {u"s"_s, u"12:00:00"_s},
                         {u"t"_s, day},
                         {u"d"_s, QString(desk + u"  Kasa Tahsilat"_s)},
                         {u"o"_s, u"KREDİ KARTI"_s},
                         {u"a"_s, owed}});
                // These two rows bypass the journals, so they are counted here.
                result.rows += 2;
            }
        }
        // Each day commits alone, and progress is called only after the commit, with the
        // cumulative check count.
        tx.commit();
        if (progress)
            progress(day, result.checks);
    }
    // The credit the accounts used, as the closes raise it.
    {
        // Adds to any credit already used, in one transaction for all accounts.
        Transaction tx(db);
        for (auto it = usedCredit.constBegin(); it != usedCredit.constEnd(); ++it)
            db.exec(u"UPDATE Q_Customer SET usedkredi = COALESCE(usedkredi, 0) + :k "
                    "WHERE HESNO = :n"_s,
                    {{u"k"_s, it.value()}, {u"n"_s, it.key()}});
        tx.commit();
    }
    // The planner's statistics of the filled journals, so the reports' first runs take the
    // date indexes.
    db.execScript(u"ANALYZE"_s);
    // The batched journal rows are added to the Friday rows counted along the way.
    result.rows += j.written();
    return result;
}

} // namespace ostrima
