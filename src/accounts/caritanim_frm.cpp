/*
 * Builds the card maintenance dialog from four tabs: the cards, the bank details of one card, the
 * cards again as POS fields, and a bar chart of balances. The card and POS tabs are two
 * DefinitionPanels over the same list, save and delete callbacks, and a save on either reloads the
 * other. The bank tab works on m_bankNumber, the HESNO of the card selected when that tab is
 * opened. The buttons recompute totals, run the monthly posting or print the card list, each
 * through guarded so that an Error becomes a message, and the chart is built only while its tab,
 * index 3, is current.
 */
#include "accounts/caritanim_frm.h"

#include <algorithm>

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include "accounts/account_printouts.h"
#include "accounts/card_pages.h"
#include "accounts/customer_accounts.h"
#include "admin/definition_panel.h"
#include "core/errors.h"
#include "core/interaction.h"
#include "reports/report_document.h"
#include "reports/report_preview_view.h"
#include "ui/screen_fit.h"
#include "ui/style.h"

using namespace ostrima;

caritanim_frm::caritanim_frm(const Terminal& terminal, QWidget* parent)
    : QDialog(parent), m_t(terminal)
{
    setObjectName(QStringLiteral("caritanim_frm"));
    setWindowTitle(QStringLiteral("Cari Kartlar"));
    setModal(true);

    // An empty key from the panel means a new card and is passed on as id 0; the saved card's id
    // comes back as the row's new key.
    const auto saveCard = [this](const QStringList& key, const TypedValues& typed) {
        CustomerAccounts accounts(m_t);
        const qint64 id = key.isEmpty() ? 0 : key.first().toLongLong();
        return QStringList{QString::number(cardpages::saveCard(accounts, id, typed))};
    };
    const auto listCards = [this] {
        CustomerAccounts accounts(m_t);
        return cardpages::cardRows(accounts);
    };
    const auto removeCard = [this](const QStringList& key) {
        // Deletes by the card id held in the key's first element.
        CustomerAccounts(m_t).deleteCard(key.first().toLongLong());
    };
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgcCari"));
    m_cards = new DefinitionPanel(QStringLiteral("cariKartlar"), cardpages::cardFields(),
                                  cardpages::kListedCardFields, listCards, saveCard, removeCard,
                                  this);
    m_pages->addTab(m_cards, QStringLiteral("Cari Kartlar"));

    auto* bankPage = new QWidget(this);
    auto* bankLayout = new QVBoxLayout(bankPage);
    m_bankOf = new QLabel(bankPage);
    m_bankOf->setObjectName(QStringLiteral("lblBankaCari"));
    m_bankOf->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    bankLayout->addWidget(m_bankOf);
    m_bank = new DefinitionPanel(
        QStringLiteral("bankaBilgileri"), cardpages::bankFields(), cardpages::kListedBankFields,
        [this] {
            // With no card chosen, the list is empty rather than a query with an empty number.
            if (m_bankNumber.isEmpty())
                return std::vector<AdminRow>();
            CustomerAccounts accounts(m_t);
            return cardpages::bankRows(accounts, m_bankNumber);
        },
        [this](const QStringList& key, const TypedValues& typed) {
            CustomerAccounts accounts(m_t);
            const qint64 id = key.isEmpty() ? 0 : key.first().toLongLong();
            // Bank rows are saved under m_bankNumber, the card chosen when the tab was opened, not
            // the card selected now.
            return QStringList{
                QString::number(cardpages::saveBank(accounts, m_bankNumber, id, typed))};
        },
        [this](const QStringList& key) {
            CustomerAccounts(m_t).deleteBankDetail(key.first().toLongLong());
        },
        bankPage);
    bankLayout->addWidget(m_bank, 1);
    m_pages->addTab(bankPage, QStringLiteral("Banka Bilgileri"));

    m_pos = new DefinitionPanel(QStringLiteral("posSistemi"), cardpages::posFields(),
                                cardpages::kListedPosFields, listCards, saveCard, removeCard,
                                this);
    m_pages->addTab(m_pos, QStringLiteral("Pos Sistemi"));
    // The totals and the credit used are the system's own (refresh, closings): shown, not typed.
    for (auto [panel, column] : {std::pair{m_cards, "Borc"}, std::pair{m_cards, "Alacak"},
                                 std::pair{m_cards, "Bakiye"}, std::pair{m_pos, "usedkredi"}})
        if (auto* box = qobject_cast<QLineEdit*>(panel->editor(QString::fromLatin1(column))))
            box->setReadOnly(true);

    m_chart = new QChartView(this);
    m_chart->setObjectName(QStringLiteral("grafik"));
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_pages->addTab(m_chart, QStringLiteral("Grafik"));
    connect(m_pages, &QTabWidget::currentChanged, this, &caritanim_frm::pageChanged);
    // Each panel reloads the other after a save, so both views of the same cards show the stored
    // values.
    connect(m_cards, &DefinitionPanel::saved, this, [this] { m_pos->reload(); });
    connect(m_pos, &DefinitionPanel::saved, this, [this] { m_cards->reload(); });

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(150, touch::targetSize + 8);
        return b;
    };
    QPushButton* cikis = button("btnCikis", QStringLiteral("&Çıkış"));
    QPushButton* ba = button("btnBAGuncelle", QStringLiteral("b.a.Güncelle"));
    QPushButton* yazdir = button("btnYazdir", QStringLiteral("Yazdır"));
    QPushButton* aylik = button("btnAylik", QStringLiteral("Aylık Borçlandırma"));
    // The card list through the report engine ("carikartlar" in reports/).
    connect(yazdir, &QPushButton::clicked, this, [this] {
        guarded([this] { showReportPreview(*cardListPrintout(m_t, QDir::currentPath()), this); });
    });
    connect(cikis, &QPushButton::clicked, this, &QDialog::reject);
    connect(ba, &QPushButton::clicked, this, [this] {
        guarded([this] {
            // The wait cursor is restored on both paths, and the rethrow lets guarded report the
            // Error; after success both panels are reloaded, and the chart as well if its tab is
            // current.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            try {
                CustomerAccounts(m_t).refreshTotals();
            } catch (...) {
                QApplication::restoreOverrideCursor();
                throw;
            }
            QApplication::restoreOverrideCursor();
            reloadAll();
        });
    });
    connect(aylik, &QPushButton::clicked, this, [this] {
        guarded([this] {
            int posted = 0;
            // monthlyPosting fills `posted` with the number of cards written, and the message
            // appears only when it returns true: posted 12 reads "12 cari karta aylık hareket
            // yazıldı."
            if (CustomerAccounts(m_t).monthlyPosting(&posted))
                m_t.ui.tell(QStringLiteral("%1 cari karta aylık hareket yazıldı.").arg(posted));
        });
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ba);
    buttons->addWidget(aylik);
    buttons->addWidget(yazdir);
    buttons->addStretch(1);
    buttons->addWidget(cikis);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    screenfit::addCaptionBar(this, true);
    screenfit::fillScreen(this);
}

