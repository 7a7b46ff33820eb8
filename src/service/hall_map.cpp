#include "service/hall_map.h"

#include <cmath>
#include <map>

#include <QLocale>
#include <QTime>

#include "core/clock.h"
#include "core/session.h"
#include "data/db.h"
#include "data/turkish_collation.h"
#include "settings/terminal_settings.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Table codes found by the database's own key rule, so "7" and "7 " meet as they do there.
struct KeyLess {
    bool operator()(const QString& a, const QString& b) const { return compareTextKeys(a, b) < 0; }
};
template <typename T>
using TableKeyMap = std::map<QString, T, KeyLess>;

const QString kBlocked = u"BLOKE"_s;
const QString kWalkIn = u"Günlük Müsteri"_s;
const QString kCodePadding = u"     "_s; // five blanks after the code
constexpr int kNameWidth = 9;
constexpr int kRowsWithoutColumns = 8;

QString amountText(double value)
{
    double cents = std::round(value * 100.0) / 100.0;
    if (cents == 0)
        cents = 0; // no "-0,00"
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish.toString(cents, 'f', 2);
}

QString columnsProblem()
{
    return u"Bu terminalin masa haritası kolon sayısı tanımlı değil. Client Setup ekranında "
           u"\"Kolon\" alanına tam sayı giriniz (örneğin 6)."_s;
}

// Whole minutes from a time of day ("hh:nn:ss") to `now`; an order before midnight still
// counts on the next morning.
std::optional<qint64> minutesSince(const QString& timeOfDay, const QTime& now)
{
    QTime at = QTime::fromString(timeOfDay, u"HH:mm:ss"_s);
    if (!at.isValid())
        at = QTime::fromString(timeOfDay, u"H:mm:ss"_s);
    if (!at.isValid())
        at = QTime::fromString(timeOfDay, u"HH:mm"_s);
    if (!at.isValid())
        return std::nullopt;
    qint64 secs = at.secsTo(now);
    if (secs < 0)
        secs += 24 * 60 * 60;
    return secs / 60;
}

} // namespace

