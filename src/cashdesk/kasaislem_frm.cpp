/*
 * The cash-desk list screen. build lays out a date field, buttons and eight tab pages of grids
 * filled through cashgrid. run asks CashDesk to authorise, then sets the day to today and
 * refreshes before exec. Two shared members drive refresh: m_kasa, the chosen desk, and m_day, the
 * chosen day or empty for every day. refresh rereads every grid, footer and expense combo from
 * CashDesk and resets m_masrafKey. Touching a desk, editing the date and "Tümü" change that state
 * and then refresh. Collections and payments open on the shared kasagiris_frm. Expenses are edited
 * in place, with m_masrafKey as the touched row.
 */
#include "cashdesk/kasaislem_frm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "cashdesk/cash_desk.h"
#include "cashdesk/cash_grid_view.h"
#include "cashdesk/kasagiris_frm.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/interaction.h"
#include "ui/screen_fit.h"
#include "ui/style.h"
#include "ui/touch_entry.h"

using namespace ostrima;

namespace {

// The same two-digit day and month, four-digit year format the entry dialog uses, for showing and
// parsing the day.
const QString kDay = QStringLiteral("dd.MM.yyyy");

// Reads the literal as UTF-8, so captions with Turkish letters such as "Ödemetipi" come out right.
QString s(const char* text) { return QString::fromUtf8(text); }

// Columns of the collections grid. Index 5 holds the amount, and paymentColumns replaces it by
// position.
const cashgrid::Columns kMovementColumns = {
    {s("KAYIT_NO"), s("No")},           {s("Tarih"), s("Tarih")},
    {s("Saat"), s("Saat")},             {s("Detay"), s("Detay")},
    {s("Q_odemetipi"), s("Ödemetipi")}, {s("Alacak"), s("Tahsilat")},
    {s("AHESAP"), s("Cari Hesap Kodu")}, {s("AADI"), s("Cari Hesap")},
    {s("AGRUP"), s("Grup")}};

// Same layout as the collections grid, with index 5 moved from Alacak to Borc and captioned
// "Tutar". If kMovementColumns is reordered, index 5 must remain the amount.
cashgrid::Columns paymentColumns()
{
    cashgrid::Columns c = kMovementColumns;
    c[5] = {s("Borc"), s("Tutar")};
    return c;
}

// Shared by the general and daily balance pages. refresh swaps index 1's caption to "P.Birim" for
// the daily page.
const cashgrid::Columns kBalanceColumns = {{s("HESADI"), s("Kasa")},
                                           {s("Q_odemetipi"), s("işlem Tipi")},
                                           {s("Borc"), s("Borc")},
                                           {s("Alacak"), s("Alacak")},
                                           {s("Bakiye"), s("Bakiye")}};

// Auto-default is off, so Enter in the date or expense fields presses no button.
QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setMinimumSize(120, touch::targetSize + 8);
    return b;
}

// Stacks a grid above an optional footer label. A null footer gives the grid alone.
QWidget* page(QWidget* parent, QWidget* grid, QLabel* footer)
{
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(grid, 1);
    if (footer)
        l->addWidget(footer);
    return w;
}

} // namespace

kasaislem_frm::kasaislem_frm(const Terminal& terminal, QWidget* parent)
    : QDialog(parent), m_t(terminal)
{
    setObjectName(QStringLiteral("kasaislem_frm"));
    setWindowTitle(QStringLiteral("Kasa Işlemleri Listesi"));
    setModal(true);
    build();
}

