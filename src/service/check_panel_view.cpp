/*
 * Shows one check in a tabbed panel above a grid of read-only fields. The tabs are "Detay"
 * (lines), "Toplam" (per-product sums), "M.Detay" (header values) and "Extra", in that order.
 * showCheck fills every part from a CheckView: fields are matched by object name through m_fields,
 * and header values by caption through m_detail, driven by kDetailRows. The lines table fits its
 * columns to the viewport width in fitLineColumns. It reruns whenever the viewport is resized,
 * which the event filter catches; that filter also turns taps on the guest and cover fields into
 * fieldClicked.
 */
#include "service/check_panel_view.h"

#include <algorithm>

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/number_format.h"
#include "service/check_panel_model.h"
#include "ui/style.h"

namespace ostrima {

namespace {

// Sent lines of the check are drawn lime green, as every terminal of the system draws them.
const QColor kSentLine(0x00, 0xff, 0x00);

QString amount(double v) { return numfmt::grouped2(v); }
QString number(double v) { return numfmt::groupedUpTo2(v); }

// The header values of "M.Detay": caption and the field of the check header.
struct DetailRow {
    const char* caption;
    QString (*value)(const CheckHeader&);
};

// The order here is the row order on "M.Detay". Each caption is also the key into m_detail, both
// when building the page and in showCheck, so two rows with the same caption would share one
// label.
const DetailRow kDetailRows[] = {
    {"Tutar", [](const CheckHeader& h) { return amount(h.subtotal); }},
    {"P.o.s.", [](const CheckHeader& h) { return h.hall_name; }},
    {"Masa", [](const CheckHeader& h) { return h.Masa; }},
    {"Müşteri", [](const CheckHeader& h) { return h.HESADI; }},
    {"Ara Toplam", [](const CheckHeader& h) { return amount(h.total); }},
    {"Garson", [](const CheckHeader& h) { return h.waiter; }},
    {"pax", [](const CheckHeader& h) { return number(h.pax); }},
    {"Ads No", [](const CheckHeader& h) { return number(h.Adsno); }},
    {"Servis Yüzde", [](const CheckHeader& h) { return number(h.servpercent); }},
    {"Servis Tutar", [](const CheckHeader& h) { return amount(h.servtotal); }},
    {"ind %", [](const CheckHeader& h) { return number(h.indpercent); }},
    {"ind Tutarı", [](const CheckHeader& h) { return amount(h.indtotal); }},
    {"Açılış Saati", [](const CheckHeader& h) { return h.gelissaat; }},
    {"Tarih", [](const CheckHeader& h) {
         // An invalid date shows as empty text rather than being formatted.
         return h.today.isValid() ? QLocale(QLocale::Turkish).toString(h.today, QLocale::ShortFormat)
                                  : QString();
     }},
    {"Harici Servis", [](const CheckHeader& h) { return amount(h.manser); }},
    {"Harici Servis %", [](const CheckHeader& h) { return number(h.manindyuz); }},
    {"kuv_tut", [](const CheckHeader& h) { return amount(h.kuv_tut); }},
};

// Builds a read-only table whose taps select one whole row. Every column header comes from the
// list, and touch drags scroll it.
QTableWidget* panelTable(const QStringList& columns, const QString& name, QWidget* parent)
{
    auto* t = new QTableWidget(0, static_cast<int>(columns.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(columns);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(38);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    t->horizontalHeader()->setStretchLastSection(false);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // Selecting a row never takes keyboard focus from other widgets.
    t->setFocusPolicy(Qt::NoFocus);
    t->setWordWrap(false);
    t->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    t->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    t->setStyleSheet(QStringLiteral("QTableView { font-size: 15px; } QHeaderView::section { "
                                    "padding: 4px; font-size: 13px; min-height: 26px; }"));
    // Touch drags scroll the viewport kinetically; the per-pixel scroll modes above keep that
    // movement smooth rather than row by row.
    QScroller::grabGesture(t->viewport(), QScroller::TouchGesture);
    return t;
}

// Numbers are right-aligned and text is left-aligned, both centred vertically.
QTableWidgetItem* item(const QString& text, bool right = false)
{
    auto* i = new QTableWidgetItem(text);
    i->setTextAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return i;
}

} // namespace

CheckPanelView::CheckPanelView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlAdisyon"));
    setMinimumWidth(340);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    // Detay is added first, so showFirstPage's index 0 always means "Detay".
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcAdisyon"));
    // Five pages share the panel's width; the tabs stay finger-sized.
    m_pages->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 40px; padding: 0 4px; font-size: 13px; }"));
    // Every page's tab stays in sight in the panel's width, never behind scroll arrows.
    m_pages->setUsesScrollButtons(false);