std::optional<QRgb> colourFromNumber(const QString& number)
{
    bool ok = false;
    const qlonglong n = number.trimmed().toLongLong(&ok);
    if (!ok || n < 0 || n > 0xFFFFFF)
        return std::nullopt;
    return qRgb(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

QString tableCodeOfCell(const QString& cellText)
{
    const QString firstLine = cellText.section(u'\r', 0, 0);
    return firstLine.left(std::max<qsizetype>(5, firstLine.size() - kCodePadding.size()));
}

HallMap buildHallMap(Db& db, const QString& hall, std::optional<int> columns,
                     const QDateTime& now)
{
    HallMap map;
    map.hall = hall;
    map.columns = columns.value_or(0);
    if (!columns)
        map.problem = columnsProblem();
    if (hall.trimmed().isEmpty()) {
        map.rows = columns ? 0 : kRowsWithoutColumns;
        return map;
    }

    // One statement: every table of the hall (kind 0, in map order), the unsent lines per
    // table (kind 1) and, when the hall has an order-time alert (`sure`), each table's last
    // order time (kind 2). It needs nothing read before it, so it goes to the server with the
    // hall's settings, in one request.
    // Counts and times are grouped byte for byte and merged here by table key: grouping by
    // the key collation costs the server several times more. Columns are read by position:
    // a hall has hundreds of rows per rebuild.
    enum { Kind, Masa, Masaadi, Rnk, Waiter, Hesadi, Subtotal, Adisyaz, Unsent, Sonsip };
    const QString exact = db.dialect().exactCollation();
    const QString mapSql =
        u"SELECT 0 AS kind, Masa, masaadi, RNK, waiter, HESADI, subtotal, adisyaz, "
        u"NULL AS unsent, NULL AS sonsip, COALESCE(sira, 0) AS ord, Q_ID AS qid "
        u"FROM Q_master_table WHERE hall_name = :posbak "
        u"UNION ALL SELECT 1, masa %1, NULL, NULL, NULL, NULL, NULL, NULL, COUNT(*), NULL, 0, 0 "
        u"FROM Q_master_delete WHERE hall_name = :posbak GROUP BY masa %1 "
        u"UNION ALL SELECT 2, masa %1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, MAX(sip_time), "
        u"0, 0 FROM Q_master_detay WHERE hall_name = :posbak AND (SELECT a.sure FROM Q_Admin a "
        u"WHERE a.hall_name = :posbak ORDER BY a.hall_id LIMIT 1) > 0 GROUP BY masa %1 "
        u"ORDER BY kind, ord, qid"_s.arg(exact);
    const Params mapKey = {{u"posbak"_s, hall}};
    const ReadAhead ahead(db, {{mapSql, mapKey}});

    const HallSettings settings = HallSettings::read(db, hall);
    map.cellWidth = settings.dcolumn;
    map.cellHeight = settings.drow;
    map.fontSize = settings.harffontsize;
    map.codeSize = settings.harfsize;

    Query rows = db.exec(mapSql, mapKey);
    int counted = 0;
    TableKeyMap<int> unsent;
    TableKeyMap<QString> times;
    while (rows.next()) {
        const QVariant masa = rows.value(Masa);
        if (masa.isNull())
            continue;
        const int kind = rows.value(Kind).toInt();
        if (kind == 1) {
            unsent[masa.toString()] += rows.value(Unsent).toInt();
            continue;
        }
        if (kind == 2) {
            QString& t = times[masa.toString()];
            t = std::max(t, rows.value(Sonsip).toString().trimmed());
            continue;
        }
        ++counted;
        const QString code = masa.toString();
        if (compareTextKeys(code, u"0"_s) == 0)
            continue;
        MapCell cell;
        cell.code = code;
        cell.masaadi = rows.value(Masaadi).toString();
        cell.waiter = rows.value(Waiter).toString();
        cell.subtotal = rows.value(Subtotal).toDouble();
        cell.occupied = !cell.waiter.isEmpty();
        cell.blocked = cell.waiter == kBlocked;

        const QString rnk = rows.value(Rnk).toString().trimmed();
        if (rnk != u"0"_s)
            cell.background = colourFromNumber(rnk);

        cell.text = code + kCodePadding;
        if (cell.occupied) {
            const QString hesadi = rows.value(Hesadi).toString().trimmed();
            const bool byAccount =
                settings.view_table && !hesadi.isEmpty() && hesadi != kWalkIn;
            cell.text += u'\r' + (byAccount ? hesadi : cell.waiter).left(kNameWidth) + u'\r' +
                         amountText(cell.subtotal);
            cell.icon = bitValue(rows.value(Adisyaz)) ? TableIcon::Printed : TableIcon::Open;
        } else {
            cell.bold = true;
            cell.nameless = cell.masaadi.isEmpty();
        }
        if (cell.blocked)
            cell.icon = TableIcon::Blocked;
        map.cells.push_back(std::move(cell));
    }

    const std::optional<QRgb> hallColour = colourFromNumber(settings.RNK);
    for (MapCell& cell : map.cells) {
        if (unsent.count(cell.code) != 0)
            cell.icon = TableIcon::Unsent;
        if (settings.sure <= 0)
            continue;
        const auto it = times.find(cell.code);
        if (it == times.end() || it->second.isEmpty())
            continue;
        const std::optional<qint64> minutes = minutesSince(it->second, now.time());
        if (minutes && double(*minutes) > settings.sure) {
            cell.late = true;
            if (hallColour)
                cell.background = hallColour;
        }
    }

    map.rows = columns ? (counted + *columns - 1) / *columns : kRowsWithoutColumns;
    if (settings.masaac) {
        ++map.rows;
        MapCell newTable;
        newTable.newTableCell = true;
        newTable.icon = TableIcon::NewTable;
        map.cells.push_back(std::move(newTable));
    }
    return map;
}

HallMap sayfa(Db& db, Session& session, const Clock& clock, std::optional<int> columns)
{
    session.tarih = clock.today();
    return buildHallMap(db, session.pos_ed, columns, clock.now());
}

} // namespace ostrima
