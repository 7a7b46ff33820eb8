/*
 * Builds the modal payment dialog with two tabs. The tender page paints a Payment model and passes
 * each row touch, keypad key and closing button to it. The exchange page keeps its own two
 * AmountEntry values and saves through CurrencyExchange. run() binds the model for one exec(), and
 * the claim timer runs for just as long, so the table's payment claim stays this terminal's. Model
 * actions go through act(), which clears the message line, tells any Error through the terminal's
 * interaction and repaints. The dialog ends only through accept() after a closing, or through
 * Kapat.
 */
#include "settlement/hesap_frm.h"

#include <functional>

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/errors.h"
#include "core/interaction.h"
#include "core/number_format.h"
#include "core/terminal.h"
#include "settlement/currency_exchange.h"
#include "ui/screen_fit.h"
#include "ui/style.h"

using namespace ostrima;
using namespace Qt::StringLiterals;

namespace {

// Touch button used on both pages. It takes no focus and is never auto-default, so a key press
// cannot move focus or fire a button through Enter. It grows with the layout above the given
// minimum size.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption,
                    ButtonRole role = ButtonRole::Normal, int minHeight = 64)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(touch::targetSize, minHeight);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setButtonRole(b, role);
    return b;
}

// Display field that is read-only and takes no focus, so values change only through the keypads
// and the model. Presses on some of these fields are caught in eventFilter to pick the keypad's
// target.
QLineEdit* field(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setMinimumHeight(52);
    e->setStyleSheet(u"font-size: 24px; font-weight: bold;"_s);
    return e;
}

QLabel* label(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(u"font-size: 18px;"_s);
    return l;
}

// The keypad: digits, "00", ".", "Sil" and the back key; `extra` keys fill its last row.
QGridLayout* keypad(QWidget* parent, const QString& prefix,
                    const std::function<void(const QString&)>& touched)
{
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    // A null cell leaves its place empty. The last row's third and fourth columns stay free for
    // the caller, and the payment page puts Tümü and Kalan there.
    const char* rows[4][4] = {{"7", "8", "9", "<"},
                              {"4", "5", "6", "Sil"},
                              {"1", "2", "3", "."},
                              {"0", "00", nullptr, nullptr}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (!rows[r][c])
                continue;
            const QString key = QString::fromLatin1(rows[r][c]);
            const QString caption = key == u"<"_s ? u"⌫"_s : key;
            // The object name is the prefix plus the key, except that < becomes Geri and . becomes
            // Nokta. With btnTus this gives btnTus7, btnTus00, btnTusSil, btnTusGeri and
            // btnTusNokta. The callback still receives the raw key text, so the back key reports
            // <.
            QString name = prefix + key;
            if (key == u"<"_s)
                name = prefix + u"Geri"_s;
            else if (key == u"."_s)
                name = prefix + u"Nokta"_s;
            auto* b = button(parent, name, caption,
                             key == u"Sil"_s || key == u"<"_s ? ButtonRole::Danger
                                                               : ButtonRole::Key);
            b->setStyleSheet(u"font-size: 24px; font-weight: bold;"_s);
            // key is captured by value for each button, so each button reports its own key.
            QObject::connect(b, &QPushButton::clicked, parent, [touched, key] { touched(key); });
            grid->addWidget(b, r, c);
        }
    }
    return grid;
}

} // namespace