    auto* detay = new QWidget;
    detay->setObjectName(QStringLiteral("tsDetay"));
    auto* detayLayout = new QVBoxLayout(detay);
    detayLayout->setContentsMargins(0, 4, 0, 0);
    m_lines = panelTable({QStringLiteral("Ürün Adı"), QStringLiteral("Extra"),
                          QStringLiteral("Adet"), QStringLiteral("Toplam"), QStringLiteral("Saat"),
                          QStringLiteral("SND"), QStringLiteral("Personel")},
                         QStringLiteral("grdDetay"), detay);
    // No horizontal bar: fitLineColumns makes the columns add up to the viewport width.
    m_lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wrapping lets long extras grow their row; fitLineColumns calls resizeRowsToContents to size
    // them.
    m_lines->setWordWrap(true);
    m_lines->verticalHeader()->setMinimumSectionSize(38);
    // Fixed sections mean only fitLineColumns sets these widths, and the user cannot drag them.
    m_lines->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_lines->horizontalHeader()->setMinimumSectionSize(24);
    // Catches the viewport's Resize events so the columns are refitted to the new width.
    m_lines->viewport()->installEventFilter(this);
    connect(m_lines, &QTableWidget::cellDoubleClicked, this,
            [this] { emit lineDoubleClicked(); });
    detayLayout->addWidget(m_lines);
    m_pages->addTab(detay, QStringLiteral("Detay"));

    auto* toplam = new QWidget;
    toplam->setObjectName(QStringLiteral("tsToplam"));
    auto* toplamLayout = new QVBoxLayout(toplam);
    toplamLayout->setContentsMargins(0, 4, 0, 0);
    m_sums = panelTable({QStringLiteral("Ürün Adi"), QStringLiteral("Adet"),
                         QStringLiteral("Maliyet"), QStringLiteral("Tutar")},
                        QStringLiteral("grdToplam"), toplam);
    // The product name takes what the fixed quantity, cost and amount widths leave.
    m_sums->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_sums->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const auto& [c, w] : {std::pair{1, 50}, {2, 80}, {3, 86}})
        m_sums->setColumnWidth(c, w);
    toplamLayout->addWidget(m_sums);
    m_pages->addTab(toplam, QStringLiteral("Toplam"));

    m_pages->addTab(buildDetailPage(), QStringLiteral("M.Detay"));

    m_extra = new QWidget;
    m_extra->setObjectName(QStringLiteral("tsExtra"));
    m_pages->addTab(m_extra, QStringLiteral("Extra"));
    // The pages take what the fields leave (on a portrait screen with many buttons only a
    // few lines, the rest scrolls), never the fields' place; no page's own size widens it.
    m_pages->setSizePolicy(m_pages->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    // Stretch 1 gives the pages all the height the fields box does not use.
    column->addWidget(m_pages, 1);

    m_fieldsBox = buildFields();
    column->addWidget(m_fieldsBox);
    // On "Extra" the waiter and account row makes room for the buttons' rows at their touch
    // height; guests, cover, discount, service and the total stay in sight under them.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        // Compares the widget, not the index, so pages inserted later by addPage keep the waiter
        // row visible.
        const bool extra = m_pages->widget(index) == m_extra;
        for (QWidget* w : std::as_const(m_waiterRow))
            w->setVisible(!extra);
    });
}

// Each call connects its own handler. That handler hides the fields box when this page becomes
// current and shows it when any other page does.
void CheckPanelView::addPage(QWidget* page, const QString& caption)
{
    m_pages->addTab(page, caption);
    connect(m_pages, &QTabWidget::currentChanged, this, [this, page](int index) {
        m_fieldsBox->setVisible(m_pages->widget(index) != page);
    });
}