void kasaislem_frm::build()
{
    m_tarih = new QLineEdit(this);
    m_tarih->setObjectName(QStringLiteral("edtTarih"));
    m_tarih->setMinimumHeight(touch::targetSize);
    m_tarih->setMaximumWidth(180);
    enterByTouch(m_tarih, QStringLiteral("Tarih"), TouchEntry::Date);
    // An invalid text is replaced by the current day, or left blank when every day is shown. A
    // valid text becomes the day and the lists are refreshed.
    connect(m_tarih, &QLineEdit::editingFinished, this, [this] {
        const QDate d = QDate::fromString(m_tarih->text().trimmed(), kDay);
        if (!d.isValid()) {
            m_tarih->setText(m_day ? m_day->toString(kDay) : QString());
            return;
        }
        m_day = d;
        refresh();
    });
    // A valid date refreshes the lists as soon as it is typed, without waiting for editing to
    // finish. The inequality keeps run's setText of the day already chosen from causing a second
    // refresh.
    connect(m_tarih, &QLineEdit::textChanged, this, [this](const QString& t) {
        const QDate d = QDate::fromString(t.trimmed(), kDay);
        if (d.isValid() && (!m_day || d != *m_day)) {
            m_day = d;
            refresh();
        }
    });
    QPushButton* ekle = button(this, "btnEkle", QStringLiteral("Ekle (Tah.Ted.)"));
    setButtonRole(ekle, ButtonRole::Primary);
    QPushButton* tumu = button(this, "btnTumu", QStringLiteral("Tümü"));
    // The cash reports and the desk transfers come with their own screens.
    QPushButton* raporlar = button(this, "btnKasaRaporlari", QStringLiteral("Kasa Raporları"));
    QPushButton* devir = button(this, "btnKasaDevir", QStringLiteral("Kasa Devir"));
    raporlar->hide();
    devir->hide();
    QPushButton* kapat = button(this, "btnKapat", QStringLiteral("Kapat"));
    connect(ekle, &QPushButton::clicked, this, &kasaislem_frm::btnEkleClick);
    connect(tumu, &QPushButton::clicked, this, &kasaislem_frm::btnTumuClick);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Tarih"), this));
    top->addWidget(m_tarih);
    top->addWidget(tumu);
    top->addStretch(1);
    top->addWidget(ekle);
    top->addWidget(raporlar);
    top->addWidget(devir);
    top->addWidget(kapat);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgKasa"));
    // Eight pages: their tabs share the width of the smallest screen.
    m_pages->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 10px 8px; min-width: 0; }"));
    // Each grid is made through cashgrid::make under its own object name.
    m_kasalar = cashgrid::make(QStringLiteral("grdKasalar"), this);
    m_tahsilat = cashgrid::make(QStringLiteral("grdTahsilat"), this);
    m_tediye = cashgrid::make(QStringLiteral("grdTediye"), this);
    m_masraf = cashgrid::make(QStringLiteral("grdMasraf"), this);
    m_genel = cashgrid::make(QStringLiteral("grdGenelDurum"), this);
    m_gunluk = cashgrid::make(QStringLiteral("grdGunlukDurum"), this);
    m_sorgu = cashgrid::make(QStringLiteral("grdKasaSorgu"), this);
    m_tarihler = cashgrid::make(QStringLiteral("grdTarih"), this);
    m_tahsilatSum = new QLabel(this);
    m_tediyeSum = new QLabel(this);
    m_masrafSum = new QLabel(this);
    m_sorguSum = new QLabel(this);
    m_pages->addTab(m_kasalar, QStringLiteral("Kasalar"));
    m_pages->addTab(page(this, m_tahsilat, m_tahsilatSum), QStringLiteral("Tahsilatlar"));
    m_pages->addTab(page(this, m_tediye, m_tediyeSum), QStringLiteral("Tediyeler"));
    m_pages->addTab(buildExpensePage(), QStringLiteral("Masraflar"));
    m_pages->addTab(m_genel, QStringLiteral("Kasalar Genel Durum"));
    m_pages->addTab(m_gunluk, QStringLiteral("Günlük Durum"));
    m_pages->addTab(page(this, m_sorgu, m_sorguSum), QStringLiteral("Kasa Sorgu"));
    m_pages->addTab(m_tarihler, QStringLiteral("Tarih"));

    // A single touch on a desk row switches desk. Collections and payments need a double touch. A
    // single touch on an expense loads it into the fields below.
    connect(m_kasalar, &QTableWidget::cellClicked, this,
            [this](int row, int) { deskClicked(row); });
    // g is captured, so movementDblClick reads the key from the grid that was touched.
    for (QTableWidget* g : {m_tahsilat, m_tediye})
        connect(g, &QTableWidget::cellDoubleClicked, this,
                [this, g](int row, int) { movementDblClick(g, row); });
    connect(m_masraf, &QTableWidget::cellClicked, this,
            [this](int row, int) { expenseClicked(row); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pages, 1);
    screenfit::addCaptionBar(this, true);
    screenfit::fillScreen(this);
}

