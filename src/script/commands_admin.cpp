// The definition screens without a screen: "Ayarlar", "Kullanıcı Tanımlama", "Ürün - Grup
// Listesi" and "Client Setup". `admin SCREEN` opens one as its main-screen button does (the
// prompt of its mode, answered by `prompt`); `set`, `delete` and `addtables` run the same
// edits as the screen, through the same operations, so they refuse what the screen refuses.
#include <optional>

#include <QFile>

#include "admin/admin_lists.h"
#include "admin/master_data.h"
#include "core/errors.h"
#include "data/db.h"
#include "data/master_code.h"
#include "script/command_table.h"
#include "script/script_context.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// Each entry links the word typed after `admin` to the screen it opens and to the main-screen
// control whose visibility decides whether a logged-in user may open it. requireScreen searches
// the same table by screen to name that word in its error.
struct ScreenWord {
    QString word;
    AdminScreen screen;
    QString control; // its button on the main screen
};

// `admin` searches this table by word, and requireScreen searches it by screen. requireScreen
// dereferences its find_if result without an end check, so every screen passed to it needs an
// entry here.
const ScreenWord kScreens[] = {
    {u"ayarlar"_s, AdminScreen::Settings, u"btnAyarlar"_s},
    {u"kullanici"_s, AdminScreen::Users, u"btnKullanici"_s},
    {u"urunler"_s, AdminScreen::Products, u"btnUrunListesi"_s},
    {u"client"_s, AdminScreen::ClientSetup, u"btnClientSetup"_s},
};

// The words of a line: blanks separate them, double quotes keep blanks inside one
// ("Adana Kebap", PRNT_PATH="printers/bar 2.prn"). `column=value` words are the values.
struct Words {
    // Words without an unquoted `=`, in the order typed, with their quotes removed.
    QStringList positional;
    // Pairs split at the first unquoted `=`: the column on the left, the value on the right, which
    // may be empty (`Masa=`).
    TypedValues values;
};

// Example: `"Salon 1" 5 Masa=5 PRNT_PATH="printers/bar 2.prn"` gives positional [Salon 1, 5] and
// values [(Masa, 5), (PRNT_PATH, printers/bar 2.prn)]. The quotes are dropped and the blank inside
// them is kept, because the scan only stops at a blank while outside quotes.
Words splitWords(const QString& rest)
{
    Words w;
    qsizetype i = 0;
    const qsizetype n = rest.size();
    while (i < n) {
        while (i < n && rest[i].isSpace())
            ++i;
        if (i >= n)
            break;
        QString word;
        // A word that opens with a quote is always a name, even with `=` inside, so `"1=2"` stays
        // positional.
        bool quotedStart = rest[i] == u'"';
        bool inQuotes = false;
        // Position of the first unquoted `=` within `word` as built, after quotes are removed; -1
        // while none is seen.
        qsizetype eq = -1;
        while (i < n && (inQuotes || !rest[i].isSpace())) {
            const QChar ch = rest[i++];
            // Quote characters toggle the state and are never copied, so `Ada"na Ke"bap` also
            // yields the single word `Adana Kebap`.
            if (ch == u'"') {
                inQuotes = !inQuotes;
                continue;
            }
            // Only the first `=` splits: `a=b=c` becomes column `a` with value `b=c`.
            if (ch == u'=' && eq < 0 && !inQuotes && !quotedStart)
                eq = word.size();
            word += ch;
        }
        // The input ended inside quotes.
        if (inQuotes)
            throw ScriptUsageError(u"a quote is not closed"_s);
        // An `=` at position 0 (`=5`) has no column and is refused.
        if (eq > 0)
            w.values.emplace_back(word.left(eq), word.mid(eq + 1));
        else if (eq == 0)
            throw ScriptUsageError(u"\"%1\": a value needs its column (COLUMN=VALUE)"_s.arg(word));
        else {
            // Names must all come before the first COLUMN=VALUE word, so `Teras a=1 Salon` is
            // refused.
            if (!w.values.empty())
                throw ScriptUsageError(u"\"%1\": names come before the COLUMN=VALUE words"_s.arg(word));
            w.positional << word;
        }
    }
    return w;
}

