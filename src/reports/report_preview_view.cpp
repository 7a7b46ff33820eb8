/*
 * Shows a report document in a modal preview with its own touch-sized toolbar instead of the
 * system preview's. Pages are painted by the document each time the preview widget asks, and
 * printing goes through the system print dialog on the same printer the preview paints, so
 * settings chosen there carry into the printout.
 */
#include "reports/report_preview_view.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "reports/report_document.h"
#include "ui/screen_fit.h"
#include "ui/style.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// The report's pages with a toolbar of finger-sized buttons that fits a 1024 pixel screen:
// the system's preview dialog brings a row of small tools wider than that.
class ReportPreviewDialog : public QDialog {
public:
    ReportPreviewDialog(const ReportDocument& doc, QWidget* parent)
        : QDialog(parent), m_doc(doc), m_printer(QPrinter::HighResolution)
    {
        setObjectName(u"raporonizleme"_s);
        setWindowTitle(doc.title());
        setModal(true);
        m_printer.setDocName(doc.title());
        m_printer.setPageOrientation(doc.orientation());

        m_view = new QPrintPreviewWidget(&m_printer, this);
        m_view->setObjectName(u"ppOnizleme"_s);
        // The preview asks again whenever it lays the pages out; the document paints the range the
        // printer holds at that moment.
        connect(m_view, &QPrintPreviewWidget::paintRequested, this,
                [this](QPrinter* p) { m_doc.paint(*p, p->fromPage(), p->toPage()); });
        // Keeps the page label in step whenever the preview is rebuilt, e.g. after the print
        // dialog changes the printer.
        connect(m_view, &QPrintPreviewWidget::previewChanged, this,
                &ReportPreviewDialog::showPage);

        auto* bar = new QHBoxLayout;
        bar->setSpacing(6);
        const auto button = [this, bar](const char* name, const QString& text, int width,
                                        auto action) {
            auto* b = new QPushButton(text, this);
            b->setObjectName(QString::fromLatin1(name));
            // Height comes from the shared touch target size. Without auto-default no button
            // becomes the dialog's default for Enter, and NoFocus keeps a touch from moving focus
            // off the preview.
            b->setMinimumSize(width, touch::targetSize);
            b->setAutoDefault(false);
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QPushButton::clicked, this, action);
            bar->addWidget(b);
            return b;
        };
        button("btnOnceki", u"◀"_s, 56, [this] { go(-1); });
        m_page = new QLabel(this);
        m_page->setObjectName(u"lblSayfa"_s);
        m_page->setAlignment(Qt::AlignCenter);
        m_page->setMinimumWidth(96);
        bar->addWidget(m_page);
        button("btnSonraki", u"▶"_s, 56, [this] { go(1); });
        bar->addSpacing(8);
        button("btnUzaklastir", u"−"_s, 56, [this] { m_view->zoomOut(); });
        button("btnYakinlastir", u"+"_s, 56, [this] { m_view->zoomIn(); });
        button("btnSayfaSigdir", u"Sayfa"_s, 86, [this] { m_view->fitInView(); });
        button("btnGenislik", u"Genişlik"_s, 96, [this] { m_view->fitToWidth(); });
        // Toggles between one page and facing pages.
        button("btnTumSayfalar", u"Tümü"_s, 80, [this] {
            m_view->setViewMode(m_view->viewMode() == QPrintPreviewWidget::SinglePageView
                                    ? QPrintPreviewWidget::FacingPagesView
                                    : QPrintPreviewWidget::SinglePageView);
        });
        bar->addStretch(1);
        auto* print = button("btnYazdir", u"Yazdır"_s, 110, [this] { printPages(); });
        setButtonRole(print, ButtonRole::Primary);
        button("btnKapat", u"Kapat"_s, 100, [this] { reject(); });

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(bar);
        layout->addWidget(m_view, 1);
        screenfit::addCaptionBar(this, true);
        screenfit::fillScreen(this);
        // Opens on one page fitted to the width, the layout most readable on a small screen.
        m_view->setViewMode(QPrintPreviewWidget::SinglePageView);
        m_view->fitToWidth();
    }

private:
    void showPage()
    {
        m_page->setText(u"%1 / %2"_s.arg(m_view->currentPage()).arg(m_view->pageCount()));
    }

    void go(int step)
    {
        // The label is refreshed at once rather than waiting for a preview signal.
        m_view->setCurrentPage(m_view->currentPage() + step);
        showPage();
    }

    void printPages()
    {
        // The dialog edits m_printer itself, the printer the preview paints on, so print() uses
        // the chosen printer, copies and range.
        QPrintDialog dialog(&m_printer, this);
        dialog.setWindowTitle(u"Yazdır"_s);
        if (dialog.exec() == QDialog::Accepted)
            m_view->print();
    }

    // Held by reference: the document must outlive the dialog, which showReportPreview ensures by
    // running it modally.
    const ReportDocument& m_doc;
    QPrinter m_printer;
    QPrintPreviewWidget* m_view = nullptr;
    QLabel* m_page = nullptr;
};

} // namespace

void showReportPreview(const ReportDocument& doc, QWidget* parent)
{
    // On the stack with a blocking exec, so the document reference stays valid for the dialog's
    // whole life.
    ReportPreviewDialog preview(doc, parent);
    preview.exec();
}

} // namespace ostrima
