#pragma once

#include <memory>

#include <QString>

#include "reports/report_engine.h"

class QPagedPaintDevice;
class QTextDocument;

namespace ostrima {

// A filled report laid out on A4 pages: each page gets the page header and footer with its
// number, the body flows over the pages between them. The same pages go to the preview,
// the printer and the PDF file.
class ReportDocument {
public:
    explicit ReportDocument(FilledReport report);
    ~ReportDocument();
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    int pageCount() const;
    const QString& title() const { return m_report.title; }
    QPageLayout::Orientation orientation() const { return m_report.orientation; }
    // The text of page `page` (from 0) with header and footer, for tests and searches.
    QString pageText(int page) const;

    // Paints every page (or pages `from`..`to`, from 1) on a printer or PDF writer, which is
    // set to A4 in the report's orientation.
    void paint(QPagedPaintDevice& device, int from = 0, int to = 0) const;
    // Writes the report as a PDF file; UserError naming the file when it cannot.
    void writePdf(const QString& path) const;

private:
    std::unique_ptr<QTextDocument> frame(const QString& part, int page) const;

    FilledReport m_report;
    std::unique_ptr<QTextDocument> m_body;
    QSizeF m_page;      // in layout pixels (96 per inch)
    double m_margin = 38;
    double m_headerHeight = 0;
    double m_footerHeight = 0;
    double m_bodyHeight = 0;
};

} // namespace ostrima
