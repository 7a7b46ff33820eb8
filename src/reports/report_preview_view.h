#pragma once

class QWidget;

namespace ostrima {

class ReportDocument;

// The report's pages in the print preview: zoom, one or more pages side by side, printing
// through the system's print dialog (a PDF printer among the printers).
void showReportPreview(const ReportDocument& doc, QWidget* parent);

} // namespace ostrima