hesap_frm::hesap_frm(const Terminal& terminal, QWidget* parent)
    : QDialog(parent), m_terminal(terminal), m_ui(terminal.ui)
{
    setObjectName(u"hesap_frm"_s);
    setWindowTitle(u"Hesap Ödeme"_s);
    setModal(true);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"pgOdeme"_s);
    m_pages->setStyleSheet(u"QTabBar::tab { min-height: 44px; min-width: 200px; font-size: 18px; }"_s);

    // --- the payment page ---
    auto* pay = new QWidget(m_pages);
    pay->setObjectName(u"tsOdeme"_s);
    m_grid = new QTableWidget(0, 2, pay);
    m_grid->setObjectName(u"dbgrd1"_s);
    m_grid->setHorizontalHeaderLabels({u"Ödeme"_s, u"Tutar"_s});
    m_grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->verticalHeader()->setDefaultSectionSize(52);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->setStyleSheet(u"QTableWidget { font-size: 20px; }"_s);
    // A row touch only selects that row in the model. act() then repaints, so the grid's selection
    // follows the model's current row.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) {
        act([this, row] { m_model->selectRow(row); });
    });
    m_notice = new QLabel(pay);
    m_notice->setObjectName(u"lblUyari"_s);
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(u"color: #c62828; font-size: 16px; font-weight: bold;"_s);
    m_notice->hide();

    m_due = field(pay, u"tutar_ed"_s);
    m_received = field(pay, u"puzeri"_s);
    // The received field is read-only. eventFilter catches a press on it and makes the received
    // amount the keypad's target.
    m_received->installEventFilter(this);
    m_received->setStyleSheet(m_received->styleSheet() + u" background: #fffde7;"_s);
    m_change = field(pay, u"p1"_s);
    auto* amounts = new QGridLayout;
    amounts->addWidget(label(pay, u"G.Toplam"_s), 0, 0);
    amounts->addWidget(m_due, 0, 1);
    amounts->addWidget(label(pay, u"Alınan"_s), 1, 0);
    amounts->addWidget(m_received, 1, 1);
    amounts->addWidget(label(pay, u"Para Üstü"_s), 2, 0);
    amounts->addWidget(m_change, 2, 1);
    amounts->setColumnStretch(1, 1);

    // Payment keys go to keyTouched, which turns a refusal text from the model into a UserError
    // that act() shows.
    QGridLayout* keys = keypad(pay, u"btnTus"_s, [this](const QString& k) { keyTouched(k); });
    auto* tumu = button(pay, u"btn4"_s, u"Tümü"_s, ButtonRole::Primary);
    auto* kalan = button(pay, u"btn5"_s, u"Kalan"_s, ButtonRole::Primary);
    connect(tumu, &QPushButton::clicked, this, [this] { act([this] { m_model->tumu(); }); });
    connect(kalan, &QPushButton::clicked, this, [this] { act([this] { m_model->kalan(); }); });
    keys->addWidget(tumu, 3, 2);
    keys->addWidget(kalan, 3, 3);

    m_message = new QLabel(pay);
    m_message->setObjectName(u"lblMesaj"_s);
    m_message->setWordWrap(true);
    m_message->setMinimumHeight(24);
    m_message->setStyleSheet(u"color: #c62828; font-size: 15px;"_s);

    auto* right = new QVBoxLayout;
    right->addLayout(amounts);
    right->addLayout(keys, 1);
    right->addWidget(m_message);
    auto* left = new QVBoxLayout;
    left->addWidget(m_grid, 1);
    left->addWidget(m_notice);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 5);
    top->addLayout(right, 6);

    // The ways out. "&Fatura" waits for its screen.
    auto* hesapAl = button(pay, u"btn1"_s, u"Hesap Al"_s, ButtonRole::Primary, 72);
    auto* secKapat = button(pay, u"SpeedButton1"_s, u"Seç Kapat"_s, ButtonRole::Normal, 72);
    m_roomCharge = button(pay, u"btn7"_s, u"Oda Kredi"_s, ButtonRole::Normal, 72);
    auto* ikram = button(pay, u"btn_ikram"_s, u"Ikram"_s, ButtonRole::Normal, 72);
    auto* odenmez = button(pay, u"btn_odenmez"_s, u"Ödenmez"_s, ButtonRole::Normal, 72);
    auto* fatura = button(pay, u"btn3"_s, u"&Fatura"_s, ButtonRole::Normal, 72);
    auto* kapat = button(pay, u"btn2"_s, u"&Kapat"_s, ButtonRole::Danger, 72);
    // Fatura stays hidden. The room-charge button starts hidden, and paint() shows it whenever the
    // view allows a room charge.
    for (QPushButton* hidden : {fatura, m_roomCharge})
        hidden->hide();
    hesapAl->setStyleSheet(u"font-size: 22px; font-weight: bold;"_s);
    // Each closing's result goes to closedWith, which accepts the dialog only if the table closed.
    // A refusal throws inside act(), and the screen stays open.
    connect(hesapAl, &QPushButton::clicked, this,
            [this] { act([this] { closedWith(m_model->hesapAl()); }); });
    connect(secKapat, &QPushButton::clicked, this,
            [this] { act([this] { closedWith(m_model->secKapat()); }); });
    connect(m_roomCharge, &QPushButton::clicked, this,
            [this] { act([this] { closedWith(m_model->odaKredi()); }); });
    connect(ikram, &QPushButton::clicked, this,
            [this] { act([this] { closedWith(m_model->ikram()); }); });
    connect(odenmez, &QPushButton::clicked, this,
            [this] { act([this] { closedWith(m_model->odenmez()); }); });
    // If kapat() throws, act() catches the error before the reject line is reached, so the dialog
    // stays open. QDialog::reject is called by name because this class's own reject() does
    // nothing.
    connect(kapat, &QPushButton::clicked, this, [this] {
        act([this] {
            m_model->kapat();
            QDialog::reject();
        });
    });
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(10);
    for (QPushButton* b : {ikram, odenmez, fatura, m_roomCharge, secKapat, kapat})
        bottom->addWidget(b, 1);
    bottom->addWidget(hesapAl, 2);

    auto* payLayout = new QVBoxLayout(pay);
    payLayout->addLayout(top, 1);
    payLayout->addLayout(bottom);
    m_pages->addTab(pay, u"Hesap Ödeme"_s);

    // --- the currency exchange page ---
    auto* ex = new QWidget(m_pages);
    ex->setObjectName(u"tsDoviz"_s);
    m_currency = new QComboBox(ex);
    m_currency->setObjectName(u"dvz"_s);
    m_currency->setMinimumHeight(52);
    m_currency->setStyleSheet(u"font-size: 22px;"_s);
    // activated is emitted only on the user's choice, not when run() fills the list, so run()
    // calls currencyChosen() itself.
    connect(m_currency, &QComboBox::activated, this, [this] { currencyChosen(); });
    m_rate = field(ex, u"fiy"_s);
    m_amount = field(ex, u"mik"_s);
    m_local = field(ex, u"topla"_s);
    // A press on the rate or amount field switches which entry the exchange keypad types into.
    for (QLineEdit* e : {m_rate, m_amount})
        e->installEventFilter(this);
    auto* form = new QGridLayout;
    form->addWidget(label(ex, u"Döviz Tipi"_s), 0, 0);
    form->addWidget(m_currency, 0, 1);
    form->addWidget(label(ex, u"Günlük Kur"_s), 1, 0);
    form->addWidget(m_rate, 1, 1);
    form->addWidget(label(ex, u"Miktar"_s), 2, 0);
    form->addWidget(m_amount, 2, 1);
    form->addWidget(label(ex, u"Tutar"_s), 3, 0);
    form->addWidget(m_local, 3, 1);
    auto* tl = label(ex, u"TL"_s);
    tl->setObjectName(u"lbldz1"_s);
    form->addWidget(tl, 3, 2);
    form->setColumnStretch(1, 1);
    m_exchangeMessage = new QLabel(ex);
    m_exchangeMessage->setObjectName(u"lblDovizMesaj"_s);
    m_exchangeMessage->setWordWrap(true);
    m_exchangeMessage->setStyleSheet(u"font-size: 16px;"_s);
    auto* save = button(ex, u"AdvGlassButton1"_s, u"Kaydet"_s, ButtonRole::Primary, 72);
    connect(save, &QPushButton::clicked, this, [this] { saveExchange(); });
    auto* exLeft = new QVBoxLayout;
    exLeft->addLayout(form);
    exLeft->addWidget(m_exchangeMessage);
    exLeft->addStretch(1);
    exLeft->addWidget(save);
    QGridLayout* exKeys = keypad(ex, u"btnDvz"_s, [this](const QString& k) { exchangeKey(k); });
    auto* exLayout = new QHBoxLayout(ex);
    exLayout->addLayout(exLeft, 5);
    exLayout->addLayout(exKeys, 4);
    m_pages->addTab(ex, u"Döviz Bozdurma"_s);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    // No close box: the screen is left with "Kapat" or a closing.
    screenfit::addCaptionBar(this, false);
    screenfit::fillScreen(this);

    // The claim stays this terminal's while the screen is open.
    m_claimTimer = new QTimer(this);
    // The claim is refreshed every minute, well inside kPaymentClaimSeconds (300), so an open
    // screen keeps its claim fresh. A failed refresh is only written to the message line; no
    // dialog opens from a timer tick.
    m_claimTimer->setInterval(60 * 1000);
    connect(m_claimTimer, &QTimer::timeout, this, [this] {
        try {
            // m_model is null outside run(), so a tick with no model bound does nothing.
            if (m_model)
                m_model->keepClaim();
        } catch (const Error& e) {
            m_message->setText(e.text());
        }
    });
}

