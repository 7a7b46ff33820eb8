#include "reports/report_document.h"

#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QHash>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include "core/errors.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

constexpr double kGap = 10;

// A page header and footer for templates that have none: title, period, page number.
const QString kDefaultHeader = uR"(<table width="100%" cellspacing="0" cellpadding="0">
<tr><td><b style="font-size:13pt">{{baslik}}</b></td>
<td align="right">{{#donem}}{{xxx.tarvotar1}} - {{xxx.tarvotar2}}{{/donem}}</td></tr>
</table><hr/>)"_s;
const QString kDefaultFooter = uR"(<hr/><table width="100%" cellspacing="0" cellpadding="0">
<tr><td style="font-size:8pt">Basım: {{basim}}</td>
<td align="right" style="font-size:8pt">Sayfa {{sayfa}} / {{sayfalar}}</td></tr>
</table>)"_s;

void setUp(QTextDocument& doc, double width)
{
    QFont font(u"DejaVu Sans"_s);
    font.setPointSizeF(9);
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setDefaultStyleSheet(
        u"th { background-color: #d9e1ec; text-align: left; } "
        "td.n, th.n { text-align: right; } "
        "tr.grup td { background-color: #eef2f7; font-weight: bold; } "
        "tr.toplam td { font-weight: bold; border-top: 1px solid #777; } "
        "tr.genel td { background-color: #d9e1ec; font-weight: bold; } "
        "h1 { font-size: 15pt; } h2 { font-size: 11pt; }"_s);
    doc.setTextWidth(width);
}

// A row that heads what follows it (a group's or a check's head, class "grup" or
// "birlikte") gets this anchor in its first cell, so the laid-out document still knows it.
const QString kKeepAnchor = u"ostrima-birlikte"_s;
// The longest body (in pages) whose headings are kept with their rows.
constexpr int kKeepHeadingsPages = 200;

QString markKeepRows(const QString& html)
{
    static const QRegularExpression row(
        u"(<tr\\b[^>]*\\bclass\\s*=\\s*[\"'][^\"']*\\b(?:grup|birlikte)\\b[^\"']*[\"'][^>]*>\\s*"
        u"<t[dh]\\b[^>]*>)"_s,
        QRegularExpression::CaseInsensitiveOption);
    QString out = html;
    out.replace(row, u"\\1<a name=\""_s + kKeepAnchor + u"\"></a>"_s);
    return out;
}

bool startsKeptRow(QTextTable* table, int row)
{
    const QTextTableCell cell = table->cellAt(row, 0);
    if (!cell.isValid() || cell.row() != row)
        return false;
    const QTextBlock b = cell.firstCursorPosition().block();
    for (auto it = b.begin(); !it.atEnd(); ++it)
        return it.fragment().charFormat().anchorNames().contains(kKeepAnchor);
    return false;
}

void collectTables(QTextFrame* frame, std::vector<QTextTable*>& out)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* t = qobject_cast<QTextTable*>(child))
            out.push_back(t);
        collectTables(child, out);
    }
}

double rowTop(QTextDocument& doc, QTextTable* table, int row)
{
    const QTextTableCell cell = table->cellAt(row, 0);
    return doc.documentLayout()->blockBoundingRect(cell.firstCursorPosition().block()).top();
}

// Adds to the bottom padding of the cells that end in each row given, as one change.
void padRowBottom(QTextDocument& doc, QTextTable* table,
                  const std::vector<std::pair<int, double>>& extras)
{
    const double padding = table->format().cellPadding();
    // One change for the layout to follow, not one per cell.
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    for (const auto& [r, extra] : extras) {
        for (int c = 0; c < table->columns(); ++c) {
            QTextTableCell cell = table->cellAt(r, c);
            if (!cell.isValid() || cell.column() != c || cell.row() + cell.rowSpan() != r + 1)
                continue;
            QTextTableCellFormat f = cell.format().toTableCellFormat();
            const double bottom = f.hasProperty(QTextFormat::TableCellBottomPadding)
                                      ? f.bottomPadding()
                                      : padding;
            f.setBottomPadding(bottom + extra);
            cell.setFormat(f);
        }
    }
    edit.endEditBlock();
}