// m_masraf and m_masrafSum are created in build before this runs. They must exist here, because
// they head the page above the entry fields.
QWidget* kasaislem_frm::buildExpensePage()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_masraf, 1);
    l->addWidget(m_masrafSum);
    auto box = [w](const char* name, const QString& caption, TouchEntry entry) {
        auto* e = new QLineEdit(w);
        e->setObjectName(QString::fromLatin1(name));
        e->setMinimumHeight(touch::targetSize);
        e->setPlaceholderText(caption);
        enterByTouch(e, caption, entry);
        return e;
    };
    m_mTarih = box("edtMasrafTarih", QStringLiteral("Tarih"), TouchEntry::Date);
    m_mTarih->setMaximumWidth(150);
    m_mDetay = box("edtMasrafDetay", QStringLiteral("Detay"), TouchEntry::Text);
    m_mDetay->setMaxLength(50);
    m_mTutar = box("edtMasrafTutar", QStringLiteral("Tutar"), TouchEntry::Decimal);
    m_mTutar->setMaximumWidth(130);
    m_mYeri = new QComboBox(w);
    m_mYeri->setObjectName(QStringLiteral("cmbMasrafYeri"));
    m_mOdeme = new QComboBox(w);
    m_mOdeme->setObjectName(QStringLiteral("cmbMasrafOdeme"));
    // A combo shows its placeholder while its index is -1, which refresh and clearExpense set.
    m_mYeri->setPlaceholderText(QStringLiteral("Masraf Yeri"));
    m_mOdeme->setPlaceholderText(QStringLiteral("Ödeme Tipi"));
    for (QComboBox* c : {m_mYeri, m_mOdeme}) {
        c->setMinimumHeight(touch::targetSize);
        fingerSizedItems(c);
    }
    auto* fields = new QHBoxLayout;
    fields->addWidget(m_mTarih);
    fields->addWidget(m_mDetay, 2);
    fields->addWidget(m_mYeri, 1);
    fields->addWidget(m_mOdeme, 1);
    fields->addWidget(m_mTutar);
    QPushButton* yeni = button(w, "btnMasrafYeni", QStringLiteral("Yeni"));
    QPushButton* kaydet = button(w, "btnMasrafKaydet", QStringLiteral("Kaydet"));
    setButtonRole(kaydet, ButtonRole::Primary);
    QPushButton* sil = button(w, "btnMasrafSil", QStringLiteral("Sil"));
    setButtonRole(sil, ButtonRole::Danger);
    connect(yeni, &QPushButton::clicked, this, &kasaislem_frm::clearExpense);
    connect(kaydet, &QPushButton::clicked, this, &kasaislem_frm::btnMasrafKaydetClick);
    connect(sil, &QPushButton::clicked, this, &kasaislem_frm::btnMasrafSilClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(yeni);
    buttons->addWidget(kaydet);
    buttons->addWidget(sil);
    buttons->addStretch(1);
    l->addLayout(fields);
    l->addLayout(buttons);
    return w;
}

bool kasaislem_frm::run()
{
    try {
        // A cancelled prompt returns false without showing the screen.
        if (!CashDesk(m_t).authorise())
            return false;
        m_day = m_t.clock.today();
        m_tarih->setText(m_day->toString(kDay));
        // With no desk chosen, refresh picks the first one.
        m_kasa.clear();
        m_pages->setCurrentIndex(0);
        refresh();
    } catch (const Error& e) {
        m_t.ui.tell(e.text());
        return false;
    }
    // Returns true after the dialog closes, whatever its result.
    screenfit::fitOnScreen(this);
    exec();
    return true;
}