// Runs every model action. The message line is cleared first so an old refusal does not linger. An
// Error is told through the terminal's interaction and not rethrown. The view is read again only
// while the model reports itself open, so nothing is painted after a closing.
template <class F>
void hesap_frm::act(F action)
{
    m_message->clear();
    try {
        action();
    } catch (const Error& e) {
        m_ui.tell(e.text());
    }
    if (m_model && m_model->isOpen())
        paint();
}

// Binds model for one modal session and returns whether a closing ended it. m_closed is reset
// here, and only closedWith sets it.
bool hesap_frm::run(Payment& model)
{
    m_model = &model;
    m_closed = false;
    m_pages->setCurrentIndex(0);
    m_notice->setText(model.notice());
    m_notice->setVisible(!model.notice().isEmpty());
    m_message->clear();
    // The exchange page starts empty, on the first currency with today's rate.
    m_currency->clear();
    try {
        // If the currency list cannot be read, it stays empty and the error shows on the exchange
        // page only, so the payment page still opens.
        m_currency->addItems(CurrencyExchange(m_terminal).currencies());
    } catch (const Error& e) {
        m_exchangeMessage->setText(e.text());
    }
    // The amount starts at 0, which shows blank, and the rate field is not the target, so the
    // exchange keypad types the amount first. currencyChosen then loads the rate for the first
    // listed code.
    m_amountEntry.setText(u"0"_s);
    m_rateTarget = false;
    currencyChosen();
    paint();
    // The timer runs only while exec() does. m_model is cleared afterwards, so neither the timer
    // nor the event filter reaches the model after run() returns.
    m_claimTimer->start();
    exec();
    m_claimTimer->stop();
    m_model = nullptr;
    return m_closed;
}

