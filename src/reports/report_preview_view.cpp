#include "reports/report_preview_view.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

#include "reports/report_document.h"
#include "ui/screen_fit.h"

namespace ostrima {

void showReportPreview(const ReportDocument& doc, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc.title());
    printer.setPageOrientation(doc.orientation());
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("raporonizleme"));
    preview.setWindowTitle(doc.title());
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&doc](QPrinter* p) { doc.paint(*p, p->fromPage(), p->toPage()); });
    screenfit::fillScreen(&preview);
    preview.exec();
}

} // namespace ostrima