// Builds a five-column grid of captions and read-only line edits. Each edit is stored in m_fields
// under its object name, and showCheck fills it by that name.
QWidget* CheckPanelView::buildFields()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("pnlToplam"));
    box->setStyleSheet(QStringLiteral(
        "QLineEdit { min-height: 30px; max-height: 32px; font-size: 15px; padding: 0 4px; "
        "border-width: 1px; border-radius: 4px; }"
        "QLabel[role=\"caption\"] { font-size: 12px; color: #607d8b; }"
        "QLineEdit#toplam_ed { min-height: 44px; max-height: 48px; font-size: 24px; "
        "font-weight: bold; border: 2px solid #1565c0; }"
        "QLabel#onizlebl { font-size: 16px; font-weight: bold; color: #b45309; }"));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);

    auto caption = [&](const char* text, int row, int col, int span) {
        auto* l = new QLabel(QString::fromUtf8(text), box);
        l->setProperty("role", QStringLiteral("caption"));
        grid->addWidget(l, row, col, 1, span);
        return l;
    };
    auto field = [&](const char* name, int row, int col, int span, bool right) {
        auto* e = new QLineEdit(box);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setMinimumWidth(40);
        if (right)
            e->setAlignment(Qt::AlignRight);
        grid->addWidget(e, row, col, 1, span);
        // A repeated name would replace the earlier edit in the map.
        m_fields.insert(QString::fromLatin1(name), e);
        return e;
    };
    caption("No.KuverTtr", 0, 0, 3);
    caption("Saat / Fark", 0, 3, 2);
    field("adi_ed", 1, 0, 1, false);
    field("kuv_ed", 1, 1, 1, true);
    field("ktp", 1, 2, 1, true);
    // The guests and the cover are set by a touch on them.
    for (const char* touched : {"kuv_ed", "ktp"}) {
        QLineEdit* e = m_fields.value(QString::fromLatin1(touched));
        e->installEventFilter(this);
        e->setCursor(Qt::PointingHandCursor);
    }
    field("saat", 1, 3, 2, false);
    field("zaman", 1, 4, 1, false);
    // These six widgets are what the constructor's page handler hides while "Extra" is current.
    // They must be set before that handler runs.
    m_waiterRow = {caption("Garson", 2, 0, 2), caption("Servis/Gars.", 2, 2, 1),
                   caption("Cari", 2, 3, 2), field("garson", 3, 0, 2, false),
                   field("garsoncuk", 3, 2, 1, false), field("cari_ed", 3, 3, 2, false)};
    caption("İndirim / %", 4, 0, 2);
    caption("Servis", 4, 2, 3);
    field("indoran_ed", 5, 0, 1, true);
    field("ind_ed", 5, 1, 1, true);
    field("servis_ed", 5, 2, 1, true);
    field("ser_man", 5, 3, 1, true);
    field("servis_yuz", 5, 4, 1, true);
    // The cover amount box serves the cover function; it is not shown.
    field("kuvtut_ed", 5, 4, 1, true)->hide();

    m_waiterButton = new QPushButton(QStringLiteral("Garson Degistir"), box);
    m_waiterButton->setObjectName(QStringLiteral("btnGarsonDegistir"));
    m_waiterButton->setAutoDefault(false);
    m_waiterButton->setFocusPolicy(Qt::NoFocus);
    m_waiterButton->setMinimumHeight(touch::targetSize + 8);
    m_waiterButton->hide();
    m_waiterButton->setStyleSheet(QStringLiteral("font-size: 14px; padding: 2px 4px;"));
    // Spans rows 6 and 7 in the first two columns, aligned to the bottom.
    grid->addWidget(m_waiterButton, 6, 0, 2, 2, Qt::AlignBottom);
    caption("Toplam ", 6, 2, 2);
    // Filled by showCheck under the key "onizlebl" and shown only with timed games.
    m_onizle = new QLabel(QStringLiteral("0"), box);
    m_onizle->setObjectName(QStringLiteral("onizlebl"));
    m_onizle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_onizle, 6, 4);
    field("toplam_ed", 7, 2, 3, true);
    for (int c = 0; c < 5; ++c)
        grid->setColumnStretch(c, 1);
    return box;
}