// Returns a reference to the access that `admin` stored in the context, so every operation of one
// screen session runs with the same user or master-code access.
AdminAccess& access(ScriptContext& c)
{
    return *c.admin; // the row's screen check made sure one is open
}

// Example: `set user Ali` while Ayarlar is open fails with "a user is edited on the Users-title
// screen (admin kullanici), not on the Settings-title screen". It reads c.admin without a null
// check, so a screen must already be open, as the S::Admin rows guarantee.
void requireScreen(ScriptContext& c, AdminScreen screen, const QString& what)
{
    if (c.admin->screen != screen)
        throw ScriptError(u"%1 is edited on the %2 screen (admin %3), not on %4"_s.arg(
            what, adminScreenTitle(screen),
            std::find_if(std::begin(kScreens), std::end(kScreens),
                         [&](const ScreenWord& s) { return s.screen == screen; })
                ->word,
            adminScreenTitle(c.admin->screen)));
}

// The word is lowercased, so `admin Ayarlar` works. `close` is handled first because it needs no
// screen word. The remaining checks run in order: a known word, no screen already open, no order
// open, then login or button visibility, and only then the prompt of the opening.
void admin(ScriptContext& c, const ScriptArgs& a)
{
    const QString word = a.arg.toLower();
    if (word == u"close") {
        if (!c.admin)
            throw ScriptError(u"admin close: no definition screen is open"_s);
        c.out << "admin: " << adminScreenTitle(c.admin->screen) << " closed\n";
        c.admin.reset();
        return;
    }
    const auto* s = std::find_if(std::begin(kScreens), std::end(kScreens),
                                 [&](const ScreenWord& x) { return x.word == word; });
    if (s == std::end(kScreens))
        throw ScriptUsageError(u"admin takes ayarlar, kullanici, urunler, client or close"_s);
    // Only one definition screen can be open at a time; moving to another requires `admin close`
    // first.
    if (c.admin)
        throw ScriptError(u"admin: the %1 screen is open; leave it with admin close"_s.arg(
            adminScreenTitle(c.admin->screen)));
    if (c.orderOpen)
        throw ScriptError(u"admin: the order screen is open; leave it with send, save or hold"_s);
    // An empty cash_ed means nobody is logged in.
    if (c.session.cash_ed.isEmpty()) {
        // Before anybody logs in only a new site's set-up opens them: no user exists yet.
        if (siteHasUsers(c.db))
            throw ScriptError(u"admin: nobody is logged in (login CODE)"_s);
    } else if (s->screen != AdminScreen::ClientSetup && !c.main.shows(s->control)) {
        throw ScriptError(u"admin: the main screen of this terminal does not show %1 (its "
                          u"settings hide it)"_s.arg(s->control));
    }
    // An empty result means the opening prompt was cancelled; no screen is stored, and the command
    // reports this without failing.
    const std::optional<AdminAccess> opened = openAdminScreen(c.terminal, s->screen);
    if (!opened) {
        c.out << "admin: cancelled\n";
        return;
    }
    // Stored here; access() hands this same value to every later set, delete, picture and
    // addtables.
    c.admin = *opened;
    // Shows whether the screen was opened with the master code or as a user, and which user.
    c.out << "admin: " << adminScreenTitle(s->screen) << " open ("
          << (opened->master ? u"ana kod"_s : opened->user) << ")\n";
}

// Positional words of a kind: exactly `n`, named in the usage.
const QStringList& expect(const Words& w, qsizetype n, const QString& usage)
{
    // The count must match exactly; the error says whether a name is missing or extra and repeats
    // the usage. The returned list is the caller's own w.positional.
    if (w.positional.size() != n)
        throw ScriptUsageError(u"%1 (usage: %2)"_s.arg(
            w.positional.size() < n ? u"a name is missing"_s : u"too many names"_s, usage));
    return w.positional;
}