// Replaces QDialog::reject with nothing, so the dialog leaves only through accept() or the
// explicit QDialog::reject in Kapat's handler.
void hesap_frm::reject()
{
    // Escape or a stray close: the screen stays; "Kapat" leaves it.
}

bool hesap_frm::eventFilter(QObject* watched, QEvent* event)
{
    // Only mouse presses are handled. Returning true swallows them. The received field reacts only
    // while a model is bound, and its press goes through act() like any other action.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_received && m_model) {
            act([this] { m_model->selectReceived(); });
            return true;
        }
        if (watched == m_rate || watched == m_amount) {
            m_rateTarget = watched == m_rate;
            paintExchange();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Rebuilds every grid row from the model's view on each call instead of patching cells, so the row
// count and amounts always match the model. setItem hands the new items to the table.
void hesap_frm::paint()
{
    const PaymentView v = m_model->view();
    m_grid->setRowCount(int(v.rows.size()));
    for (int i = 0; i < int(v.rows.size()); ++i) {
        const TenderRow& r = v.rows[i];
        auto* name = new QTableWidgetItem(r.odeme);
        // An amount never entered shows an empty cell. Any set value, 0 included, goes through
        // grouped2.
        auto* amount = new QTableWidgetItem(r.tutar ? numfmt::grouped2(*r.tutar) : QString());
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(i, 0, name);
        m_grid->setItem(i, 1, amount);
    }
    // selectRow is skipped on an empty grid. v.current is used as an index into the rows.
    if (!v.rows.empty())
        m_grid->selectRow(v.current);
    m_due->setText(numfmt::grouped2(v.due));
    // A received text of exactly 0 shows blank, as the exchange page's shown() does.
    m_received->setText(v.received == u"0"_s ? QString() : v.received);
    m_change->setText(v.change ? numfmt::grouped2(*v.change) : QString());
    // The received field turns blue while it is the keypad's target. Otherwise it is the pale
    // yellow it was built with.
    const bool onReceived = v.target == PaymentView::Target::Received;
    m_received->setStyleSheet(u"font-size: 24px; font-weight: bold; background: %1;"_s.arg(
        onReceived ? u"#bbdefb"_s : u"#fffde7"_s));
    m_roomCharge->setVisible(v.roomCharge);
    setWindowTitle(u"Hesap Ödeme — %1 %2"_s.arg(v.hall, v.table));
}

void hesap_frm::keyTouched(const QString& key)
{
    act([this, key] {
        const QString refusal = m_model->press(key);
        if (!refusal.isEmpty())
            throw UserError(refusal);
    });
}

// A result that is not closed leaves the screen open. A closed one sets m_closed, which run()
// returns, and ends exec().
void hesap_frm::closedWith(const CloseResult& r)
{
    if (!r.closed)
        return;
    m_closed = true;
    accept();
}

// Every choice resets the rate to 0 before the lookup. A currency without today's rate, or a
// failed lookup, then leaves the rate blank instead of keeping the previous currency's rate.
void hesap_frm::currencyChosen()
{
    m_rateEntry.setText(u"0"_s);
    const QString code = m_currency->currentText();
    if (!code.isEmpty()) {
        try {
            if (const std::optional<double> r = CurrencyExchange(m_terminal).rate(code)) {
                // Formats the rate with four decimals, then chops trailing zeros and then the
                // point: 32.5 gives 32.5000, then 32.5. 30 gives 30.0000, then 30., then 30. The
                // contains('.') check stops the loop once the point is gone, so the zeros of a
                // whole number stay.
                QString t = QString::number(*r, 'f', 4);
                while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
                    t.chop(1);
                m_rateEntry.setText(t);
            }
        } catch (const Error& e) {
            m_exchangeMessage->setText(e.text());
        }
    }
    paintExchange();
}

void hesap_frm::exchangeKey(const QString& key)
{
    // Keys go to whichever entry eventFilter chose last. A refusal text replaces the message, and
    // an empty one clears it.
    AmountEntry& entry = m_rateTarget ? m_rateEntry : m_amountEntry;
    const QString refusal = entry.press(key);
    m_exchangeMessage->setText(refusal);
    paintExchange();
}

void hesap_frm::paintExchange()
{
    // An entry holding exactly 0 shows blank, so a fresh page shows empty fields.
    auto shown = [](const AmountEntry& e) {
        return e.text() == u"0"_s ? QString() : e.text();
    };
    m_rate->setText(shown(m_rateEntry));
    m_amount->setText(shown(m_amountEntry));
    // The local sum is worked out from the shown texts with the same static total() that
    // exchange() uses. A field that cannot be read gives 0.
    const double local = CurrencyExchange::total(m_rate->text(), m_amount->text());
    m_local->setText(numfmt::grouped2(local));
    const QString active = u"font-size: 24px; font-weight: bold; background: #bbdefb;"_s;
    const QString idle = u"font-size: 24px; font-weight: bold; background: #fffde7;"_s;
    m_rate->setStyleSheet(m_rateTarget ? active : idle);
    m_amount->setStyleSheet(m_rateTarget ? idle : active);
}

// Passes the shown texts, so an entry still at 0 reaches exchange() blank and is refused as empty.
// On an Error the fields are kept and the text is told through the interaction.
void hesap_frm::saveExchange()
{
    try {
        const double local = CurrencyExchange(m_terminal)
                                 .exchange(m_currency->currentText(), m_rate->text(),
                                           m_amount->text());
        // The confirmation stays on the exchange page's message line, and the payment side is left
        // untouched.
        m_exchangeMessage->setText(u"Kaydedildi: %1 %2 → %3 TL NAKIT"_s.arg(
            m_amount->text(), m_currency->currentText(), numfmt::grouped2(local)));
        // After a save the amount is reset, the amount becomes the keypad's target again, and the
        // rate is reloaded for the currency still chosen.
        m_amountEntry.setText(u"0"_s);
        m_rateTarget = false;
        currencyChosen();
    } catch (const Error& e) {
        m_ui.tell(e.text());
    }
}