// Builds a scrollable two-column form, with one caption label and one bold value label per
// kDetailRows entry. Value labels are named mdetay0, mdetay1, and so on by row.
QWidget* CheckPanelView::buildDetailPage()
{
    auto* page = new QScrollArea;
    page->setObjectName(QStringLiteral("tsMDetay"));
    page->setWidgetResizable(true);
    page->setFrameShape(QFrame::NoFrame);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(page->viewport(), QScroller::TouchGesture);
    auto* content = new QWidget;
    auto* form = new QGridLayout(content);
    form->setContentsMargins(6, 6, 6, 6);
    form->setVerticalSpacing(4);
    int row = 0;
    for (const DetailRow& r : kDetailRows) {
        auto* key = new QLabel(QString::fromUtf8(r.caption), content);
        key->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(touch::mutedText.name()));
        auto* value = new QLabel(content);
        value->setObjectName(QStringLiteral("mdetay%1").arg(row));
        value->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->addWidget(key, row, 0);
        form->addWidget(value, row, 1);
        m_detail.insert(QString::fromUtf8(r.caption), value);
        ++row;
    }
    // The empty row after the last one takes the spare height, which keeps the rows at the top.
    form->setRowStretch(row, 1);
    form->setColumnStretch(1, 1);
    page->setWidget(content);
    return page;
}

void CheckPanelView::showFirstPage() { m_pages->setCurrentIndex(0); }

// findChild searches every descendant of the tab widget by object name; when nothing matches,
// nothing changes.
void CheckPanelView::setPageVisible(const QString& page, bool visible)
{
    if (auto* w = m_pages->findChild<QWidget*>(page))
        m_pages->setTabVisible(m_pages->indexOf(w), visible);
}

// Hides only the table; the "Toplam" tab itself stays.
void CheckPanelView::setSumsVisible(bool visible) { m_sums->setVisible(visible); }

// Moves the time field between one cell and two. It is removed first so it never sits in two
// cells. With games, saat spans column 3 and zaman shows in column 4; without them, saat spans
// columns 3 and 4.
void CheckPanelView::setTimedGames(bool games)
{
    QLineEdit* saat = m_fields.value(QStringLiteral("saat"));
    auto* grid = static_cast<QGridLayout*>(m_fieldsBox->layout());
    grid->removeWidget(saat);
    grid->addWidget(saat, 1, 3, 1, games ? 1 : 2);
    m_fields.value(QStringLiteral("zaman"))->setVisible(games);
    m_onizle->setVisible(games);
}

void CheckPanelView::showCheck(const CheckView& view)
{
    for (const auto& [name, text] : view.fields) {
        // "onizlebl" names the label, not an edit. Any other name not in m_fields is ignored.
        if (name == QLatin1String("onizlebl")) {
            m_onizle->setText(text);
        } else if (QLineEdit* e = m_fields.value(name)) {
            e->setText(text);
            // Long text shows from its start.
            e->setCursorPosition(0);
        }
    }

    // Every cell is replaced by a new item, and the table drops the item it replaces.
    m_lines->setRowCount(static_cast<int>(view.lines.size()));
    for (int r = 0; r < view.lines.size(); ++r) {
        const CheckLine& l = view.lines[r];
        const QList<QTableWidgetItem*> cells = {
            item(l.ReceteAdi),          item(l.ozellik),
            item(number(l.adet), true), item(amount(l.total), true),
            item(l.sip_time),           item(l.yaz ? QStringLiteral("✔") : QString()),
            item(l.waiter)};
        for (int c = 0; c < cells.size(); ++c) {
            // Sent lines are coloured across all seven cells, with black text on the green.
            if (l.yaz) {
                cells[c]->setBackground(kSentLine);
                cells[c]->setForeground(QColor(Qt::black));
            }
            m_lines->setItem(r, c, cells[c]);
        }
        // The line key rides on the first cell, where selectedLineId reads it back.
        cells[0]->setData(Qt::UserRole, l.QD_ID);
    }
    // Refitted after filling because row heights depend on the new texts.
    fitLineColumns();
    if (!view.lines.isEmpty())
        m_lines->scrollToBottom();

    m_sums->setRowCount(static_cast<int>(view.sums.size()));
    for (int r = 0; r < view.sums.size(); ++r) {
        const CheckSum& sum = view.sums[r];
        m_sums->setItem(r, 0, item(sum.ReceteAdi));
        m_sums->setItem(r, 1, item(number(sum.Miktar), true));
        m_sums->setItem(r, 2, item(amount(sum.Mal), true));
        m_sums->setItem(r, 3, item(amount(sum.Tutar), true));
    }

    // Without a found header every value is cleared.
    for (const DetailRow& d : kDetailRows)
        m_detail.value(QString::fromUtf8(d.caption))
            ->setText(view.header.found ? d.value(view.header) : QString());
}