void kasaislem_frm::refresh()
{
    try {
        CashDesk desk(m_t);
        const DataSet kasalar = desk.kasalar();
        cashgrid::fill(m_kasalar, kasalar,
                       {{s("KASAADI"), s("Kasa Adı")}, {s("ACIKLAMA"), s("Açıklama")}});
        // Until a desk is touched, the lists follow the first one.
        if (m_kasa.isEmpty() && !kasalar.rows.isEmpty())
            m_kasa = kasalar.rows.first().value(0).toString();
        // The title names the chosen desk once there is one.
        setWindowTitle(m_kasa.isEmpty() ? QStringLiteral("Kasa Işlemleri Listesi") : m_kasa);
        // m_day is empty after "Tümü".
        const DataSet in = desk.tahsilatlar(m_kasa, m_day);
        cashgrid::fill(m_tahsilat, in, kMovementColumns);
        cashgrid::footer(m_tahsilatSum, in, {{s("Alacak"), s("Tahsilat")}});
        const DataSet out = desk.tediyeler(m_kasa, m_day);
        cashgrid::fill(m_tediye, out, paymentColumns());
        cashgrid::footer(m_tediyeSum, out, {{s("Borc"), s("Tutar")}});
        const DataSet ex = desk.masraflar(m_kasa, m_day);
        cashgrid::fill(m_masraf, ex,
                       {{s("KAYIT_NO"), s("No")},
                        {s("Tarih"), s("Tarih")},
                        {s("Saat"), s("Saat")},
                        {s("Detay"), s("Detay")},
                        {s("AADI"), s("Masraf Yeri")},
                        {s("Q_odemetipi"), s("Ödeme Tipi")},
                        {s("Borc"), s("Tutar")}});
        cashgrid::footer(m_masrafSum, ex, {{s("Borc"), s("Tutar")}});
        // The general balances ignore both the chosen desk and the chosen day.
        cashgrid::fill(m_genel, desk.genelDurum(), kBalanceColumns);
        cashgrid::Columns daily = kBalanceColumns;
        daily[1] = {s("Q_odemetipi"), s("P.Birim")};
        // The daily balances always use today from the clock, not m_day.
        cashgrid::fill(m_gunluk, desk.gunlukDurum(m_t.clock.today()), daily);
        // This query filters by day only, so it covers every desk.
        const DataSet all = desk.kasaSorgu(m_day);
        cashgrid::fill(m_sorgu, all,
                       {{s("KAYIT_NO"), s("KAYIT_NO")},
                        {s("HESADI"), s("Kasa")},
                        {s("Q_odemetipi"), s("Ödemetipi")},
                        {s("Saat"), s("Saat")},
                        {s("Tarih"), s("Tarih")},
                        {s("Detay"), s("Detay")},
                        {s("Borc"), s("Borc")},
                        {s("Alacak"), s("Alacak")},
                        {s("AADI"), s("AADI")}});
        cashgrid::footer(m_sorguSum, all, {{s("Borc"), s("Borc")}, {s("Alacak"), s("Alacak")}});
        // The per-day totals are filled only when every day is shown. With a chosen day this page
        // is emptied.
        if (!m_day)
            cashgrid::fill(m_tarihler, desk.tarihler(),
                           {{s("Tarih"), s("Tarih")},
                            {s("Q_odemetipi"), s("Ödeme Tipi")},
                            {s("Borc"), s("Borc")},
                            {s("Alacak"), s("Alacak")},
                            {s("Bakiye"), s("Bakiye")}});
        else
            m_tarihler->setRowCount(0);
        // The expense combos are refilled on each refresh and left unselected, so their
        // placeholders show.
        m_mYeri->clear();
        m_mYeri->addItems(desk.expensePlaces());
        m_mYeri->setCurrentIndex(-1);
        m_mOdeme->clear();
        m_mOdeme->addItems(desk.paymentTypes());
        m_mOdeme->setCurrentIndex(-1);
        // No earlier expense row stays touched, so "Sil" does nothing until a row is touched
        // again.
        m_masrafKey = 0;
    } catch (const Error& e) {
        m_t.ui.tell(e.text());
    }
}

void kasaislem_frm::deskClicked(int row)
{
    // Column 0 holds KASAADI. A missing item, as for a row with no cell, is ignored.
    const QTableWidgetItem* item = m_kasalar->item(row, 0);
    if (!item)
        return;
    m_kasa = item->text();
    refresh();
}

void kasaislem_frm::btnTumuClick()
{
    m_day.reset();
    // Signals are blocked, so clearing the field emits no textChanged while m_day is already
    // empty.
    m_tarih->blockSignals(true);
    m_tarih->clear();
    m_tarih->blockSignals(false);
    refresh();
}