// The moves a table needs, planned on its laid-out rows in one pass, so that a long report
// is laid out again once per table rather than once per move: each row's height and the
// place of a page's first row are taken from the layout as it is, and the rows are paged
// again with the headings held to their next rows. What the plan misses, the check after it
// mends row by row.
bool planHeadingMoves(QTextDocument& doc, QTextTable* table, double pageHeight)
{
    const int first = table->format().headerRowCount();
    const int rows = table->rows();
    if (rows - first < 3)
        return false;
    const auto pageOf = [&](double y) { return int(std::floor(y / pageHeight)); };
    const auto pageEnd = [&](int p) { return (p + 1) * pageHeight; };
    struct Row {
        double top = 0, content = 0;
        bool keep = false;
    };
    std::vector<Row> g(static_cast<size_t>(rows));
    for (int r = first; r < rows; ++r) {
        if (table->cellAt(r, 0).row() != r)
            return false; // rows spanned into: left to the check
        Row& x = g[size_t(r)];
        x.top = rowTop(doc, table, r);
        double bottom = x.top;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            bottom = std::max(bottom, doc.documentLayout()
                                          ->blockBoundingRect(cell.lastCursorPosition().block())
                                          .bottom());
        }
        x.content = bottom - x.top;
        x.keep = startsKeptRow(table, r);
    }
    // From one row's top to the next one's, less the row's text: paddings, borders, spacing.
    // A page's first row stands this far below the page's top; a row's text ends at least
    // `slack` above the page's foot.
    // The gap between two rows comes from the paddings and borders of both: rows alike are
    // known by the formats of their first cells.
    const auto kind = [&](int r) {
        const QTextTableCellFormat f = table->cellAt(r, 0).format().toTableCellFormat();
        return QStringLiteral("%1/%2/%3/%4")
            .arg(f.topPadding())
            .arg(f.bottomPadding())
            .arg(f.topBorder())
            .arg(f.bottomBorder());
    };
    std::vector<QString> kinds(static_cast<size_t>(rows));
    for (int r = first; r < rows; ++r)
        kinds[size_t(r)] = kind(r);
    QHash<QString, double> gapOf;
    std::vector<double> gap(static_cast<size_t>(rows), -1.0);
    double commonGap = -1, pageTop = -1;
    double slackMax = 1e9, slackMin = -1e9;
    for (int r = first; r + 1 < rows; ++r) {
        const Row& a = g[size_t(r)];
        const Row& b = g[size_t(r + 1)];
        if (pageOf(a.top) == pageOf(b.top)) {
            gap[size_t(r)] = b.top - a.top - a.content;
            gapOf[kinds[size_t(r)] + u'|' + kinds[size_t(r + 1)]] = gap[size_t(r)];
            if (commonGap < 0)
                commonGap = gap[size_t(r)];
        } else {
            pageTop = b.top - pageOf(b.top) * pageHeight;
            slackMax = std::min(slackMax, pageEnd(pageOf(a.top)) - a.top - a.content);
        }
    }
    if (commonGap < 0 || pageTop < 0)
        return false;
    for (int r = first; r + 1 < rows; ++r) {
        if (gap[size_t(r)] < 0)
            gap[size_t(r)] = gapOf.value(kinds[size_t(r)] + u'|' + kinds[size_t(r + 1)], commonGap);
        const Row& a = g[size_t(r)];
        const Row& b = g[size_t(r + 1)];
        if (pageOf(a.top) != pageOf(b.top)) {
            const double would = a.top + a.content + gap[size_t(r)];
            slackMin = std::max(slackMin, pageEnd(pageOf(a.top)) - would - b.content);
        }
    }
    const double slack = slackMin < slackMax ? (slackMin + slackMax) / 2 : slackMax;
    const auto fits = [&](double top, double content) {
        return top + content <= pageEnd(pageOf(top)) - slack;
    };

    // The layout stands as it is up to the first heading it parts from its next row; the
    // rows are paged again from the row before that heading.
    int start = -1;
    for (int r = first + 1; r + 1 < rows && start < 0; ++r) {
        const int page = pageOf(g[size_t(r)].top);
        if (g[size_t(r)].keep && pageOf(g[size_t(r + 1)].top) != page &&
            pageOf(g[size_t(r - 1)].top) == page)
            start = r - 1;
    }
    if (start < 0)
        return false;
    std::vector<std::pair<int, double>> extras;
    std::vector<double> placed(static_cast<size_t>(rows));
    double y = g[size_t(start)].top;
    for (int r = start; r < rows; ++r) {
        const Row& x = g[size_t(r)];
        if (r > start)
            y = placed[size_t(r - 1)] + g[size_t(r - 1)].content + gap[size_t(r - 1)] +
                (!extras.empty() && extras.back().first == r - 1 ? extras.back().second : 0);
        if (!fits(y, x.content))
            y = (pageOf(y) + 1) * pageHeight + pageTop;
        if (x.keep && r > start && r + 1 < rows) {
            const double next = y + x.content + gap[size_t(r)];
            const bool parted = pageOf(next) != pageOf(y) || !fits(next, g[size_t(r + 1)].content);
            if (parted && pageOf(placed[size_t(r - 1)]) == pageOf(y)) {
                extras.push_back({r - 1, pageEnd(pageOf(y)) - y + 1});
                y = (pageOf(y) + 1) * pageHeight + pageTop;
            }
        }
        placed[size_t(r)] = y;
    }
    if (extras.empty())
        return false;
    padRowBottom(doc, table, extras);
    return true;
}

