/*
 * Reads this terminal's printer settings from yazici.ini and prints PrintJobs with them. The
 * constructor fills the global code page, timeout and confirm flag and one OutputSection per named
 * output, which outputOptions merges for each output at print time. Both print overloads encode
 * the whole job before touching any file, so an unknown code page fails first, then save the work
 * file and only after that write to the output.
 */
#include "printing/print_job.h"

#include <optional>
#include <stdexcept>

#include <QDir>
#include <QFile>

#include "core/clock.h"
#include "printing/print_output.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

bool isNetwork(const QString& output)
{
    return output.trimmed().startsWith(u"tcp://"_s, Qt::CaseInsensitive);
}

// "onay" takes 1/0, evet/hayır, true/false, on/off; anything else leaves the setting.
std::optional<bool> onOff(const QByteArray& value)
{
    // Lower-cased first, so ON or Evet count as well.
    const QByteArray v = value.toLower();
    if (v == "1" || v == "evet" || v == "true" || v == "on")
        return true;
    if (v == "0" || v == "hayir" || v == "hay\xc4\xb1r" || v == "false" || v == "off")
        return false;
    return std::nullopt;
}

} // namespace

// "yazici.ini": key=value lines, ";" or "#" starts a comment. Keys before any section and
// in [yazici] are the terminal's; any other section is named after one output.
Printer::Printer(QString siteDir) : m_siteDir(std::move(siteDir))
{
    QFile file(QDir(m_siteDir).filePath(u"yazici.ini"_s));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Null in the global part, so keys set the terminal's values; otherwise it points at the
    // section appended last.
    OutputSection* section = nullptr;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        QByteArray line = raw.trimmed();
        if (line.startsWith('[')) {
            // A section name may hold ";" or "#" of a path: read it before the comments.
            const qsizetype close = line.lastIndexOf(']');
            const QString name =
                QString::fromUtf8(line.mid(1, close < 0 ? -1 : close - 1)).trimmed();
            if (name.compare(u"yazici"_s, Qt::CaseInsensitive) == 0
                || name.compare(u"yazıcı"_s, Qt::CaseInsensitive) == 0) {
                section = nullptr;
            } else {
                m_outputs.append({name, {}, {}});
                section = &m_outputs.last();
            }
            continue;
        }
        // Comments are cut only on key lines, after sections were handled, so a value cannot hold
        // ';' or '#'.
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
        // Zero, negative or non-numeric timeouts are ignored and keep the earlier value.
        if (key == "timeout" && value.toInt() > 0) {
            if (section)
                section->timeoutMs = value.toInt();
            else
                m_timeoutMs = value.toInt();
        } else if (key == "onay" && onOff(value)) {
            // Only a recognised onay value gets here; a section keeps it optional so outputOptions
            // can tell unset from off.
            if (section)
                section->confirm = onOff(value);
            else
                m_confirmNetwork = *onOff(value);
        } else if (key == "codepage" && !value.isEmpty() && !section) {
            m_codePage = value;
        }
    }
}

OutputOptions Printer::outputOptions(const QString& output) const
{
    OutputOptions options;
    options.timeoutMs = m_timeoutMs;
    options.confirm = isNetwork(output) && m_confirmNetwork;
    const QString name = output.trimmed();
    for (const OutputSection& s : m_outputs) {
        // compare returns 0 on a match, so non-zero skips; network names ignore case, paths do
        // not. Every matching section applies in file order, so a later duplicate wins for each
        // key it sets.
        if (s.output.compare(name, isNetwork(name) ? Qt::CaseInsensitive : Qt::CaseSensitive))
            continue;
        if (s.timeoutMs)
            options.timeoutMs = *s.timeoutMs;
        if (s.confirm)
            options.confirm = *s.confirm;
    }
    return options;
}

namespace {

QList<QByteArray> encodedLines(const PrintJob& job, const QByteArray& codePage,
                               const QString& output)
{
    try {
        return job.lineBytes(codePage);
    } catch (const std::invalid_argument&) {
        throw PrintError(output, u"yazici.ini kod sayfası tanınmıyor: "_s
                                     + QString::fromLatin1(codePage));
    }
}

// The work file keeps the last job of its kind, for reprinting by hand.
void saveWorkFile(const QString& siteDir, const QString& workFile, const QByteArray& bytes,
                  const QString& output)
{
    QFile work(QDir(siteDir).filePath(workFile));
    // Any failure to open, write, flush or trim becomes a PrintError naming the output, so a
    // ticket is never sent without its work file.
    if (!openForReplacing(work) || work.write(bytes) != bytes.size() || !work.flush()
        || !finishReplacing(work, bytes.size()))
        throw PrintError(output, workFile + u" iş dosyası yazılamadı"_s);
    work.close();
}

} // namespace

void Printer::print(const PrintJob& job, const QString& workFile, const QString& output) const
{
    const QByteArray bytes = encodedLines(job, m_codePage, output).join();
    saveWorkFile(m_siteDir, workFile, bytes, output);
    writeToOutput(output, bytes, m_siteDir, outputOptions(output));
}

void Printer::print(const PrintJob& job, const QString& workFile, const QString& output,
                    const Pacing& pacing, const Clock& clock) const
{
    const QList<QByteArray> lines = encodedLines(job, m_codePage, output);
    clock.pause(pacing.pauseBeforeMs);
    saveWorkFile(m_siteDir, workFile, lines.join(), output);
    // Without a per-line pause or a marker callback the job goes as one piece, so the callback
    // runs once with index 0, which is also last, and only pauseBeforeCloseMs applies.
    const bool lineByLine = pacing.pauseAfterLineMs > 0 || pacing.atMarker;
    const QList<QByteArray> pieces = lineByLine ? lines : QList<QByteArray>{lines.join()};
    const int last = int(pieces.size()) - 1;
    writeToOutput(output, pieces, m_siteDir, outputOptions(output), [&](int i) {
        // Piece indexes equal job line indexes only when lineByLine, which is why the marker check
        // needs it.
        if (lineByLine && pacing.atMarker && job.isTextLine(i, pacing.marker))
            pacing.atMarker();
        if (lineByLine)
            clock.pause(pacing.pauseAfterLineMs);
        if (i == last)
            clock.pause(pacing.pauseBeforeCloseMs);
    });
}

} // namespace ostrima
