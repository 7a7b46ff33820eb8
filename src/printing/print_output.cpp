#include "printing/print_output.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QUrl>

#include "printing/print_job.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

void writeToNetworkPrinter(const QString& output, const QByteArray& bytes, int timeoutMs)
{
    const QUrl url(output.trimmed());
    if (!url.isValid() || url.host().isEmpty() || url.port() <= 0)
        throw PrintError(output, u"ağ yazıcısı adresi tcp://sunucu:port biçiminde olmalı"_s);
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port()));
    if (!socket.waitForConnected(timeoutMs))
        throw PrintError(output, socket.errorString());
    if (socket.write(bytes) != bytes.size())
        throw PrintError(output, socket.errorString());
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            throw PrintError(output, socket.errorString());
    }
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
}

void writeToFile(const QString& output, const QByteArray& bytes, const QString& baseDir)
{
    const QString path = QDir(baseDir).absoluteFilePath(output);
    QFile file(path);
    // Unbuffered: a printer device gets the bytes as one write, and errors show at once.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw PrintError(output, file.errorString());
    if (file.write(bytes) != bytes.size())
        throw PrintError(output, file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw PrintError(output, file.errorString());
}

} // namespace

void writeToOutput(const QString& output, const QByteArray& bytes, const QString& baseDir,
                   int timeoutMs)
{
    if (output.trimmed().isEmpty())
        throw PrintError(output, u"yazıcı tanımlı değil"_s);
    if (output.trimmed().startsWith(u"tcp://"_s, Qt::CaseInsensitive))
        writeToNetworkPrinter(output, bytes, timeoutMs);
    else
        writeToFile(output, bytes, baseDir);
}

} // namespace ostrima