// Keeps each heading row on the page of the row after it: a heading that the page's foot
// would part from its first row goes to the next page, by making the row before it reach
// the page's foot (or, for a table's first row, by starting the table on the next page).
// The moves are planned per table; then every heading is checked in order and any the plan
// missed is moved, each after the moves before it are laid out.
void keepHeadingsWithNext(QTextDocument& doc, double pageHeight)
{
    std::vector<QTextTable*> tables;
    collectTables(doc.rootFrame(), tables);
    const auto pageOf = [&](double y) { return int(std::floor(y / pageHeight)); };
    for (QTextTable* table : tables) {
        // Each plan starts from the layout its predecessor left, where the rows stand as
        // laid out; a few rounds take a long report to its end.
        for (int round = 0; round < 12 && planHeadingMoves(doc, table, pageHeight); ++round) {
        }
        const int headerRows = table->format().headerRowCount();
        for (int r = headerRows; r + 1 < table->rows(); ++r) {
            if (!startsKeptRow(table, r))
                continue;
            const double top = rowTop(doc, table, r);
            const int page = pageOf(top);
            if (pageOf(rowTop(doc, table, r + 1)) == page)
                continue;
            const double toFoot = (page + 1) * pageHeight - top;
            if (r > headerRows) {
                if (pageOf(rowTop(doc, table, r - 1)) != page)
                    continue; // the heading opens its page: nothing to gain
                padRowBottom(doc, table, {{r - 1, toFoot + 1}});
            } else if (top - page * pageHeight > pageHeight / 2) {
                QTextTableFormat f = table->format();
                f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                table->setFormat(f);
            }
        }
    }
}

} // namespace

