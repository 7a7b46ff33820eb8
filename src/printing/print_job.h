#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

#include "core/errors.h"
#include "printing/print_output.h"

namespace ostrima {

class Clock;

// An output that could not be opened or written. `printer` names the output as the
// settings hold it, so the user can be told which printer failed.
// Its text: "<printer> yazıcısına yazılamadı: <reason>".
class PrintError : public Error {
public:
    PrintError(const QString& printer, const QString& reason);
    const QString& printer() const { return m_printer; }
    const QString& reason() const { return m_reason; }

private:
    QString m_printer;
    QString m_reason;
};

// The twelve Turkish letters a receipt printer may not have, folded to ASCII; every other
// character stays as it is.
QString foldTurkish(const QString& text);

// A paper document: an ordered list of text lines and control lines (ESC/POS bytes). Every
// line, control lines included, goes out followed by CR LF.
class PrintJob {
public:
    void text(const QString& line);
    void empty(int count = 1);
    void control(const QByteArray& bytes);

    bool isEmpty() const { return m_lines.empty(); }
    int lineCount() const { return int(m_lines.size()); }
    // The bytes that reach the output: each line encoded in `codePage`, then 0D 0A.
    // Characters the code page lacks become "?".
    QByteArray bytes(const QByteArray& codePage) const;
    // The same, one entry per line (each with its 0D 0A).
    QList<QByteArray> lineBytes(const QByteArray& codePage) const;
    // Whether line `index` is the text line `text`.
    bool isTextLine(int index, const QString& text) const;

private:
    struct Line {
        bool isControl = false;
        QString text;
        QByteArray bytes;
    };
    std::vector<Line> m_lines;
};

// Control lines of the receipt printers (ESC = 1B).
namespace esc {
QByteArray mode(unsigned char n);   // ESC ! n
QByteArray modeNoParameter();       // ESC ! (the line end supplies the parameter)
QByteArray lone();                  // ESC
QByteArray partialCut();            // ESC i
QByteArray reverseFeedNoParameter();// ESC e
QByteArray reverseFeed(unsigned char n); // ESC e n
QByteArray feed(unsigned char n);   // ESC d n
QByteArray beeper();                // ESC C 03 02 03
QByteArray drawerKick(char pin);    // ESC p <pin> d, pin '0' or '1'
} // namespace esc

// Where print jobs go on this terminal. Built from the site directory; reads "yazici.ini"
// there when present:
//
//   [yazici]
//   codepage=CP1254      ; any single-byte code page iconv knows (CP857, ISO-8859-9, ...)
//   timeout=5000         ; milliseconds to connect, write and wait for a printer's answer
//   onay=1               ; network printers confirm each ticket (0: written is taken)
//
//   [tcp://192.168.1.40:9100]   ; one output, spelled as the routing holds it
//   onay=0                      ; this printer does not answer status requests
//   timeout=15000
//
//   [/dev/ttyS0]                ; a two-way device port may confirm too
//   onay=1
//
// Keys before any section count as [yazici]. An output's own section overrides `onay`
// and `timeout` for that output; devices and files confirm only when their section says so.
class Printer {
public:
    explicit Printer(QString siteDir);

    // Saves the job to the work file `workFile` in the site directory, then writes it to
    // `output`: a device or file path (relative paths are taken from the site directory)
    // or "tcp://host:port" for a network printer. The output is opened, written whole and
    // closed; throws PrintError when any of that fails, an empty output included. An output
    // that confirms (outputOptions) has taken the job only when the printer answered the
    // status request that follows it: no answer in time, a closed connection or the paper
    // out throws PrintError too.
    void print(const PrintJob& job, const QString& workFile, const QString& output) const;

    // How a slow printer is fed: pauses through the clock and, on single sheets, a wait for
    // the next sheet after each page-break marker line.
    struct Pacing {
        int pauseBeforeMs = 0;      // before the work file is saved
        int pauseBeforeCloseMs = 0; // after the last line, before the output is closed
        int pauseAfterLineMs = 0;   // after every line
        QString marker;             // a text line after which `atMarker` runs
        std::function<void()> atMarker;
    };
    // The job written line by line as `pacing` says, the output kept open throughout.
    void print(const PrintJob& job, const QString& workFile, const QString& output,
               const Pacing& pacing, const Clock& clock) const;

    // How `output` is written: the global settings with the output's own section over them.
    OutputOptions outputOptions(const QString& output) const;

    const QByteArray& codePage() const { return m_codePage; }
    const QString& siteDir() const { return m_siteDir; }

    // One output's own section of "yazici.ini".
    struct OutputSection {
        QString output;
        std::optional<int> timeoutMs;
        std::optional<bool> confirm;
    };

private:
    QString m_siteDir;
    QByteArray m_codePage = "CP1254";
    int m_timeoutMs = 5000;
    bool m_confirmNetwork = true;
    QList<OutputSection> m_outputs;
};

} // namespace ostrima
