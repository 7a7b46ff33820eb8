/*
 * Holds the authorisation prompt's rules as plain functions with no database access: for each
 * PromptMode, the caption, whether the entry is masked, whether it can be cancelled, and what OK
 * does with the typed entry. promptOk checks the entry against the users and hall row that the
 * caller put in the PromptContext. It returns a PromptOutcome that closes the prompt with the
 * names and follow-up the caller should apply, leaves it open, or switches it to a second mode
 * with a fresh "0".
 */
#include "auth/prompt_rules.h"

#include <algorithm>

#include <QRegularExpression>

#include "core/number_format.h"
#include "settings/terminal_settings.h"

namespace ostrima {

namespace {

// The untouched entry, and the value an entry is reset to after a refused code or a switch of
// mode.
const QString kZero = QStringLiteral("0");
// The trailing space is part of the caption; sifresor_frm trims it for the label but not for the
// window title.
const QString kMaster = QStringLiteral("Master Password ");
const QString kWaiterCode = QStringLiteral("Garson Kodu ");
const QString kKasiyer = QStringLiteral("Kasiyer");
const QString kGarson = QStringLiteral("Garson");
const QString kAdmin = QStringLiteral("Admin");

using Right = bool PromptUser::*;

// First user, in table order, whose code equals the entry and who passes `accepts`.
template <typename Pred>
const PromptUser* firstUser(const PromptContext& c, const QString& entry, Pred accepts)
{
    // A plain scan in vector order: when two users share a code, only the first one that passes
    // `accepts` is ever found.
    for (const PromptUser& u : c.users)
        if (u.pwd == entry && accepts(u))
            return &u;
    return nullptr;
}

const PromptUser* anyUser(const PromptContext& c, const QString& entry)
{
    // Any role and any rights pass, so every user's code is accepted.
    return firstUser(c, entry, [](const PromptUser&) { return true; });
}

const PromptUser* withRight(const PromptContext& c, const QString& entry, Right right)
{
    // `right` is a pointer to one of PromptUser's bool fields; &PromptUser::iade, for example,
    // reads each user's iade flag.
    return firstUser(c, entry, [right](const PromptUser& u) { return u.*right; });
}

const PromptUser* withRole(const PromptContext& c, const QString& entry, const QString& role)
{
    // The role is compared exactly, so case or spacing differences do not match.
    return firstUser(c, entry, [&role](const PromptUser& u) { return u.bolum == role; });
}

} // namespace

bool isPromptMode(int mode)
{
    // Each mode listed in promptCaption has a non-empty caption and every other number falls to
    // its default, so a non-empty caption marks a known mode.
    return !promptCaption(static_cast<PromptMode>(mode)).isEmpty();
}

QString promptCaption(PromptMode mode)
{
    // WaiterAndGuests and WaiterCode use "Garson Kodu " with a trailing space; Waiter and
    // TableWaiter below use it without.
    switch (mode) {
    case PromptMode::WaiterAndGuests:
    case PromptMode::WaiterCode:
        return kWaiterCode;
    case PromptMode::Guests:
        return QStringLiteral("Kuver Sayısı ");
    case PromptMode::Discount:
    case PromptMode::ServiceCharge:
    case PromptMode::Transfer:
    case PromptMode::Return:
    case PromptMode::Complimentary:
    case PromptMode::PriceChange:
    case PromptMode::Settings:
    case PromptMode::SplitDiscount:
    case PromptMode::MasterCode:
    case PromptMode::Payment:
    case PromptMode::ClosedChecks:
    case PromptMode::Accounts:
    case PromptMode::Admin:
        return kMaster;
    case PromptMode::ProductPrice:
        return QStringLiteral("Ürün Fiyatı ");
    case PromptMode::ReturnQuantity:
        return QStringLiteral("iade Miktarı ");
    case PromptMode::HallPassword:
        return QStringLiteral("P.O.S Şifresi ");
    case PromptMode::NewPrice:
        return QStringLiteral("Yeni Fiyat ");
    case PromptMode::Lock:
        return QStringLiteral("Cashier ");
    case PromptMode::CoverPrice:
        return QStringLiteral("Kuver Fiyatı ");
    case PromptMode::Waiter:
    case PromptMode::TableWaiter:
        return QStringLiteral("Garson Kodu");
    default:
        return {};
    }
}

bool promptMasked(PromptMode mode)
{
    // 9993 asks for a personal code like 100 and 9992; it is masked like them.
    switch (mode) {
    // Only these five number-entry modes echo the entry; every other mode, including an unknown
    // one, is masked.
    case PromptMode::Guests:
    case PromptMode::ProductPrice:
    case PromptMode::ReturnQuantity:
    case PromptMode::NewPrice:
    case PromptMode::CoverPrice:
        return false;
    default:
        return true;
    }
}

bool promptCancellable(PromptMode mode)
{
    return mode != PromptMode::Lock;
}

std::optional<double> promptNumber(const QString& entry)
{
    // The pattern alone also matches "", "." and ",", so the second check requires at least one
    // digit; both are built once and reused.
    static const QRegularExpression pattern(QStringLiteral("^[0-9]*([.,][0-9]*)?$"));
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    if (!pattern.match(entry).hasMatch() || !entry.contains(digit))
        return std::nullopt;
    QString text = entry;
    // Normalises the text before parsing: "12," becomes "12" and ",5" becomes "0.5".
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text.startsWith(QLatin1Char('.')))
        text.prepend(QLatin1Char('0'));
    double value = 0;
    // A text that passes the pattern but fails numfmt::parse still yields no value.
    if (!numfmt::parse(text, &value))
        return std::nullopt;
    return value;
}

