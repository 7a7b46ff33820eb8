/*
 * Models the amount keypad as a small state machine over a text entry. press, back and clear edit
 * the entry, which starts at "0", stays within kLimit characters and holds at most one decimal
 * comma. ok reads the entry through value() and checks it against the mode's bounds. It either
 * returns a refusal and leaves the keypad open, or closes the keypad with the value as its result.
 * Once closed, press, back, clear and ok do nothing, while cancel still clears any result.
 */
#include "settlement/amount_keypad.h"

#include <algorithm>

namespace ostrima {

using namespace Qt::StringLiterals;

const QString AmountKeypad::kDecimal = u","_s;

namespace {

const QString kZero = u"0"_s;

// Each refusal offers a single "Tamam" button, and the detail goes into the dialog's expanded
// text.
TaskDialog refusal(const QString& instruction, const QString& content, const QString& detail)
{
    TaskDialog d;
    d.instruction = instruction;
    d.content = content;
    d.expandedText = detail;
    d.buttons = {u"Tamam"_s};
    return d;
}

} // namespace

QString amountCaption(AmountMode mode)
{
    switch (mode) {
    case AmountMode::DiscountAmount:
        return u"indirim Tutarını Giriniz"_s;
    case AmountMode::DiscountPercent:
        return u"indirim Oranını Giriniz"_s;
    case AmountMode::ServiceAmount:
        return u"Servis Tutarını Giriniz"_s;
    case AmountMode::ServicePercent:
        return u"Servis Oranı Giriniz"_s;
    case AmountMode::TransferQuantity:
        return u"Transfer Miktarını Giriniz"_s;
    case AmountMode::SplitDiscount:
        return u"Indirim Tutarı"_s;
    }
    // Reached only for a value outside the listed enumerators, which gets an empty caption.
    return {};
}

AmountKeypad::AmountKeypad(const AmountRequest& request)
    : m_request(request)
    , m_entry(kZero)
{
}

QString AmountKeypad::caption() const
{
    return amountCaption(m_request.mode);
}

void AmountKeypad::press(const QString& key)
{
    if (m_closed)
        return;
    // A comma or a point both count as the decimal key, but the entry always stores the comma.
    const bool decimal = key == kDecimal || key == u"."_s;
    // A key is accepted only as a single digit or exactly "00"; other two-character keys such as
    // "12" are ignored.
    const bool digits = !key.isEmpty() && key.size() <= 2
                        && std::all_of(key.begin(), key.end(), [](QChar c) { return c.isDigit(); })
                        && (key.size() == 1 || key == u"00"_s);
    if (!decimal && !digits)
        return;
    if (decimal) {
        // An entry of 9 characters still takes the comma and reaches 10; at 10 characters the
        // comma is refused.
        if (m_entry.contains(kDecimal) || m_entry.size() + 1 > kLimit)
            return;
        m_entry += kDecimal;
        return;
    }
    // The initial zero is replaced rather than extended: "0" then "7" gives "7", while "0" then
    // "," goes to the branch above and gives "0,".
    if (m_entry == kZero) {
        if (key == u"0"_s || key == u"00"_s)
            return;
        m_entry = key;
        return;
    }
    // "00" needs two free characters, so at 9 characters it is refused whole rather than half
    // entered.
    if (m_entry.size() + key.size() > kLimit)
        return;
    m_entry += key;
}

void AmountKeypad::back()
{
    if (m_closed || m_entry == kZero)
        return;
    // Backing over the only digit of "5" empties the entry, which then resets to "0". "0," backs
    // to "0".
    m_entry.chop(1);
    if (m_entry.isEmpty())
        m_entry = kZero;
}

void AmountKeypad::clear()
{
    if (!m_closed)
        m_entry = kZero;
}

double AmountKeypad::value() const
{
    QString t = m_entry;
    t.replace(kDecimal, u"."_s);
    // A trailing comma, as in "12,", reads as 12.
    if (t.endsWith(u'.'))
        t.chop(1);
    return t.toDouble();
}

std::optional<TaskDialog> AmountKeypad::ok()
{
    if (m_closed)
        return std::nullopt;
    const double v = value();
    const double limit = m_request.limit;
    switch (m_request.mode) {
    case AmountMode::DiscountAmount:
        if (v < 0)
            return refusal(u"Tutar Sıfırdan Küçük Olamaz "_s, u"İndirim Tutarı Girilmedi"_s,
                           u"İndirim Tutarı Girilmediği İçin İşlem İptal Edilecek"_s);
        // The amount must be strictly below the request's limit: with a limit of 50, 49,99 is
        // taken and 50 is refused.
        if (v >= limit)
            return refusal(u"Indirim Tutarı Hatalı "_s, u"İndirim Tutarı Hatalı"_s,
                           u"İndirim Tutarı Hatalı Odugu İçin İşlem İptal Edilecek"_s);
        break;
    case AmountMode::DiscountPercent:
        if (v < 0)
            return refusal(u"Oran 0 ve 0 dan Küçük Olamaz "_s, u"İndirim Oranı Hatalı"_s,
                           u"İndirim Oranı Hatalı Odugu İçin İşlem İptal Edilecek"_s);
        // The percentage is bounded by 100, not by the limit, and 100 itself is refused.
        if (v >= 100)
            return refusal(u"Oran  100 ve 100 den Büyük Olamaz "_s, u"İndirim Oranı Hatalı"_s,
                           u"İndirim Oranı Hatalı Odugu İçin İşlem İptal Edilecek"_s);
        break;
    case AmountMode::ServiceAmount:
        if (v < 0)
            return refusal(u"Servis Tutarı 0 ve Düşük Olamaz "_s, u"Servis Tutarı Hatalı"_s,
                           u"Servis Tutarı Hatalı Odugu İçin İşlem İptal Edilecek"_s);
        // The service modes check only the lower bound.
        break;
    case AmountMode::ServicePercent:
        if (v < 0)
            return refusal(u"Servis Oranı 0 ve Düşük Olamaz "_s, u"Servis Oranı Hatalı"_s,
                           u"Servis Oranı Hatalı Odugu İçin İşlem İptal Edilecek"_s);
        break;
    case AmountMode::TransferQuantity:
        if (v <= 0)
            return refusal(u"Transfer Adedi 0 Olamaz "_s, u"Transfer Oranı Hatalı"_s,
                           u"Transfer Oranı Hatalı Odugu İçin İşlem İptal Edilecek"_s);
        // The quantity may equal the limit: with a limit of 3, 3 is taken and 3,5 is refused.
        if (v > limit)
            return refusal(u"Miktar Çok Fazla Girildi "_s, u"Miktar Hatalı"_s,
                           u"Miktar Hatalı Odugu İçin İşlem İptal Edilecek"_s);
        break;
    case AmountMode::SplitDiscount:
        if (v <= 0)
            return refusal(u"Indirim "_s, QString(), u"İşlem İptal"_s);
        break;
    }
    // The keypad closes only here, after the mode's checks have passed, which is what keeps it
    // open after a refusal.
    m_closed = true;
    m_result = v;
    return std::nullopt;
}

void AmountKeypad::cancel()
{
    m_closed = true;
    // This also clears a result already taken by ok.
    m_result.reset();
}

} // namespace ostrima