// A product named by its group and name, as order entry finds it.
QString productCode(ScriptContext& c, const QString& group, const QString& name)
{
    // An empty code means no product has that name in that group. This check happens before any
    // edit, so feature, recipe, hit, product and required deletes never reach their operation for
    // an unknown product.
    const QString code = findProduct(c.db, group, name);
    if (code.isEmpty())
        throw UserError(u"\"%1\" grubunda \"%2\" isimli ürün yok"_s.arg(group, name));
    return code;
}

// The first name selects the kind, case-insensitively, and each branch checks the screen before
// the name count. For kinds that can be added, existence decides the result. A new item gets its
// name prepended as the column its save reads, with an empty key. An existing item passes its name
// as the key, so only the typed columns change.
void set(ScriptContext& c, const ScriptArgs& a)
{
    Words w = splitWords(a.rest);
    if (w.positional.isEmpty())
        throw ScriptUsageError(u"set needs what it sets"_s);
    // Removing the kind here means expect() counts only the names that follow it.
    const QString kind = w.positional.takeFirst().toLower();
    Db& db = c.db;
    if (kind == u"hall") {
        requireScreen(c, AdminScreen::Settings, u"a hall"_s);
        const QString hall = expect(w, 1, u"set hall NAME [COLUMN=VALUE ...]"_s)[0];
        // This lookup alone decides between "added" and "saved" in the output and between an empty
        // and a named key.
        const bool known = definitionExists(db, Definition::Hall, hall);
        if (!known)
            w.values.insert(w.values.begin(), {u"hall_name"_s, hall});
        // The name printed is the one saveHall returns, not necessarily the typed one.
        const QString name = saveHall(db, access(c), known ? hall : QString(), w.values);
        c.out << "hall " << name << ": " << (known ? "saved" : "added") << "\n";
    } else if (kind == u"table") {
        requireScreen(c, AdminScreen::Settings, u"a table"_s);
        const QStringList p = expect(w, 2, u"set table HALL CODE [COLUMN=VALUE ...]"_s);
        // A table is looked up by its code within the named hall (p[1] in p[0]), so the same code
        // can exist in two halls.
        const bool known = definitionExists(db, Definition::Table, p[1], p[0]);
        if (!known)
            w.values.insert(w.values.begin(), {u"Masa"_s, p[1]});
        const QString code = saveTable(db, access(c), p[0], known ? p[1] : QString(), w.values);
        c.out << "table " << p[0] << " " << code << ": " << (known ? "saved" : "added") << "\n";
    } else if (kind == u"department") {
        requireScreen(c, AdminScreen::Settings, u"a department"_s);
        // One name adds a department. Two names rename the first to the second: `set department
        // Mutfak Bar` calls saveDepartment with "Mutfak" and "Bar" and prints "saved".
        // COLUMN=VALUE words are refused.
        if (w.positional.isEmpty() || w.positional.size() > 2 || !w.values.empty())
            throw ScriptUsageError(u"usage: set department NAME [NEWNAME]"_s);
        const bool rename = w.positional.size() == 2;
        saveDepartment(db, access(c), rename ? w.positional[0] : QString(), w.positional.last());
        c.out << "department " << w.positional.last() << ": " << (rename ? "saved" : "added") << "\n";
    } else if (kind == u"menu") {
        requireScreen(c, AdminScreen::Settings, u"a menu row"_s);
        // Menu rows and routes have no add/save distinction here; the output is always "saved".
        const QStringList p = expect(w, 2, u"set menu HALL GROUP DEPARTMENT=NAME [articel_id=N]"_s);
        saveMenu(db, access(c), p[0], p[1], w.values);
        c.out << "menu " << p[0] << " " << p[1] << ": saved\n";
    } else if (kind == u"route") {
        requireScreen(c, AdminScreen::Settings, u"a printer route"_s);
        const QStringList p = expect(w, 2, u"set route HALL DEPARTMENT PRNT_PATH=OUTPUT [BASLIK=TEXT]"_s);
        saveRoute(db, access(c), p[0], p[1], w.values);
        c.out << "route " << p[0] << " " << p[1] << ": saved\n";
    } else if (kind == u"payment") {
        requireScreen(c, AdminScreen::Settings, u"a payment type"_s);
        const QString name = expect(w, 1, u"set payment NAME [COLUMN=VALUE ...]"_s)[0];
        const bool known = definitionExists(db, Definition::Payment, name);
        if (!known)
            w.values.insert(w.values.begin(), {u"odemetipi"_s, name});
        savePayment(db, access(c), known ? name : QString(), w.values);
        c.out << "payment " << name << ": " << (known ? "saved" : "added") << "\n";
    } else if (kind == u"expense") {
        requireScreen(c, AdminScreen::Settings, u"an expense place"_s);
        if (w.positional.isEmpty() || w.positional.size() > 2 || !w.values.empty())
            throw ScriptUsageError(u"usage: set expense NAME [NEWNAME]"_s);
        const bool rename = w.positional.size() == 2;
        saveExpensePlace(db, access(c), rename ? w.positional[0] : QString(), w.positional.last());
        c.out << "expense " << w.positional.last() << ": " << (rename ? "saved" : "added") << "\n";
    } else if (kind == u"game") {
        requireScreen(c, AdminScreen::Settings, u"a timed game"_s);
        const QString game = expect(w, 1, u"set game NAME sure=MIN fiyat=P ekfiyat=P herbirsure=MIN"_s)[0];
        const bool known = definitionExists(db, Definition::Game, game);
        if (!known)
            w.values.insert(w.values.begin(), {u"oyun"_s, game});
        saveTimedGame(db, access(c), known ? game : QString(), w.values);
        c.out << "game " << game << ": " << (known ? "saved" : "added") << "\n";
    } else if (kind == u"user") {
        requireScreen(c, AdminScreen::Users, u"a user"_s);
        // An existing user gets every typed column through saveUser. A new user has `pwd` and
        // `bolum` (any case) taken out, and all other columns become rights.
        const QString name = expect(w, 1, u"set user NAME [pwd=CODE] [bolum=ROLE] [RIGHT=1|0 ...]"_s)[0];
        const bool known = definitionExists(db, Definition::User, name);
        if (known) {
            saveUser(db, access(c), name, w.values);
        } else {
            QString code, role;
            TypedValues rights;
            // Example: `set user Ali pwd=12 bolum=Garson iptal=1` gives code 12, role Garson and
            // the rights [(iptal, 1)].
            for (const auto& [column, value] : w.values) {
                if (column.compare(u"pwd"_s, Qt::CaseInsensitive) == 0)
                    code = value;
                else if (column.compare(u"bolum"_s, Qt::CaseInsensitive) == 0)
                    role = value;
                else
                    rights.emplace_back(column, value);
            }
            createUser(db, access(c), name, code, role, rights);
        }
        c.out << "user " << name << ": " << (known ? "saved" : "added") << "\n";
    } else if (kind == u"group") {
        requireScreen(c, AdminScreen::Products, u"a group"_s);
        const QString group = expect(w, 1, u"set group NAME [COLUMN=VALUE ...]"_s)[0];
        const bool known = definitionExists(db, Definition::Group, group);
        if (!known)
            w.values.insert(w.values.begin(), {u"Grup"_s, group});
        const QString name = saveGroup(db, access(c), known ? group : QString(), w.values);
        c.out << "group " << name << ": " << (known ? "saved" : "added") << "\n";
    } else if (kind == u"product") {
        requireScreen(c, AdminScreen::Products, u"a product"_s);
        const QStringList p = expect(w, 2, u"set product GROUP NAME [COLUMN=VALUE ...]"_s);
        // Existence is decided by group and name together, the same lookup order entry uses.
        const QString existing = findProduct(db, p[0], p[1]);
        if (existing.isEmpty()) {
            w.values.insert(w.values.begin(), {u"ADI"_s, p[1]});
            // The second insert also goes to the front, so a new product's values start GRUP, ADI,
            // then the typed columns.
            w.values.insert(w.values.begin(), {u"GRUP"_s, p[0]});
        }
        const QString code = saveProduct(db, access(c), existing, w.values);
        // The code printed is the one saveProduct returns, whether the product is new or existing.
        c.out << "product " << code << ": " << (existing.isEmpty() ? "added" : "saved") << "\n";
    } else if (kind == u"feature") {
        requireScreen(c, AdminScreen::Products, u"a feature"_s);
        const QStringList p = expect(w, 3, u"set feature GROUP PRODUCT TEXT [FIYAT=PRICE]"_s);
        // productCode throws before saveFeature when the product does not exist, so no feature is
        // saved for an unknown product.
        saveFeature(db, access(c), productCode(c, p[0], p[1]), p[2], w.values);
        c.out << "feature " << p[1] << " / " << p[2] << ": saved\n";
    } else if (kind == u"shared") {
        requireScreen(c, AdminScreen::Products, u"a shared feature"_s);
        const QStringList p = expect(w, 2, u"set shared GROUP TEXT [FIYAT=PRICE]"_s);
        saveSharedFeature(db, access(c), p[0], p[1], w.values);
        c.out << "shared feature " << p[0] << " / " << p[1] << ": saved\n";
    } else if (kind == u"recipe") {
        requireScreen(c, AdminScreen::Products, u"a recipe line"_s);
        const QStringList p = expect(w, 3, u"set recipe GROUP PRODUCT INGREDIENT-CODE Miktar=QTY"_s);
        saveRecipeLine(db, access(c), productCode(c, p[0], p[1]), p[2], w.values);
        c.out << "recipe " << p[1] << " / " << p[2] << ": saved\n";
    } else if (kind == u"hit") {
        // Although it names a product, the favourite switch is refused unless the Settings screen
        // is open.
        requireScreen(c, AdminScreen::Settings, u"a product's favourite switch"_s);
        const QStringList p = expect(w, 2, u"set hit GROUP PRODUCT [ENHIT=1|0] [SIRA=N]"_s);
        saveListing(db, access(c), productCode(c, p[0], p[1]), w.values);
        c.out << "hit " << p[0] << " " << p[1] << ": saved\n";
    } else if (kind == u"rate") {
        requireScreen(c, AdminScreen::Settings, u"a currency rate"_s);
        const QStringList p = expect(w, 2, u"set rate DAY CURRENCY tlsat=RATE [tlal=RATE]"_s);
        // DAY goes through typedDate; an invalid date is refused here, before any lookup.
        const QDate day = typedDate(p[0]);
        if (!day.isValid())
            throw UserError(u"Tarih gün.ay.yıl olarak bir tarih olmalı: \"%1\""_s.arg(p[0]));
        const QString existing = findRate(db, day, p[1]);
        if (existing.isEmpty()) {
            w.values.insert(w.values.begin(), {u"kisa"_s, p[1]});
            // A new rate gets its day and currency code prepended, in the order kurdate, kisa,
            // then the typed columns.
            w.values.insert(w.values.begin(), {u"kurdate"_s, p[0]});
        }
        saveRate(db, access(c), existing, w.values);
        c.out << "rate " << p[0] << " " << p[1] << ": " << (existing.isEmpty() ? "added" : "saved")
              << "\n";
    } else if (kind == u"currency") {
        requireScreen(c, AdminScreen::Settings, u"a currency"_s);
        const QString code = expect(w, 1, u"set currency CODE [ad=NAME] [kisa=NEWCODE]"_s)[0];
        // An empty result means no such currency exists, so it is added with kisa=CODE. An
        // existing one can be recoded with kisa=NEWCODE, while the output still shows the typed
        // code.
        const QString known = findCurrency(db, code);
        if (known.isEmpty())
            w.values.insert(w.values.begin(), {u"kisa"_s, code});
        saveCurrency(db, access(c), known, w.values);
        c.out << "currency " << code << ": " << (known.isEmpty() ? "added" : "saved") << "\n";
    } else if (kind == u"scale") {
        requireScreen(c, AdminScreen::Settings, u"the scale codes"_s);
        // The scale takes no names, only COLUMN=VALUE words; the returned list is not needed.
        expect(w, 0, u"set scale Baslama=N stokkodu=N kilo=N gram=N [barkodsayisi=N] [ikidbarcode=1]"_s);
        // The first row is the one read: it is changed, or added when there is none.
        const std::vector<AdminRow> rows = readAdminList(db, AdminList::ScaleCodes);
        // The key of the first row is used, or an empty key when there is no row, which adds one.
        const QString id = rows.empty() ? QString() : rows.front().key.value(0);
        saveScaleCode(db, access(c), id, w.values);
        c.out << "scale: " << (id.isEmpty() ? "added" : "saved") << "\n";
    } else if (kind == u"staff") {
        requireScreen(c, AdminScreen::Users, u"service staff"_s);
        if (w.positional.isEmpty() || w.positional.size() > 2 || !w.values.empty())
            throw ScriptUsageError(u"usage: set staff NAME [NEWNAME]"_s);
        const bool rename = w.positional.size() == 2;
        saveServiceStaff(db, access(c), rename ? w.positional[0] : QString(), w.positional.last());
        c.out << "staff " << w.positional.last() << ": " << (rename ? "saved" : "added") << "\n";
    } else if (kind == u"required") {
        requireScreen(c, AdminScreen::Products, u"a required item"_s);
        const QStringList p = expect(w, 2, u"set required GROUP PRODUCT"_s);
        // A required item takes no columns. Its values are built only from the names, and it is
        // always added with an empty key.
        if (!w.values.empty())
            throw ScriptUsageError(u"usage: set required GROUP PRODUCT"_s);
        saveRequiredItem(db, access(c), {}, {{u"ADI"_s, p[1]}, {u"GRUP"_s, p[0]}});
        c.out << "required " << p[0] << " " << p[1] << ": added\n";
    } else if (kind == u"terminal") {
        requireScreen(c, AdminScreen::ClientSetup, u"a terminal"_s);
        // The client id is always the key and the output always says "saved".
        const QString id = expect(w, 1, u"set terminal CLIENT-ID [COLUMN=VALUE ...]"_s)[0];
        saveTerminal(db, access(c), id, w.values);
        c.out << "terminal " << id << ": saved\n";
    } else if (kind == u"mastercode") {
        requireScreen(c, AdminScreen::ClientSetup, u"the master code"_s);
        const QString code = expect(w, 1, u"set mastercode CODE"_s)[0];
        if (!w.values.empty())
            throw ScriptUsageError(u"usage: set mastercode CODE"_s);
        // Only the screen check guards this call, which does not take access(c). The new code is
        // not printed.
        setSiteMasterCode(db, code);
        c.out << "master code: changed\n";
    } else {
        throw ScriptUsageError(u"set takes hall, table, department, menu, route, payment, "
                               u"expense, game, hit, rate, currency, scale, user, staff, group, product, "
                               u"feature, shared, recipe, required, terminal or mastercode"_s);
    }
}

