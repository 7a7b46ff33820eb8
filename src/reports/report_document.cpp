#include "reports/report_document.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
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
    m_bodyHeight = m_page.height() - 2 * m_margin - m_headerHeight - m_footerHeight - 2 * kGap;
    setUp(*m_body, width);
    for (auto it = m_report.charts.begin(); it != m_report.charts.end(); ++it)
        m_body->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    m_body->setHtml(m_report.body);
    m_body->setPageSize(QSizeF(width, m_bodyHeight));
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
