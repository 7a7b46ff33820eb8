#pragma once

#include <functional>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace ostrima {

// How one output is written.
struct OutputOptions {
    // Milliseconds to connect, to write, and to wait for the printer's status answer.
    int timeoutMs = 5000;
    // The printer confirms the ticket: after the job a status request (GS r 1) goes out,
    // which an ESC/POS printer answers only once it has processed everything before it.
    // The ticket counts as taken only when that answer arrives in time and does not report
    // the paper out. Needs a two-way output: a network printer or a two-way device port.
    bool confirm = false;
};

// The status request sent after a job when the output confirms: GS r 1, transmit the
// paper sensor status.
QByteArray statusRequest();

// Opens `file` to have its contents replaced by what is written next; `finishReplacing` then
// cuts it to the `written` bytes. An existing file is written over in place rather than
// truncated first: ext4 writes a file out at its close once it was truncated to nothing,
// milliseconds for every ticket and work file on a busy disk. A device or a new file is
// opened for writing as usual. `extra` adds modes (Unbuffered).
bool openForReplacing(QFile& file, QIODevice::OpenMode extra = {});
bool finishReplacing(QFile& file, qint64 written);

// Writes `bytes` to an output once: "tcp://host:port" goes to a network printer, anything
// else is a device or file path opened for writing (created or truncated); relative paths
// are taken from `baseDir`. Throws PrintError naming `output` when any step fails, or when
// a confirming printer does not answer, closes the connection or reports the paper out.
void writeToOutput(const QString& output, const QByteArray& bytes, const QString& baseDir,
                   const OutputOptions& options);

// Called after piece `index` of a paced job has been written, while the output stays open:
// a slow printer's pause, or the question for a new sheet.
using AfterPiece = std::function<void(int index)>;

// The same, written piece by piece with `after` between them; the output is opened once.
// A confirming printer is asked for its status after the last piece.
void writeToOutput(const QString& output, const QList<QByteArray>& pieces,
                   const QString& baseDir, const OutputOptions& options,
                   const AfterPiece& after);

} // namespace ostrima