// Named remove because `delete` is a C++ keyword. COLUMN=VALUE words are refused for every kind.
// Each row's action captures db and c by reference and runs only after its screen and name count
// are checked.
void remove(ScriptContext& c, const ScriptArgs& a)
{
    Words w = splitWords(a.rest);
    if (w.positional.isEmpty() || !w.values.empty())
        throw ScriptUsageError(u"delete takes what it deletes and its names"_s);
    const QString kind = w.positional.takeFirst().toLower();
    Db& db = c.db;
    struct Kind {
        QString word;
        AdminScreen screen;
        QString usage;
        std::function<void(const QStringList&)> run;
    };
    const Kind kinds[] = {
        {u"hall"_s, AdminScreen::Settings, u"delete hall NAME"_s,
         [&](const QStringList& p) { deleteHall(db, access(c), p[0]); }},
        {u"table"_s, AdminScreen::Settings, u"delete table HALL CODE"_s,
         [&](const QStringList& p) { deleteTable(db, access(c), p[0], p[1]); }},
        {u"department"_s, AdminScreen::Settings, u"delete department NAME"_s,
         [&](const QStringList& p) { deleteDepartment(db, access(c), p[0]); }},
        {u"menu"_s, AdminScreen::Settings, u"delete menu HALL GROUP"_s,
         [&](const QStringList& p) { deleteMenu(db, access(c), p[0], p[1]); }},
        {u"route"_s, AdminScreen::Settings, u"delete route HALL DEPARTMENT"_s,
         [&](const QStringList& p) { deleteRoute(db, access(c), p[0], p[1]); }},
        {u"payment"_s, AdminScreen::Settings, u"delete payment NAME"_s,
         [&](const QStringList& p) { deletePayment(db, access(c), p[0]); }},
        {u"expense"_s, AdminScreen::Settings, u"delete expense NAME"_s,
         [&](const QStringList& p) { deleteExpensePlace(db, access(c), p[0]); }},
        {u"game"_s, AdminScreen::Settings, u"delete game NAME"_s,
         [&](const QStringList& p) { deleteTimedGame(db, access(c), p[0]); }},
        {u"user"_s, AdminScreen::Users, u"delete user NAME"_s,
         [&](const QStringList& p) { deleteUser(db, access(c), p[0]); }},
        {u"group"_s, AdminScreen::Products, u"delete group NAME"_s,
         [&](const QStringList& p) { deleteGroup(db, access(c), p[0]); }},
        {u"product"_s, AdminScreen::Products, u"delete product GROUP NAME"_s,
         [&](const QStringList& p) { deleteProduct(db, access(c), productCode(c, p[0], p[1])); }},
        {u"feature"_s, AdminScreen::Products, u"delete feature GROUP PRODUCT TEXT"_s,
         [&](const QStringList& p) { deleteFeature(db, access(c), productCode(c, p[0], p[1]), p[2]); }},
        {u"shared"_s, AdminScreen::Products, u"delete shared GROUP TEXT"_s,
         [&](const QStringList& p) { deleteSharedFeature(db, access(c), p[0], p[1]); }},
        {u"recipe"_s, AdminScreen::Products, u"delete recipe GROUP PRODUCT INGREDIENT-CODE"_s,
         [&](const QStringList& p) {
             deleteRecipeLine(db, access(c), productCode(c, p[0], p[1]), p[2]);
         }},
        {u"rate"_s, AdminScreen::Settings, u"delete rate DAY CURRENCY"_s,
         [&](const QStringList& p) {
             // An empty id means the day has no rate in that currency, which is refused before
             // deleteRate is called.
             const QString id = findRate(db, typedDate(p[0]), p[1]);
             if (id.isEmpty())
                 throw UserError(u"%1 için %2 kuru yok"_s.arg(p[0], p[1]));
             deleteRate(db, access(c), id);
         }},
        {u"currency"_s, AdminScreen::Settings, u"delete currency CODE"_s,
         [&](const QStringList& p) { deleteCurrency(db, access(c), p[0]); }},
        {u"scale"_s, AdminScreen::Settings, u"delete scale"_s,
         [&](const QStringList&) {
             const std::vector<AdminRow> rows = readAdminList(db, AdminList::ScaleCodes);
             if (rows.empty())
                 throw UserError(u"Terazi ayarı yok"_s);
             // Like `set scale`, only the first scale row is touched.
             deleteScaleCode(db, access(c), rows.front().key.value(0));
         }},
        {u"staff"_s, AdminScreen::Users, u"delete staff NAME"_s,
         [&](const QStringList& p) { deleteServiceStaff(db, access(c), p[0]); }},
        {u"required"_s, AdminScreen::Products, u"delete required GROUP PRODUCT"_s,
         [&](const QStringList& p) {
             const QString code = productCode(c, p[0], p[1]);
             // The entry is found by comparing its KODU with the product's code. Only the first
             // matching entry is deleted; without a match, a UserError names the product.
             for (const AdminRow& r : readAdminList(db, AdminList::RequiredItems)) {
                 if (r.values.value(u"KODU"_s) == code) {
                     deleteRequiredItem(db, access(c), r.key.value(0));
                     return;
                 }
             }
             throw UserError(u"\"%1\" zorunlu ürün değil"_s.arg(p[1]));
         }},
        {u"terminal"_s, AdminScreen::ClientSetup, u"delete terminal CLIENT-ID"_s,
         [&](const QStringList& p) { deleteTerminal(db, access(c), p[0]); }},
    };
    for (const Kind& k : kinds) {
        if (k.word != kind)
            continue;
        requireScreen(c, k.screen, k.word);
        // The name count comes from the usage text: its blanks minus one. `delete table HALL CODE`
        // has 3 blanks, so 2 names; `delete scale` has 1 blank, so 0 names. Each usage therefore
        // needs exactly one blank between its words.
        expect(w, k.usage.count(u' ') - 1, k.usage);
        k.run(w.positional);
        // Echoes the kind and the names as typed, not any code they resolved to.
        c.out << kind << " " << w.positional.join(u' ') << ": deleted\n";
        return;
    }
    // Reached only when no row in kinds matched the word.
    throw ScriptUsageError(u"delete takes hall, table, department, menu, route, payment, "
                           u"expense, game, rate, currency, scale, user, staff, group, product, feature, "
                           u"shared, recipe, required or terminal"_s);
}

