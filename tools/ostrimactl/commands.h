#pragma once

#include <QStringList>
#include <QTextStream>

namespace ostrimactl {

// Each command prints to `out`, reports problems to `err` and returns the exit code.
int init(const QStringList& args, QTextStream& out, QTextStream& err);
int demo(const QStringList& args, QTextStream& out, QTextStream& err);
int clientId(const QStringList& args, QTextStream& out, QTextStream& err);
int check(const QStringList& args, QTextStream& out, QTextStream& err);
// Reads a script from `in` and runs it as a terminal of the site (see the README).
int session(const QStringList& args, QTextStream& in, QTextStream& out, QTextStream& err);
// Needs a QApplication (the screens are created, off screen when there is no display).
int exportCaptions(const QStringList& args, QTextStream& out, QTextStream& err);
// Shows a work file or a captured printer stream as the receipt printer prints it: text
// with the commands named, and a PNG. Needs a QGuiApplication for the image's fonts.
// Writes the site's master data as one JSON file (see src/admin/master_file.h).
int exportData(const QStringList& args, QTextStream& out, QTextStream& err);
// Loads such a file into a site without master data.
int importData(const QStringList& args, QTextStream& out, QTextStream& err);
int preview(const QStringList& args, QTextStream& out, QTextStream& err);
// A day-end report to PDF and/or CSV (src/reports). Needs a QGuiApplication for the fonts.
int report(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace ostrimactl
