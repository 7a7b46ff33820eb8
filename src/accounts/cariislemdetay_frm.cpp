/*
 * Builds the modal dialog that shows one customer account's movements, monthly figures and yearly
 * figures in three tabbed lists, and connects its buttons to the account picker, the card screen,
 * the cash-desk entry screen and a balance printout. run calls CustomerAccounts::authorise first
 * and opens the dialog only when that succeeds. Once a card is picked, showAccount stores its
 * number and name, asks CustomerAccounts for the three data sets and fills each list through fill,
 * which leaves out key columns, captions the rest and formats each value with cell. The stored
 * number and name are shared by the printout button and the entry screen, and the entry screen
 * re-reads the account after it closes.
 */
#include "accounts/cariislemdetay_frm.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "accounts/account_printouts.h"
#include "accounts/carisec_frm.h"
#include "accounts/caritanim_frm.h"
#include "accounts/customer_accounts.h"
#include "cashdesk/kasagiris_frm.h"
#include "core/errors.h"
#include "core/interaction.h"
#include "core/number_format.h"
#include "reports/report_document.h"
#include "reports/report_preview_view.h"
#include "ui/screen_fit.h"
#include "ui/style.h"

using namespace ostrima;

namespace {

// Makes a read-only list that selects whole rows, hides the row numbers, uses rows 8 pixels
// shorter than a touch target and lets the last column take the spare width.
QTableWidget* grid(const QString& name, QWidget* parent)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(name);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(touch::targetSize - 8);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Captions of the columns the lists show, by column name.
QString caption(const QString& column)
{
    static const QHash<QString, QString> captions = {
        {QStringLiteral("HESNO"), QStringLiteral("Hesap No")},
        {QStringLiteral("HESADI"), QStringLiteral("Hesap Adı")},
        {QStringLiteral("ads"), QStringLiteral("Ads")},
        {QStringLiteral("Q_odemetipi"), QStringLiteral("Ödeme Tipi")},
        {QStringLiteral("yil"), QStringLiteral("Yıl")},
    };
    // A column without an entry shows its own name, so "Borc" stays "Borc".
    return captions.value(column, column);
}

// Turns a database value into list text: floating numbers are grouped with two decimals, dates and
// date-times become dd.MM.yyyy (a date-time loses its time), and anything else shows as its text
// unless that text begins with a yyyy-MM-dd day.
QString cell(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numfmt::grouped2(v.toDouble());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    default: {
        // A day as the database hands it back in text ("2026-12-13" or with a time).
        const QString text = v.toString();
        // Only the first ten characters are parsed as a day; a text shorter than ten gives an
        // invalid day, so text.at(10) below is reached only when the text is longer than ten.
        const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        // The day is reformatted only when nothing follows it or what follows starts with a space
        // or 'T': "2026-12-13 10:30" becomes "13.12.2026", while "2026-12-13x" is shown unchanged.
        if (day.isValid() && (text.size() == 10 || text.at(10) == u' ' || text.at(10) == u'T'))
            return day.toString(QStringLiteral("dd.MM.yyyy"));
        return text;
    }
    }
}

} // namespace

// Builds the account label, the three tabs (the Genel tab also carries the totals footer) and the
// button row; no account is loaded until one is picked.
cariislemdetay_frm::cariislemdetay_frm(const Terminal& terminal, QWidget* parent)
    : QDialog(parent), m_t(terminal)
{
    setObjectName(QStringLiteral("cariislemdetay_frm"));
    setWindowTitle(QStringLiteral("Cari işlem Detayları"));
    setModal(true);

    m_account = new QLabel(QStringLiteral("Cari seçilmedi"), this);
    m_account->setObjectName(QStringLiteral("lblCari"));
    m_account->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 18px;"));
    m_pages = new QTabWidget(this);
    m_genel = grid(QStringLiteral("grdGenel"), this);
    m_ay = grid(QStringLiteral("grdAy"), this);
    m_toplam = grid(QStringLiteral("grdToplam"), this);
    auto* genelPage = new QWidget(this);
    auto* genelLayout = new QVBoxLayout(genelPage);
    genelLayout->setContentsMargins(0, 0, 0, 0);
    genelLayout->addWidget(m_genel, 1);
    m_footer = new QLabel(genelPage);
    m_footer->setObjectName(QStringLiteral("lblToplam"));
    genelLayout->addWidget(m_footer);
    m_pages->addTab(genelPage, QStringLiteral("Genel"));
    m_pages->addTab(m_ay, QStringLiteral("Ay"));
    m_pages->addTab(m_toplam, QStringLiteral("Toplam"));

    // No button takes focus or acts as the default button, so neither focus nor Enter lands on
    // them; each is at least 150 wide and 8 pixels taller than a touch target.
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(150, touch::targetSize + 8);
        return b;
    };
    QPushButton* sec = button("btnCariSec", QStringLiteral("Cari &Seç"));
    setButtonRole(sec, ButtonRole::Primary);
    QPushButton* kartlar = button("btnCariKartlar", QStringLiteral("Cari Kartlar"));
    QPushButton* kapat = button("btnKapat", QStringLiteral("&Kapat"));
    QPushButton* islemler = button("btnCariIslemler", QStringLiteral("&Cari işlemler"));
    connect(islemler, &QPushButton::clicked, this, &cariislemdetay_frm::btnCariIslemlerClick);
    // "Hesap Dökümleri" opens the statements, which come with their own screen; until then it
    // is hidden.
    button("btnHesapDokumleri", QStringLiteral("Hesap Dökümleri"))->hide();
    // "Borc/Bakiye Yaz": the account's movements with the running balance, through the report
    // engine ("cariislemdetay" in reports/).
    QPushButton* yaz = button("btnBorcBakiyeYaz", QStringLiteral("Borc/Bakiye Yaz"));
    // Prints whichever account showAccount last stored; an Error raised while building or showing
    // the printout becomes a message instead of leaving the slot.
    connect(yaz, &QPushButton::clicked, this, [this] {
        try {
            showReportPreview(
                *accountBalancePrintout(m_t, QDir::currentPath(), m_hesno, m_hesadi), this);
        } catch (const Error& e) {
            m_t.ui.tell(e.text());
        }
    });
    connect(sec, &QPushButton::clicked, this, &cariislemdetay_frm::btnCariSecClick);
    // The card screen runs as its own modal dialog on the stack and is destroyed when it returns.
    connect(kartlar, &QPushButton::clicked, this, [this] {
        caritanim_frm cards(m_t, this);
        cards.run();
    });
    // Kapat rejects the dialog, the same as Escape.
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sec);
    buttons->addWidget(kartlar);
    buttons->addWidget(islemler);
    buttons->addWidget(yaz);
    buttons->addStretch(1);
    buttons->addWidget(kapat);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_account);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    screenfit::addCaptionBar(this, true);
    screenfit::fillScreen(this);
}