// A group's or product's picture from a file ("-" removes it), stored at once.
void picture(ScriptContext& c, const ScriptArgs& a)
{
    // The screen is checked before parsing, so on the wrong screen even a malformed line reports
    // the screen.
    requireScreen(c, AdminScreen::Products, u"a picture"_s);
    Words w = splitWords(a.rest);
    const QString usage = u"picture group NAME FILE|- or picture product GROUP NAME FILE|-"_s;
    if (w.positional.size() < 3 || !w.values.empty())
        throw ScriptUsageError(u"usage: "_s + usage);
    const QString kind = w.positional.takeFirst().toLower();
    // The file is always the last word, and `-` leaves data empty. The names between the kind and
    // the file are counted only after the file is read.
    const QString file = w.positional.takeLast();
    QByteArray data;
    if (file != u"-") {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw UserError(u"\"%1\" dosyası okunamadı: %2"_s.arg(file, f.errorString()));
        // The size is checked before readAll, so an oversized file is never loaded. The limit is
        // shown in KB as kPictureLimit / 1024.
        if (f.size() > kPictureLimit)
            throw UserError(u"Resim en çok %1 KB olabilir"_s.arg(kPictureLimit / 1024));
        data = f.readAll();
    }
    if (kind == u"group" && w.positional.size() == 1)
        setPicture(c.db, access(c), Definition::Group, w.positional[0], data);
    else if (kind == u"product" && w.positional.size() == 2)
        setPicture(c.db, access(c), Definition::Product,
                   productCode(c, w.positional[0], w.positional[1]), data);
    else
        throw ScriptUsageError(u"usage: "_s + usage);
    // An empty file also produces empty data and is reported as "removed".
    c.out << "picture " << kind << " " << w.positional.join(u' ') << ": "
          << (data.isEmpty() ? "removed" : "saved") << "\n";
}

