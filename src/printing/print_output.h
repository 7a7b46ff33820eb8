#pragma once

#include <QByteArray>
#include <QString>

namespace ostrima {

// Writes `bytes` to an output once: "tcp://host:port" goes to a network printer, anything
// else is a device or file path opened for writing (created or truncated); relative paths
// are taken from `baseDir`. Throws PrintError naming `output` when any step fails.
void writeToOutput(const QString& output, const QByteArray& bytes, const QString& baseDir,
                   int timeoutMs);

} // namespace ostrima