void kasaislem_frm::btnEkleClick()
{
    // Made here unless setEntryScreen supplied one.
    if (!m_entry)
        m_entry = new kasagiris_frm(m_t, this);
    m_entry->openNew();
    screenfit::fitOnScreen(m_entry);
    m_entry->exec();
    // Refreshes whether the dialog was saved or closed, so a new movement shows at once.
    refresh();
}

void kasaislem_frm::movementDblClick(QTableWidget* grid, int row)
{
    const qint64 k = cashgrid::key(grid, row);
    // A row without a key is not opened.
    if (k == 0)
        return;
    try {
        // Rows that belong to a desk transfer are refused here.
        if (CashDesk(m_t).isTransfer(k)) {
            m_t.ui.tell(QStringLiteral("Bu satır bir kasa devrinin parçasıdır; kasa devri "
                                       "Kasa Devir ekranında açılır."));
            return;
        }
    } catch (const Error& e) {
        m_t.ui.tell(e.text());
        return;
    }
    if (!m_entry)
        m_entry = new kasagiris_frm(m_t, this);
    // A false return has already shown its message, so the dialog is not shown.
    if (m_entry->openEdit(k)) {
        screenfit::fitOnScreen(m_entry);
        m_entry->exec();
    }
    refresh();
}

void kasaislem_frm::clearExpense()
{
    // With the key at 0, "Sil" does nothing until a row is touched.
    m_masrafKey = 0;
    m_mTarih->clear();
    m_mDetay->clear();
    m_mYeri->setCurrentIndex(-1);
    m_mOdeme->setCurrentIndex(-1);
    m_mTutar->clear();
    m_masraf->clearSelection();
}

void kasaislem_frm::expenseClicked(int row)
{
    // The column indexes below follow the expense columns set in refresh: 1 Tarih, 3 Detay, 4
    // Masraf Yeri, 5 Ödeme Tipi and 6 Tutar.
    m_masrafKey = cashgrid::key(m_masraf, row);
    auto text = [this, row](int column) {
        const QTableWidgetItem* i = m_masraf->item(row, column);
        return i ? i->text() : QString();
    };
    m_mTarih->setText(text(1));
    m_mDetay->setText(text(3));
    // A place or type that is no longer listed gives -1, which leaves the combo on its
    // placeholder.
    m_mYeri->setCurrentIndex(m_mYeri->findText(text(4)));
    m_mOdeme->setCurrentIndex(m_mOdeme->findText(text(5)));
    // For example, a shown "12.500" goes into the field as "12500".
    QString amount = text(6);
    amount.remove(u'.'); // the grid groups thousands
    m_mTutar->setText(amount);
}

void kasaislem_frm::btnMasrafKaydetClick()
{
    try {
        ExpenseRow row;
        // This is the touched row's key, or 0 after "Yeni", a save or a refresh.
        row.kayitNo = m_masrafKey;
        const QString day = m_mTarih->text().trimmed();
        // Uses the same rule as the entry dialog. An empty date stays null, and any other text
        // must match kDay.
        if (!day.isEmpty()) {
            row.tarih = QDate::fromString(day, kDay);
            if (!row.tarih.isValid())
                throw UserError(QStringLiteral("Tarih geçersiz: \"%1\" (gg.aa.yyyy)").arg(day));
        }
        row.detay = m_mDetay->text();
        row.masrafYeri = m_mYeri->currentText();
        row.odemetipi = m_mOdeme->currentText();
        row.tutar = m_mTutar->text();
        // The row is saved under the desk currently chosen.
        CashDesk(m_t).saveExpenseRow(m_kasa, row);
        refresh();
        // Reached only on success. On an error the fields keep what was typed.
        clearExpense();
    } catch (const Error& e) {
        m_t.ui.tell(e.text());
    }
}

void kasaislem_frm::btnMasrafSilClick()
{
    // Only a touched row can be deleted.
    if (m_masrafKey == 0)
        return;
    try {
        // A false result keeps the fields and the key.
        if (CashDesk(m_t).removeExpenseRow(m_masrafKey)) {
            refresh();
            clearExpense();
        }
    } catch (const Error& e) {
        m_t.ui.tell(e.text());
    }
}
