/*
 * Builds and drives the split-bill screen in three columns: the table's lines, the partial bill
 * with its sum, and a fixed pane of payment-type cards, the amount to take and the action buttons.
 * run() points the screen at a SplitBill model, resets it, rebuilds the cards from the model's
 * payment types, paints, and runs the modal loop, then resets the model again and clears the
 * pointer. Each touch goes through act(), which clears the message, calls the model, tells the
 * user of any Error and repaints from the model. Left-grid rows carry the line's QD_ID for moving;
 * partial-bill rows are addressed by position.
 */
#include "settlement/hesapbol_frm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/errors.h"
#include "core/interaction.h"
#include "core/number_format.h"
#include "settlement/split_bill.h"
#include "ui/screen_fit.h"
#include "ui/style.h"

using namespace ostrima;
using namespace Qt::StringLiterals;

namespace {

// A touch button that never takes focus and is never the dialog's default, so Enter cannot fire
// it; it stretches sideways with a fixed height of at least 56 and a width of at least
// touch::targetSize.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption,
                    ButtonRole role = ButtonRole::Normal)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(touch::targetSize, 56);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setStyleSheet(u"font-size: 18px; font-weight: bold;"_s);
    setButtonRole(b, role);
    return b;
}

// A read-only grid of name, count and total with single-row selection; the name column takes the
// spare width, the other two fit their contents, and 48 px rows suit touch.
QTableWidget* grid(QWidget* parent, const QString& name)
{
    auto* g = new QTableWidget(0, 3, parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels({u"Ürün Adı"_s, u"Adet"_s, u"Toplam"_s});
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    g->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    g->horizontalHeader()->setHighlightSections(false);
    g->verticalHeader()->setVisible(false);
    g->verticalHeader()->setDefaultSectionSize(48);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setFocusPolicy(Qt::NoFocus);
    g->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    g->setStyleSheet(u"QTableWidget { font-size: 18px; }"_s);
    return g;
}

// Number cells are right-aligned so counts and totals line up by their last digit.
QTableWidgetItem* cell(const QString& text, bool number)
{
    auto* item = new QTableWidgetItem(text);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

hesapbol_frm::hesapbol_frm(Interaction& ui, QWidget* parent) : QDialog(parent), m_ui(ui)
{
    setObjectName(u"hesapbol_frm"_s);
    setWindowTitle(u"Hesap Bölme / Ödeme"_s);
    setModal(true);

    auto* page = new QLabel(u"Hızlı Hesap Bölme"_s, this);
    page->setObjectName(u"tsHizliHesapBolme"_s);
    page->setStyleSheet(u"font-size: 18px; font-weight: bold; padding: 4px;"_s);

    // The table's lines.
    m_lines = grid(this, u"dbgrdMasa"_s);
    // A double-click and "Aktar ▶" both move the selected line into the partial bill.
    connect(m_lines, &QTableWidget::cellDoubleClicked, this, [this] { moveCurrent(); });
    auto* solaat = button(this, u"solaat"_s, u"Aktar  ▶"_s, ButtonRole::Primary);
    connect(solaat, &QPushButton::clicked, this, [this] { moveCurrent(); });
    auto* left = new QVBoxLayout;
    left->addWidget(m_lines, 1);
    left->addWidget(solaat);

    // The partial bill.
    m_bill = grid(this, u"dbgrdBolum"_s);
    // A double-click on the partial bill, like "◀ Aktar", sends its selected row back.
    connect(m_bill, &QTableWidget::cellDoubleClicked, this, [this] { removeCurrent(); });
    m_billSum = new QLabel(this);
    m_billSum->setObjectName(u"lblBolumToplam"_s);
    m_billSum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_billSum->setStyleSheet(u"font-size: 18px; font-weight: bold; padding: 2px 6px;"_s);
    auto* geri = button(this, u"AdvGlowButton3"_s, u"◀  Aktar"_s);
    connect(geri, &QPushButton::clicked, this, [this] { removeCurrent(); });
    auto* middle = new QVBoxLayout;
    middle->addWidget(m_bill, 1);
    middle->addWidget(m_billSum);
    middle->addWidget(geri);

    // Payment types, the amount and the actions.
    auto* types = new QLabel(u"Ödeme Tipi"_s, this);
    types->setStyleSheet(u"font-size: 16px;"_s);
    m_cards = new QGridLayout;
    m_cards->setSpacing(6);
    m_cardGroup = new QButtonGroup(this);
    m_cardGroup->setExclusive(true);
    auto* toplam = new QLabel(u"Toplam:.."_s, this);
    toplam->setStyleSheet(u"font-size: 18px;"_s);
    m_para = new QLineEdit(this);
    m_para->setObjectName(u"para"_s);
    m_para->setReadOnly(true);
    m_para->setFocusPolicy(Qt::NoFocus);
    m_para->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_para->setMinimumHeight(60);
    m_para->setStyleSheet(u"font-size: 30px; font-weight: bold; color: #1b5e20;"_s);
    auto* indirim = button(this, u"btnIndirimTutari"_s, u"Indirim Tutarı"_s);
    // The discount is asked of the model; the repaint at the end of act() shows it beside the
    // partial sum.
    connect(indirim, &QPushButton::clicked, this, [this] { act([this] { m_model->discount(); }); });
    auto* hesapAl = button(this, u"btnHesapAl"_s, u"Hesap Al"_s, ButtonRole::Primary);
    hesapAl->setMinimumHeight(72);
    connect(hesapAl, &QPushButton::clicked, this, [this] {
        act([this] {
            // The message is set after act() has cleared it, so it stays through the repaint; if
            // pay() throws, neither the message nor accept() happens. The screen closes only when
            // the payment cleared the table, otherwise it stays for the next part.
            const SplitPayment p = m_model->pay();
            m_message->setText(u"Ödeme alındı: adisyon %1, %2 %3"_s.arg(
                p.checkNumber, numfmt::grouped2(p.amount), m_model->paymentType()));
            if (p.tableCleared)
                accept();
        });
    });
    auto* kapat = button(this, u"btnKapat"_s, u"Kapat"_s, ButtonRole::Danger);
    // "Kapat" accepts; run() ignores exec()'s result, so accept and reject would end the same way.
    connect(kapat, &QPushButton::clicked, this, &QDialog::accept);
    m_message = new QLabel(this);
    m_message->setObjectName(u"lblMesaj"_s);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(u"font-size: 15px; color: #1b5e20;"_s);

    auto* right = new QVBoxLayout;
    right->addWidget(types);
    right->addLayout(m_cards);
    right->addStretch(1);
    right->addWidget(m_message);
    right->addWidget(toplam);
    right->addWidget(m_para);
    right->addWidget(indirim);
    right->addWidget(hesapAl);
    right->addWidget(kapat);
    auto* rightBox = new QWidget(this);
    rightBox->setLayout(right);
    // The fixed 330 px width leaves the two grids to share the rest of the width equally.
    rightBox->setFixedWidth(330);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(middle, 1);
    body->addWidget(rightBox);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);
    layout->addLayout(body, 1);
    // Without a window manager the screen draws its own caption; "Kapat" leaves it.
    screenfit::addCaptionBar(this, true);
    screenfit::fillScreen(this);
}

template <class F>
void hesapbol_frm::act(F action)
{
    // Clearing first means any message left afterwards came from this action or its repaint. Only
    // Error is caught and told; paint() runs after a failure too, so the widgets show the model's
    // real state again.
    m_message->clear();
    try {
        action();
    } catch (const Error& e) {
        m_ui.tell(e.text());
    }
    paint();
}

void hesapbol_frm::run(SplitBill& model)
{
    // The model is reset before and after the loop, and m_model is cleared at the end, so paint()
    // does nothing between showings.
    m_model = &model;
    model.reset();
    m_message->clear();
    // Taking an item out of the layout does not delete its widget, hence the explicit delete; a
    // deleted button also leaves m_cardGroup, so old cards do not linger there.
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QStringList types;
    // If the types cannot be read the user is told and the screen still opens, with no cards.
    try {
        types = model.paymentTypes();
    } catch (const Error& e) {
        m_ui.tell(e.text());
    }
    for (int i = 0; i < types.size(); ++i) {
        auto* card = new QPushButton(types[i], this);
        card->setObjectName(u"kart_"_s + types[i]);
        card->setCheckable(true);
        card->setAutoDefault(false);
        card->setFocusPolicy(Qt::NoFocus);
        card->setMinimumHeight(52);
        card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Names like "YEMEK KARTI A" fit two cards side by side.
        card->setStyleSheet(u"QPushButton { font-size: 14px; font-weight: bold; padding: 2px 4px; } "
                            "QPushButton:checked { background: #1565c0; color: white; }"_s);
        // Only the card whose text equals the model's current type starts checked; the group is
        // exclusive.
        card->setChecked(types[i] == model.paymentType());
        m_cardGroup->addButton(card);
        const QString name = types[i];
        // The name is captured by value, since the local list is gone once run() leaves the loop.
        connect(card, &QPushButton::clicked, this,
                [this, name] { act([this, name] { m_model->setPaymentType(name); }); });
        // Two cards per row: the sixth card (i = 5) lands at row 2, column 1.
        m_cards->addWidget(card, i / 2, i % 2);
    }
    paint();
    exec();
    model.reset();
    m_model = nullptr;
}

void hesapbol_frm::moveCurrent()
{
    // currentRow() is -1 without a selection; the id comes from the UserRole data that paint()
    // writes into column 0.
    const int row = m_lines->currentRow();
    if (row < 0)
        return;
    const qint64 id = m_lines->item(row, 0)->data(Qt::UserRole).toLongLong();
    act([this, id] { m_model->move(id); });
}

void hesapbol_frm::removeCurrent()
{
    const int row = m_bill->currentRow();
    if (row < 0)
        return;
    // The row index is passed as is, so it must match the order of rows() that paint() draws.
    act([this, row] { m_model->remove(row); });
}

void hesapbol_frm::paint()
{
    // Between showings there is no model, so nothing is painted.
    if (!m_model)
        return;
    // The selected index is kept across the refill and restored when still in range: after moving
    // row 3 of 5, row 3 is selected again, now holding the next line.
    const int current = m_lines->currentRow();
    QList<SplitTableLine> lines;
    // A read failure shows in the message label, and the empty list clears the grid.
    try {
        lines = m_model->tableLines();
    } catch (const Error& e) {
        m_message->setText(e.text());
    }
    m_lines->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const SplitTableLine& l = lines.at(r);
        // A non-blank ozellik is trimmed and appended in parentheses, e.g. "Çay  (açık)".
        QString name = l.ReceteAdi;
        if (!l.ozellik.trimmed().isEmpty())
            name += u"  ("_s + l.ozellik.trimmed() + u")"_s;
        auto* first = cell(name, false);
        first->setData(Qt::UserRole, l.QD_ID);
        m_lines->setItem(r, 0, first);
        m_lines->setItem(r, 1, cell(numfmt::asStored(l.adet), true));
        m_lines->setItem(r, 2, cell(numfmt::grouped2(l.total), true));
    }
    if (current >= 0 && current < m_lines->rowCount())
        m_lines->selectRow(current);
    const auto& rows = m_model->rows();
    m_bill->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        m_bill->setItem(r, 0, cell(rows[r].urun, false));
        m_bill->setItem(r, 1, cell(numfmt::asStored(rows[r].adet), true));
        m_bill->setItem(r, 2, cell(numfmt::grouped2(rows[r].toplam), true));
    }
    // The label shows partialSum and, when a discount is set, the discount amount after it; the
    // big field shows partialTotal.
    QString sum = numfmt::grouped2(m_model->partialSum());
    if (m_model->discounted())
        sum += u"   İndirim: "_s + numfmt::grouped2(m_model->discountAmount());
    m_billSum->setText(sum);
    m_para->setText(numfmt::grouped2(m_model->partialTotal()));
    // Cards are checked again from the model's type, so a click the model refused is undone: the
    // previous card becomes checked again.
    for (QAbstractButton* card : m_cardGroup->buttons())
        card->setChecked(card->text() == m_model->paymentType());
}