// Takes exactly a hall and a count, both passed on as typed. The output gives how many tables were
// added and lists the codes skipped because the hall already had them.
void addtables(ScriptContext& c, const ScriptArgs& a)
{
    requireScreen(c, AdminScreen::Settings, u"the tables"_s);
    const Words w = splitWords(a.rest);
    if (w.positional.size() != 2 || !w.values.empty())
        throw ScriptUsageError(u"addtables takes a hall and a count"_s);
    const TableGeneration g = addTables(c.db, access(c), w.positional[0], w.positional[1]);
    c.out << "tables " << w.positional[0] << ": added " << g.added.size();
    if (!g.skipped.isEmpty())
        c.out << ", skipped " << g.skipped.join(u", "_s) << " (the hall has them)";
    c.out << "\n";
}

} // namespace

// Each row holds the command word, the screen it needs, its usage and its handler. Only `admin`
// runs with no screen open; the S::Admin rows are what access() and requireScreen rely on for a
// non-null c.admin.
ScriptCommands adminCommands()
{
    using S = ScriptScreen;
    return {
        {u"admin"_s, S::None, u"ayarlar|kullanici|urunler|client|close"_s, admin},
        {u"set"_s, S::Admin, u"KIND NAME ... [COLUMN=VALUE ...]"_s, set},
        {u"delete"_s, S::Admin, u"KIND NAME ..."_s, remove},
        {u"addtables"_s, S::Admin, u"HALL COUNT"_s, addtables},
        {u"picture"_s, S::Admin, u"group NAME FILE|- | product GROUP NAME FILE|-"_s, picture},
    };
}

} // namespace ostrima