PromptOutcome promptOk(PromptMode mode, const QString& entry, const PromptContext& context)
{
    PromptOutcome out;
    out.mode = mode;
    out.caption = promptCaption(mode);
    out.masked = promptMasked(mode);
    out.entry = entry;

    // A code that opens nothing clears the entry; a number that does not fit leaves it.
    auto refuseCode = [&] {
        out.entry = kZero;
        return out;
    };
    auto refuseNumber = [&] { return out; };
    // Accepting only sets close; the entry stays as typed, and any names already set stay in the
    // outcome.
    auto accept = [&] {
        out.close = true;
        return out;
    };
    // A switch leaves close false, so the prompt stays open in `next` with that mode's masking and
    // a "0" entry, while names set before the switch are kept.
    auto switchTo = [&](PromptMode next, const QString& caption) {
        out.mode = next;
        out.caption = caption;
        out.masked = promptMasked(next);
        out.entry = kZero;
        return out;
    };
    // `fits` receives the parsed value; text that does not parse or does not fit is refused with
    // the entry kept as typed.
    auto number = [&](auto fits) {
        const std::optional<double> value = promptNumber(entry);
        return value && fits(*value) ? accept() : refuseNumber();
    };
    // A matching user is recorded as the authoriser together with what the caller opens next.
    auto authorised = [&](const PromptUser* u, PromptFollowUp followUp) {
        if (!u)
            return refuseCode();
        out.islemyapan = u->username;
        out.followUp = followUp;
        return accept();
    };
    // Accepts without recording who authorised.
    auto plain = [&](const PromptUser* u) { return u ? accept() : refuseCode(); };

    switch (mode) {
    case PromptMode::WaiterAndGuests: {
        const PromptUser* u = anyUser(context, entry);
        if (!u)
            return refuseCode();
        out.waiter = u->username;
        // The guest count is asked only when the current hall has a row with kuversor set;
        // otherwise the prompt closes with just the waiter. This caption, with two spaces, differs
        // from promptCaption's for Guests.
        if (context.hall && context.hall->kuversor)
            return switchTo(PromptMode::Guests, QStringLiteral("Kuver  "));
        return accept();
    }
    case PromptMode::WaiterCode:
        return plain(anyUser(context, entry));
    case PromptMode::Guests: {
        bool ok = false;
        // "12" is accepted; "0", "1.5" and an empty entry leave the prompt open with the entry
        // unchanged.
        const qlonglong guests = entry.toLongLong(&ok);
        const bool digitsOnly = !entry.isEmpty()
            && std::all_of(entry.begin(), entry.end(), [](QChar ch) { return ch.isDigit(); });
        return ok && digitsOnly && guests >= 1 ? accept() : refuseNumber();
    }
    case PromptMode::Discount:
        return authorised(withRight(context, entry, &PromptUser::ind), PromptFollowUp::DiscountKeypad);
    case PromptMode::ServiceCharge:
        return authorised(withRight(context, entry, &PromptUser::servis), PromptFollowUp::ServiceKeypad);
    case PromptMode::Transfer:
        return authorised(withRight(context, entry, &PromptUser::htrans), PromptFollowUp::None);
    case PromptMode::ProductPrice:
        // Only an upper limit: 0 is accepted, 5000000000.5 is not.
        return number([](double v) { return v <= 5000000000.0; });
    case PromptMode::Return: {
        // The authoriser is recorded now, and the prompt stays open to ask the quantity, which
        // must then be above 0.
        const PromptUser* u = withRight(context, entry, &PromptUser::iade);
        if (!u)
            return refuseCode();
        out.islemyapan = u->username;
        return switchTo(PromptMode::ReturnQuantity, QStringLiteral("İade Miktarı"));
    }
    case PromptMode::ReturnQuantity:
        return number([](double v) { return v > 0; });
    case PromptMode::HallPassword: {
        const HallSettings* hall = context.hall;
        // Checks the hall's own password, not any user's; with no hall or no row for it every
        // entry is refused.
        return hall && hall->found && hall->hall_pwd == entry ? accept() : refuseCode();
    }
    case PromptMode::Complimentary:
        return authorised(withRight(context, entry, &PromptUser::uikram), PromptFollowUp::None);
    case PromptMode::PriceChange: {
        const PromptUser* u = withRight(context, entry, &PromptUser::fdegis);
        if (!u)
            return refuseCode();
        out.islemyapan = u->username;
        return switchTo(PromptMode::NewPrice, QStringLiteral("Yeni Fiyatı Giriniz"));
    }
    case PromptMode::NewPrice:
        // Zero is accepted; 50000.01 is not.
        return number([](double v) { return v <= 50000.0; });
    case PromptMode::Settings:
        return plain(withRight(context, entry, &PromptUser::yonetim));
    case PromptMode::SplitDiscount:
        // Needs the "Admin" role rather than one of the right flags.
        return authorised(withRole(context, entry, kAdmin), PromptFollowUp::AmountKeypad);
    case PromptMode::MasterCode:
    case PromptMode::CoverPrice:
        // No user is consulted: anything other than the untouched "0" closes the prompt.
        return entry != kZero ? accept() : refuseNumber();
    case PromptMode::Payment:
        return plain(withRight(context, entry, &PromptUser::hesap));
    case PromptMode::ClosedChecks:
        // "Admin" is tried before "Kasiyer", so an entry that matches a user of each role opens
        // the admin view.
        if (withRole(context, entry, kAdmin)) {
            out.followUp = PromptFollowUp::ClosedChecksAdmin;
            return accept();
        }
        if (withRole(context, entry, kKasiyer)) {
            out.followUp = PromptFollowUp::ClosedChecksCashier;
            return accept();
        }
        return refuseNumber(); // the entry stays as typed
    case PromptMode::Lock: {
        // The matching cashier becomes the current user, and the caller refreshes the check panel
        // for them.
        const PromptUser* u = withRole(context, entry, kKasiyer);
        if (!u)
            return refuseCode();
        out.cash_ed = u->username;
        out.followUp = PromptFollowUp::CheckPanelRefresh;
        return accept();
    }
    case PromptMode::Accounts:
        return plain(withRight(context, entry, &PromptUser::cari));
    case PromptMode::Admin:
        return plain(withRole(context, entry, kAdmin));
    case PromptMode::Waiter: {
        const PromptUser* u = anyUser(context, entry);
        if (!u)
            return refuseCode();
        out.waiter = u->username;
        return accept();
    }
    case PromptMode::TableWaiter: {
        const PromptUser* u = withRole(context, entry, kGarson);
        // Without a selected table even a valid waiter code is refused and the entry reset.
        if (!u || !context.tableSelected)
            return refuseCode();
        out.tableWaiter = u->username;
        return accept();
    }
    default:
        // Unknown mode: close stays false and the caption is empty.
        return out;
    }
}

} // namespace ostrima
