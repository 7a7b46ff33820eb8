/*
 * Implements preview. It parses its options, reads a print work file or captured printer bytes,
 * decodes them with a code page into a ReceiptPreview, and writes the result as text, a PNG, or
 * both. Text is written whenever --png is absent. The code page comes from --codepage or from the
 * Printer settings in the file's directory. Bad options and an unknown code page give 64; an
 * unreadable input or an image that cannot be saved gives 1.
 */
#include <stdexcept>

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "commands.h"
#include "printing/print_job.h"
#include "printing/receipt_preview.h"

using namespace ostrima;
using namespace Qt::StringLiterals;

namespace ostrimactl {

namespace {

struct PreviewArgs {
    QString file;
    QString png;
    bool text = false;
    int columns = kDefaultPreviewColumns;
    QByteArray codePage; // empty: the one of "yazici.ini" beside the file
};

// Returns an error text in the system's words, or an empty one.
QString parsePreviewArgs(const QStringList& args, PreviewArgs& a)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // The three options that take a value share the missing-value check, and the value is
        // consumed by ++i.
        if (arg == u"--png"_s || arg == u"--columns"_s || arg == u"--codepage"_s) {
            if (!hasValue)
                return arg + u" bir değer ister"_s;
            const QString value = args[++i];
            if (arg == u"--png"_s) {
                a.png = value;
            } else if (arg == u"--codepage"_s) {
                a.codePage = value.toLatin1();
            } else {
                bool ok = false;
                a.columns = value.toInt(&ok);
                // --columns must be a whole number from kMinPreviewColumns to kMaxPreviewColumns;
                // otherwise the arguments are refused.
                if (!ok || a.columns < kMinPreviewColumns || a.columns > kMaxPreviewColumns)
                    return u"--columns %1 ile %2 arasında bir sayı olmalı: %3"_s.arg(
                        kMinPreviewColumns).arg(kMaxPreviewColumns).arg(value);
            }
        } else if (arg == u"--text"_s) {
            a.text = true;
        } else if (arg.startsWith(u"--"_s)) {
            return u"bilinmeyen seçenek: "_s + arg;
        } else if (a.file.isEmpty()) {
            a.file = arg;
        } else {
            return u"tek dosya verilir; fazla: "_s + arg;
        }
    }
    if (a.file.isEmpty())
        return u"önizlenecek dosya verilmedi (preview DOSYA)"_s;
    // Without --png, text is written whether or not --text was given.
    if (a.png.isEmpty())
        a.text = true;
    return {};
}

} // namespace

int preview(const QStringList& args, QTextStream& out, QTextStream& err)
{
    PreviewArgs a;
    if (const QString problem = parsePreviewArgs(args, a); !problem.isEmpty()) {
        err << "ostrimactl: " << problem << "\n";
        return 64;
    }
    QFile file(a.file);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "ostrimactl: " << a.file << " okunamadı: "
            << (file.exists() ? u"okuma izni yok"_s : u"dosya bulunamadı"_s) << "\n";
        return 1;
    }
    const QByteArray bytes = file.readAll();
    // The work files lie in the site directory, beside the settings that wrote them.
    if (a.codePage.isEmpty())
        a.codePage = Printer(QFileInfo(a.file).absolutePath()).codePage();
    ReceiptPreview preview;
    try {
        preview = readReceipt(bytes, a.codePage);
    } catch (const std::invalid_argument&) {
        err << "ostrimactl: kod sayfası tanınmıyor: " << QString::fromLatin1(a.codePage) << "\n";
        return 64;
    }
    if (a.text)
        out << receiptText(preview);
    if (!a.png.isEmpty()) {
        bool clipped = false;
        const QImage image = receiptImage(preview, a.columns, &clipped);
        if (!image.save(a.png, "PNG")) {
            err << "ostrimactl: " << a.png << " yazılamadı\n";
            return 1;
        }
        // A clipped receipt is still saved; the warning names the kMaxPreviewHeight limit.
        if (clipped)
            err << "ostrimactl: fiş " << kMaxPreviewHeight
                << " noktadan uzun; resim orada kesildi\n";
    }
    return 0;
}

} // namespace ostrimactl