bool CheckPanelView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lines->viewport() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &CheckPanelView::fitLineColumns, Qt::QueuedConnection);
    if (event->type() == QEvent::MouseButtonRelease) {
        for (const char* name : {"kuv_ed", "ktp"}) {
            if (watched == m_fields.value(QString::fromLatin1(name))) {
                emit fieldClicked(QString::fromLatin1(name));
                // The release on a tappable field is consumed here.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Example: width 400, quantity 40, amount 80, time 70, waiter 70, sent mark 40, minimal name 100,
// so 280 is left. Time leaves 210, which is at least 200, so it shows and 210 remains. The waiter
// would leave 140 and is hidden; the sent mark would leave 170 and is hidden. Name gets 2310/20 =
// 115 and extras get 95.
void CheckPanelView::fitLineColumns()
{
    const int width = m_lines->viewport()->width();
    if (width <= 0)
        return;
    const QFontMetrics fm(m_lines->font());
    // Each width is its sample text's pixel width plus 14.
    auto fits = [&](const QString& sample) { return fm.horizontalAdvance(sample) + 14; };
    // Quantity and amount always; the rest in the order a waiter misses them least.
    const int adet = fits(QStringLiteral("888"));
    const int toplam = fits(QStringLiteral("88.888,88"));
    const int saat = fits(QStringLiteral("88:88:88"));
    const int snd = fits(QStringLiteral("SND"));
    const int personel = fits(QStringLiteral("Personel"));
    const int minName = fits(QStringLiteral("Ürün Adı Ürün"));
    int left = width - adet - toplam;
    auto optional = [&](int column, int w) {
        // An optional column shows only if name and extras still keep twice the minimal name width
        // after it.
        const bool shown = left - w >= 2 * minName;
        m_lines->setColumnHidden(column, !shown);
        if (shown) {
            m_lines->setColumnWidth(column, w);
            left -= w;
        }
    };
    // Each column is judged on what earlier ones left, so a narrower later column can show after a
    // wider one was hidden.
    optional(4, saat);
    optional(6, personel);
    optional(5, snd);
    m_lines->setColumnWidth(2, adet);
    m_lines->setColumnWidth(3, toplam);
    // Name takes 11/20 of the rest and extras the remainder, each at least 24, the header's
    // minimum section size.
    const int name = std::max(24, left * 11 / 20);
    m_lines->setColumnWidth(0, name);
    m_lines->setColumnWidth(1, std::max(24, left - name));
    // Wrapped row heights depend on the new widths, so the rows are resized last.
    m_lines->resizeRowsToContents();
}

QString CheckPanelView::selectedLine() const
{
    // The column-0 text is the product name; it is empty when no row is current or the cell is
    // missing.
    const int row = m_lines->currentRow();
    if (row >= 0 && m_lines->item(row, 0))
        return m_lines->item(row, 0)->text();
    return {};
}

qint64 CheckPanelView::selectedLineId() const
{
    // Gives 0 when no row is current.
    const int row = m_lines->currentRow();
    if (row >= 0 && m_lines->item(row, 0))
        return m_lines->item(row, 0)->data(Qt::UserRole).toLongLong();
    return 0;
}

} // namespace ostrima