template <typename Action>
void caritanim_frm::guarded(Action action)
{
    try {
        action();
    } catch (const Error& e) {
        m_t.ui.tell(e.text());
    }
}

void caritanim_frm::run()
{
    // Always starts on the first tab with freshly loaded lists, then blocks until the dialog
    // closes.
    m_pages->setCurrentIndex(0);
    reloadAll();
    exec();
}

void caritanim_frm::reloadAll()
{
    m_cards->reload();
    m_pos->reload();
    // Index 3 is the chart tab; the chart is redrawn here only when that tab is current, and
    // otherwise on entering it.
    if (m_pages->currentIndex() == 3)
        drawChart();
}

QString caritanim_frm::selectedNumber() const
{
    // Empty when no card row is selected; otherwise the HESNO value is read from the card panel.
    const QStringList key = m_cards->selectedKey();
    if (key.isEmpty())
        return {};
    return m_cards->typed(QStringLiteral("HESNO"));
}

void caritanim_frm::pageChanged(int index)
{
    if (index == 1) {
        // The bank details of the card selected on "Cari Kartlar".
        m_bankNumber = selectedNumber();
        m_bankOf->setText(m_bankNumber.isEmpty()
                              ? QStringLiteral("Önce \"Cari Kartlar\" sayfasında bir kart seçiniz")
                              : QStringLiteral("%1 — %2").arg(
                                    m_bankNumber, m_cards->typed(QStringLiteral("HESADI"))));
        // Without a card the bank panel is disabled, so nothing can be saved under an empty
        // number; it is reloaded either way to show the chosen card's rows or none.
        m_bank->setEnabled(!m_bankNumber.isEmpty());
        m_bank->reload();
    } else if (index == 3) {
        guarded([this] { drawChart(); });
    }
}

void caritanim_frm::drawChart()
{
    // One category per balances row, labelled "Grup: HESADI", with a Borc, an Alacak and a Bakiye
    // bar each.
    const DataSet rows = CustomerAccounts(m_t).balances();
    const int grup = rows.column(QStringLiteral("Grup"));
    const int name = rows.column(QStringLiteral("HESADI"));
    auto* borc = new QBarSet(QStringLiteral("Borc"));
    auto* alacak = new QBarSet(QStringLiteral("Alacak"));
    auto* bakiye = new QBarSet(QStringLiteral("Bakiye"));
    QStringList categories;
    // low and high start at 0, so the axis always includes zero: values 200, -50 and 150 give a
    // range from -50 to 200.
    double low = 0, high = 0;
    for (const QVariantList& r : rows.rows) {
        categories << r[grup].toString() + QStringLiteral(": ") + r[name].toString();
        const double b = r[rows.column(QStringLiteral("Borc"))].toDouble();
        const double a = r[rows.column(QStringLiteral("Alacak"))].toDouble();
        const double k = r[rows.column(QStringLiteral("Bakiye"))].toDouble();
        *borc << b;
        *alacak << a;
        *bakiye << k;
        low = std::min({low, b, a, k});
        high = std::max({high, b, a, k});
    }
    auto* series = new QBarSeries;
    // The order the sets are appended in is the order of the bars in each category and of the
    // legend.
    series->append(alacak);
    series->append(bakiye);
    series->append(borc);
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(QStringLiteral("Borç, alacak ve bakiye (gruplara göre)"));
    auto* axisX = new QBarCategoryAxis;
    axisX->append(categories);
    axisX->setLabelsAngle(-60);
    chart->addAxis(axisX, Qt::AlignBottom);
    series->attachAxis(axisX);
    auto* axisY = new QValueAxis;
    // When every value is 0, or there are no rows, low equals high, so the range becomes low to
    // low+1 instead of an empty one.
    axisY->setRange(low, high > low ? high : low + 1);
    axisY->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(axisY, Qt::AlignLeft);
    series->attachAxis(axisY);
    chart->legend()->setAlignment(Qt::AlignTop);
    // The new chart is set before the old one is deleted, because the view gives up the previous
    // chart without deleting it.
    QChart* old = m_chart->chart();
    m_chart->setChart(chart);
    delete old;
}
