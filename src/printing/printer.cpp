#include "printing/print_job.h"

#include <stdexcept>

#include <QDir>
#include <QFile>

#include "printing/print_output.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// "yazici.ini": key=value lines, sections ignored, ";" or "#" starts a comment.
void readPrinterIni(const QString& path, QByteArray& codePage, int& timeoutMs)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        QByteArray line = raw;
        for (char mark : {';', '#'}) {
            const qsizetype at = line.indexOf(mark);
            if (at >= 0)
                line.truncate(at);
        }
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq).trimmed().toLower();
        const QByteArray value = line.mid(eq + 1).trimmed();
        if (key == "codepage" && !value.isEmpty())
            codePage = value;
        else if (key == "timeout" && value.toInt() > 0)
            timeoutMs = value.toInt();
    }
}

} // namespace

Printer::Printer(QString siteDir) : m_siteDir(std::move(siteDir))
{
    readPrinterIni(QDir(m_siteDir).filePath(u"yazici.ini"_s), m_codePage, m_timeoutMs);
}

void Printer::print(const PrintJob& job, const QString& workFile, const QString& output) const
{
    QByteArray bytes;
    try {
        bytes = job.bytes(m_codePage);
    } catch (const std::invalid_argument&) {
        throw PrintError(output, u"yazici.ini kod sayfası tanınmıyor: "_s
                                     + QString::fromLatin1(m_codePage));
    }
    // The work file keeps the last job of its kind, for reprinting by hand.
    QFile work(QDir(m_siteDir).filePath(workFile));
    if (!work.open(QIODevice::WriteOnly | QIODevice::Truncate) || work.write(bytes) != bytes.size()
        || !work.flush())
        throw PrintError(output, workFile + u" iş dosyası yazılamadı"_s);
    work.close();
    writeToOutput(output, bytes, m_siteDir, m_timeoutMs);
}

} // namespace ostrima