ReportDocument::ReportDocument(FilledReport report)
    : m_report(std::move(report))
    , m_body(std::make_unique<QTextDocument>())
{
    const QPageSize a4(QPageSize::A4);
    QSizeF page = a4.sizePixels(96);
    if (m_report.orientation == QPageLayout::Landscape)
        page.transpose();
    m_page = page;
    const double width = m_page.width() - 2 * m_margin;
    // Header and footer heights with the widest page numbers the report can have.
    m_headerHeight = frame(m_report.header.isEmpty() ? kDefaultHeader : m_report.header, 999)
                         ->size()
                         .height();
    m_footerHeight = frame(m_report.footer.isEmpty() ? kDefaultFooter : m_report.footer, 999)
                         ->size()
                         .height();
    // Whole pixels: the layout keeps positions in 1/64 pixel, and a page height it cannot
    // hold exactly would put its page breaks a little further from the painted pages' edges
    // with every page, cutting rows on the pages of a long report.
    m_bodyHeight = std::floor(m_page.height() - 2 * m_margin - m_headerHeight - m_footerHeight -
                              2 * kGap);
    setUp(*m_body, width);
    for (auto it = m_report.charts.begin(); it != m_report.charts.end(); ++it)
        m_body->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    m_body->setHtml(markKeepRows(m_report.body));
    m_body->setPageSize(QSizeF(width, m_bodyHeight));
    // Each heading moved lays the rest of the body out again: a report of a business night
    // or two keeps its headings with their rows at once; a longer one (a month of checks runs
    // to thousands of pages) is laid out in one pass, so it prints in minutes, not hours.
    if (m_body->pageCount() <= kKeepHeadingsPages)
        keepHeadingsWithNext(*m_body, m_bodyHeight);
}

ReportDocument::~ReportDocument() = default;

std::unique_ptr<QTextDocument> ReportDocument::frame(const QString& part, int page) const
{
    QVariantMap values = m_report.top;
    values[u"sayfa"_s] = QString::number(page);
    values[u"sayfalar"_s] = QString::number(page == 999 ? 999 : pageCount());
    auto doc = std::make_unique<QTextDocument>();
    setUp(*doc, m_page.width() - 2 * m_margin);
    doc->setHtml(fillText(part, values, m_report.title));
    return doc;
}

int ReportDocument::pageCount() const { return std::max(1, m_body->pageCount()); }

QString ReportDocument::pageText(int page) const
{
    QString text = frame(m_report.header.isEmpty() ? kDefaultHeader : m_report.header, page + 1)
                       ->toPlainText() +
                   u'\n';
    // The blocks that start on this page.
    const double top = page * m_bodyHeight;
    for (QTextBlock b = m_body->begin(); b.isValid(); b = b.next()) {
        const QRectF r = m_body->documentLayout()->blockBoundingRect(b);
        if (r.top() >= top && r.top() < top + m_bodyHeight)
            text += b.text() + u'\n';
    }
    text += frame(m_report.footer.isEmpty() ? kDefaultFooter : m_report.footer, page + 1)
                ->toPlainText();
    return text;
}

void ReportDocument::paint(QPagedPaintDevice& device, int from, int to) const
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), m_report.orientation,
                                     QMarginsF(0, 0, 0, 0)));
    const int first = from > 0 ? from - 1 : 0;
    const int last = to > 0 ? std::min(to, pageCount()) - 1 : pageCount() - 1;
    QPainter painter(&device);
    const double scale = double(device.width()) / m_page.width();
    const double width = m_page.width() - 2 * m_margin;
    for (int page = first; page <= last; ++page) {
        if (page > first)
            device.newPage();
        painter.save();
        painter.scale(scale, scale);
        painter.translate(m_margin, m_margin);
        frame(m_report.header.isEmpty() ? kDefaultHeader : m_report.header, page + 1)
            ->drawContents(&painter);
        painter.translate(0, m_headerHeight + kGap);
        painter.save();
        painter.setClipRect(QRectF(0, 0, width, m_bodyHeight));
        painter.translate(0, -page * m_bodyHeight);
        m_body->drawContents(&painter, QRectF(0, page * m_bodyHeight, width, m_bodyHeight));
        painter.restore();
        painter.translate(0, m_bodyHeight + kGap);
        frame(m_report.footer.isEmpty() ? kDefaultFooter : m_report.footer, page + 1)
            ->drawContents(&painter);
        painter.restore();
    }
}

void ReportDocument::writePdf(const QString& path) const
{
    {
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw UserError(u"Dosya yazılamadı: %1 (%2)"_s.arg(path, probe.errorString()));
    }
    QPdfWriter writer(path);
    writer.setTitle(m_report.title);
    writer.setCreator(u"ostrima"_s);
    writer.setResolution(300);
    paint(writer);
}

} // namespace ostrima
