#include "printing/print_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QUrl>

#include "printing/print_job.h"

namespace ostrima {

using namespace Qt::StringLiterals;

namespace {

// The user reads these in a Turkish message; Qt's own texts are English.
QString socketReason(const QTcpSocket& socket, int timeoutMs)
{
    switch (socket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return u"yazıcı bağlantıyı reddetti"_s;
    case QAbstractSocket::HostNotFoundError:
        return u"yazıcının adresi bulunamadı"_s;
    case QAbstractSocket::SocketTimeoutError:
        return u"yazıcı %1 ms içinde yanıt vermedi"_s.arg(timeoutMs);
    case QAbstractSocket::RemoteHostClosedError:
        return u"yazıcı bağlantıyı kapattı"_s;
    case QAbstractSocket::NetworkError:
        return u"ağa ulaşılamıyor"_s;
    default:
        return u"yazıcıya bağlanılamadı"_s;
    }
}

QString fileReason(const QFile& file, const QString& path)
{
    const QFileInfo info(path);
    switch (file.error()) {
    case QFileDevice::OpenError:
        if (info.isDir())
            return u"bu bir klasör, dosya ya da aygıt değil"_s;
        if (!info.dir().exists())
            return u"klasör bulunamadı"_s;
        if (info.exists() && !info.isWritable())
            return u"yazma izni yok"_s;
        return u"açılamadı"_s;
    case QFileDevice::ResourceError:
        return u"aygıtta ya da diskte yer kalmadı"_s;
    default:
        return u"yazılamadı"_s;
    }
}

void writeToNetworkPrinter(const QString& output, const QByteArray& bytes, int timeoutMs)
{
    const QUrl url(output.trimmed());
    if (!url.isValid() || url.host().isEmpty() || url.port() <= 0)
        throw PrintError(output, u"ağ yazıcısının adresi tcp://sunucu:port biçiminde olmalı"_s);
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port()));
    if (!socket.waitForConnected(timeoutMs))
        throw PrintError(output, socketReason(socket, timeoutMs));
    if (socket.write(bytes) != bytes.size())
        throw PrintError(output, socketReason(socket, timeoutMs));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            throw PrintError(output, socketReason(socket, timeoutMs));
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
        throw PrintError(output, fileReason(file, path));
    if (file.write(bytes) != bytes.size())
        throw PrintError(output, fileReason(file, path));
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw PrintError(output, fileReason(file, path));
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
