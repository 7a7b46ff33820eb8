// The code box of the order screen: quick-sale numbers, weighed-item barcodes and the scale.
#include <utility>

#include <QSerialPort>

#include "core/number_format.h"
#include "service/order_entry_impl.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// The layout of weighed-item barcodes (first row of `Q_Terazi_par`).
struct ScaleCodeRule {
    int start = 0, product = 0, kilo = 0, gram = 0;
    double length = 0;
    bool several = false;
};

ScaleCodeRule readRule(Db& db)
{
    ScaleCodeRule r;
    Query q = db.exec(u"SELECT Baslama, stokkodu, kilo, gram, barkodsayisi, ikidbarcode "
                      u"FROM Q_Terazi_par ORDER BY T_ID LIMIT 1"_s);
    if (q.next()) {
        r.start = q.whole(u"Baslama"_s);
        r.product = q.whole(u"stokkodu"_s);
        r.kilo = q.whole(u"kilo"_s);
        r.gram = q.whole(u"gram"_s);
        r.length = q.number(u"barkodsayisi"_s);
        r.several = q.flag(u"ikidbarcode"_s);
    }
    return r;
}

struct ScaleCode {
    QString productNumber, quantity;
};

// Positions count from 1, as the settings screen shows them. A scale code has exactly the
// rule's length (when it sets one) and at least its parts; anything else is none.
ScaleCode splitScaleCode(const QString& code, const ScaleCodeRule& r)
{
    const int from = std::max(r.start, 1) - 1;
    ScaleCode c;
    if ((r.length > 0 && code.size() != qsizetype(r.length)) ||
        code.size() < from + r.product + r.kilo + r.gram || r.product <= 0)
        return c;
    c.productNumber = code.mid(from, r.product);
    c.quantity = code.mid(from + r.product, r.kilo) + u'.' +
                 code.mid(from + r.product + r.kilo, r.gram);
    return c;
}

struct FastSale {
    bool found = false;
    QString KODU, ADI, GRUP, CATEGORY, DEPARTMENT;
    double SFIYAT = 0, MALIYET = 0;
};

FastSale fastSale(Db& db, const QString& number)
{
    FastSale f;
    double satno = 0;
    if (!numfmt::parse(number, &satno) || satno == 0)
        return f;
    Query q = db.exec(u"SELECT KODU, ADI, GRUP, CATEGORY, DEPARTMENT, SFIYAT, MALIYET FROM "
                      u"Q_FAST_SALE WHERE SATNO = :sattim"_s,
                      {{u"sattim"_s, satno}});
    if (!q.next())
        return f;
    f.found = true;
    f.KODU = q.text(u"KODU"_s);
    f.ADI = q.text(u"ADI"_s);
    f.GRUP = q.text(u"GRUP"_s);
    f.CATEGORY = q.text(u"CATEGORY"_s);
    f.DEPARTMENT = q.text(u"DEPARTMENT"_s);
    f.SFIYAT = q.number(u"SFIYAT"_s);
    f.MALIYET = q.number(u"MALIYET"_s);
    return f;
}

// A line from a quick-sale row: its category and department come with the row.
CheckLineOrder codeLine(const FastSale& r, double quantity, const QString& checkWaiter,
                        const QString& secondWaiter, const QString& lineWaiter)
{
    CheckLineOrder o = CheckLineOrder::codeEntry();
    o.code = r.KODU;
    o.name = r.ADI;
    o.group = r.GRUP;
    o.quantity = quantity;
    o.unitPrice = r.SFIYAT;
    o.unitCost = r.MALIYET;
    o.category = r.CATEGORY;
    o.department = r.DEPARTMENT;
    o.waiter = lineWaiter;
    o.checkWaiter = checkWaiter;
    o.secondWaiter = secondWaiter;
    return o;
}

} // namespace

CodeKeyResult OrderEntry::codeKey(const QString& boxBefore, bool enter)
{
    Impl& s = *d;
    CodeKeyResult out;
    out.box = boxBefore;
    s.quantity = u"1"_s;
    const ScaleCodeRule rule = readRule(s.db);
    const bool tail = std::exchange(s.codeTail, false);
    // A scan longer than a code: its tail is not a code of its own.
    const qsizetype codeSize = rule.length > 0 ? qsizetype(rule.length) : 13;
    if (tail && enter && !boxBefore.isEmpty() && boxBefore.size() < codeSize) {
        s.quantity = u"0"_s;
        out.box.clear();
        out.swallowKey = true;
        return out;
    }
    s.codeTail = tail && !enter;

    if (rule.several && boxBefore.size() > 12) {
        // Several codes in one scan are 13 characters each.
        ScaleCodeRule each = rule;
        each.length = 13;
        QString rest = boxBefore;
        while (rest.size() >= 13) {
            const ScaleCode c = splitScaleCode(rest.left(13), each);
            const FastSale r = fastSale(s.db, c.productNumber);
            if (r.found) {
                s.quantity = c.quantity;
                s.group = r.GRUP;
                s.setProduct(r.ADI);
                s.productCode = r.KODU;
                out.added = s.add(false) || out.added;
            }
            rest = rest.mid(13);
        }
        out.box = rest;
        if (rest.size() < 12) {
            out.box.clear();
            s.quantity = u"0"_s;
        }
        s.codeTail = !enter;
        return out;
    }

    // Without a code length only Enter takes the code, rather than every single key.
    const bool complete = enter || (rule.length > 0 && boxBefore.size() >= rule.length);
    if (boxBefore.isEmpty() || !complete)
        return out;
    const QString code = boxBefore.trimmed();
    const FastSale r = fastSale(s.db, code);
    const QString w = s.session.waiter.isEmpty() ? s.checkWaiter : s.session.waiter;
    // A coded line costs what the hall charges, as a tile of the same product does.
    auto write = [&](FastSale row, double q) {
        const std::optional<double> price = salePrice(s.lines.terminal(), row.KODU);
        if (!price)
            return false;
        row.SFIYAT = *price;
        return s.lines.write(codeLine(row, q, s.checkWaiter, s.secondWaiter, w)).written();
    };
    if (r.found) {
        out.added = write(r, 1);
    } else {
        const ScaleCode c = splitScaleCode(code, rule);
        const FastSale weighed = fastSale(s.db, c.productNumber);
        double q = 0;
        if (weighed.found && (q = c.quantity.toDouble()) > 0)
            out.added = write(weighed, q);
    }
    if (out.added)
        s.readRecent();
    s.quantity = u"0"_s;
    out.box.clear();
    out.swallowKey = enter;
    s.codeTail = !enter;
    return out;
}

QString readSerialScale(const QString& port)
{
    QSerialPort serial(port);
    serial.setBaudRate(QSerialPort::Baud9600);
    serial.setDataBits(QSerialPort::Data8);
    serial.setParity(QSerialPort::NoParity);
    serial.setStopBits(QSerialPort::OneStop);
    serial.setFlowControl(QSerialPort::NoFlowControl);
    if (!serial.open(QIODevice::ReadOnly))
        throw UserError(u"Terazi portu açılamadı: "_s + port);
    QByteArray read;
    while (read.size() < 15 && serial.waitForReadyRead(4000))
        read += serial.read(15 - read.size());
    return QString::fromLatin1(read);
}

} // namespace ostrima