// Returns false without showing the dialog when authorise refuses or throws (the error is shown
// first); otherwise it blocks in exec and returns true however the dialog was closed.
bool cariislemdetay_frm::run()
{
    try {
        if (!CustomerAccounts(m_t).authorise())
            return false;
    } catch (const Error& e) {
        m_t.ui.tell(e.text());
        return false;
    }
    exec();
    return true;
}

void cariislemdetay_frm::btnCariSecClick()
{
    carisec_frm select(m_t, this);
    // When the selection screen returns no card, the account already shown stays as it is.
    const std::optional<CustomerCard> card = select.runForCard();
    if (card)
        showAccount(card->HESNO, card->HESADI);
}

void cariislemdetay_frm::showAccount(const QString& hesno, const QString& hesadi)
{
    try {
        // Number and name are stored before any query, so the printout and the entry screen use
        // this account even if a query below throws.
        m_hesno = hesno;
        m_hesadi = hesadi;
        CustomerAccounts accounts(m_t);
        m_account->setText(QStringLiteral("%1 — %2").arg(hesno, hesadi));
        const DataSet genel = accounts.movements(hesno);
        fill(m_genel, genel);
        // Sums the Borc and Alacak columns over all movements; the footer's Bakiye is their
        // difference, so Borç 1500 and Alacak 400 give Bakiye 1100.
        double borc = 0, alacak = 0;
        for (const QVariantList& r : genel.rows) {
            borc += r[genel.column(QStringLiteral("Borc"))].toDouble();
            alacak += r[genel.column(QStringLiteral("Alacak"))].toDouble();
        }
        m_footer->setText(QStringLiteral("%1 hareket   Borç %2   Alacak %3   Bakiye %4")
                              .arg(genel.rows.size())
                              .arg(numfmt::grouped2(borc), numfmt::grouped2(alacak),
                                   numfmt::grouped2(borc - alacak)));
        fill(m_ay, accounts.months(hesno));
        fill(m_toplam, accounts.years(hesno));
    } catch (const Error& e) {
        m_t.ui.tell(e.text());
    }
}

// Rebuilds a list from a data set. `shown` maps each visible column to its source index, so a set
// with columns CARIHESAP_ID, HESNO and Borc shows two columns whose cells come from source indices
// 1 and 2.
void cariislemdetay_frm::fill(QTableWidget* g, const DataSet& rows)
{
    // The columns a person reads; keys and unused columns stay out of the list.
    static const QStringList hidden = {QStringLiteral("CARIHESAP_ID"),
                                       QStringLiteral("DOVIZ_ID")};
    QList<int> shown;
    QStringList headers;
    for (int i = 0; i < rows.columns.size(); ++i) {
        if (hidden.contains(rows.columns[i]))
            continue;
        shown << i;
        headers << caption(rows.columns[i]);
    }
    // clear drops the old items and headers before the new sizes are set, so nothing from the
    // previous account is left in a cell.
    g->clear();
    g->setColumnCount(int(shown.size()));
    g->setHorizontalHeaderLabels(headers);
    g->setRowCount(int(rows.rows.size()));
    for (int r = 0; r < rows.rows.size(); ++r)
        for (int c = 0; c < shown.size(); ++c)
            g->setItem(r, c, new QTableWidgetItem(cell(rows.rows[r][shown[c]])));
    g->resizeColumnsToContents();
}

void cariislemdetay_frm::btnCariIslemlerClick()
{
    // The entry screen is created on first use, unless one was handed in through setEntryScreen,
    // and is kept as a child for later clicks.
    if (!m_entry)
        m_entry = new kasagiris1_frm(m_t, this);
    // openFor is given the account's name, not its number.
    m_entry->openFor(m_hesadi);
    screenfit::fitOnScreen(m_entry);
    m_entry->exec();
    // After the entry screen closes, the shown account is read again so that new movements appear;
    // with no account shown, nothing is reloaded.
    if (!m_hesno.isEmpty())
        showAccount(m_hesno, m_hesadi);
}
