#include "printing/print_output.h"

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QDeadlineTimer>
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

QString noAnswer(int timeoutMs)
{
    return u"yazıcı %1 ms içinde durum bildirmedi"_s.arg(timeoutMs);
}

QString closedReason() { return u"yazıcı bağlantıyı kapattı"_s; }

// Reads what the printer sends back until the answer to the status request. A printer may
// also send flow control (XON 11, XOFF 13) and, when automatic status back is on, blocks
// of four bytes whose first byte has bit 4 set and bits 0, 1 and 7 clear; neither is the
// answer. The answer to GS r 1 has bits 4 and 7 clear.
class StatusReply {
public:
    // Takes the bytes received; true once the answer is among them.
    bool take(const QByteArray& received)
    {
        for (const char c : received) {
            const auto b = static_cast<unsigned char>(c);
            if (m_answer)
                break;
            if (m_skip > 0) {
                --m_skip;
            } else if ((b & 0x93) == 0x10) {
                m_skip = 3;
            } else if ((b & 0x90) == 0) {
                m_answer = b;
            }
        }
        return m_answer.has_value();
    }
    // Bits 2 and 3: the paper roll end sensor.
    bool paperOut() const { return m_answer && (*m_answer & 0x0C) != 0; }

private:
    std::optional<unsigned char> m_answer;
    int m_skip = 0;
};

void checkAnswer(const QString& output, const StatusReply& reply)
{
    if (reply.paperOut())
        throw PrintError(output, u"yazıcıda kağıt yok"_s);
}

void writeToNetworkPrinter(const QString& output, const QList<QByteArray>& pieces,
                           const OutputOptions& options, const AfterPiece& after)
{
    const int timeoutMs = options.timeoutMs;
    const QUrl url(output.trimmed());
    if (!url.isValid() || url.host().isEmpty() || url.port() <= 0)
        throw PrintError(output, u"ağ yazıcısının adresi tcp://sunucu:port biçiminde olmalı"_s);
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port()));
    if (!socket.waitForConnected(timeoutMs))
        throw PrintError(output, socketReason(socket, timeoutMs));
    const auto send = [&](const QByteArray& out) {
        if (socket.write(out) != out.size())
            throw PrintError(output, socketReason(socket, timeoutMs));
        while (socket.bytesToWrite() > 0) {
            if (!socket.waitForBytesWritten(timeoutMs))
                throw PrintError(output, socketReason(socket, timeoutMs));
        }
    };
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const bool last = i + 1 == pieces.size();
        // The status request goes with the last piece, as one write with the job.
        send(last && options.confirm ? pieces[i] + statusRequest() : pieces[i]);
        if (after)
            after(int(i));
    }
    if (options.confirm) {
        // Written is not printed: the bytes may only sit in the network's buffers in front
        // of a printer with its cover open, out of paper or hung.
        const QDeadlineTimer deadline(timeoutMs);
        StatusReply reply;
        while (!reply.take(socket.readAll())) {
            if (socket.state() != QAbstractSocket::ConnectedState)
                throw PrintError(output, closedReason());
            if (!socket.waitForReadyRead(int(deadline.remainingTime()))) {
                if (reply.take(socket.readAll()))
                    break; // answered, then closed
                if (socket.error() == QAbstractSocket::SocketTimeoutError || deadline.hasExpired())
                    throw PrintError(output, noAnswer(timeoutMs));
                if (socket.error() == QAbstractSocket::RemoteHostClosedError
                    || socket.state() != QAbstractSocket::ConnectedState)
                    throw PrintError(output, closedReason());
                throw PrintError(output, socketReason(socket, timeoutMs));
            }
        }
        checkAnswer(output, reply);
    }
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
}

// A two-way device port (serial, USB printer class): the job and the status request are
// written, then the answer is read from the same port.
void writeToConfirmingDevice(const QString& output, const QList<QByteArray>& pieces,
                             const QString& path, int timeoutMs, const AfterPiece& after)
{
    const QFileInfo info(path);
    if (info.isFile())
        throw PrintError(output, u"dosya durum bildiremez; yazici.ini'de bu çıkış için onay=0 "
                                 "olmalı"_s);
    if (info.isDir())
        throw PrintError(output, u"bu bir klasör, dosya ya da aygıt değil"_s);
    if (!info.exists())
        throw PrintError(output, u"aygıt bulunamadı"_s);
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw PrintError(output, errno == EACCES ? u"yazma izni yok"_s : u"açılamadı"_s);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::isatty(fd)) {
        // Bytes as they are, both ways: no line editing, no CR/LF translation, no echo.
        termios tio {};
        if (::tcgetattr(fd, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(fd, TCSANOW, &tio);
        }
        ::tcflush(fd, TCIFLUSH); // an old answer is not this ticket's
    }
    const auto send = [&](const QByteArray& out) {
        const QDeadlineTimer writing(timeoutMs);
        qsizetype done = 0;
        while (done < out.size()) {
            const ssize_t n = ::write(fd, out.constData() + done, size_t(out.size() - done));
            if (n > 0) {
                done += n;
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                throw PrintError(output, errno == EIO || errno == ENXIO ? closedReason()
                                                                          : u"yazılamadı"_s);
            pollfd p {fd, POLLOUT, 0};
            if (::poll(&p, 1, int(writing.remainingTime())) == 0 || writing.hasExpired())
                throw PrintError(output, u"yazıcı %1 ms içinde yanıt vermedi"_s.arg(timeoutMs));
        }
    };
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const bool last = i + 1 == pieces.size();
        send(last ? pieces[i] + statusRequest() : pieces[i]);
        if (after)
            after(int(i));
    }
    const QDeadlineTimer answering(timeoutMs);
    StatusReply reply;
    char buf[64];
    for (;;) {
        pollfd p {fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(answering.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            throw PrintError(output, noAnswer(timeoutMs));
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            if (reply.take(QByteArray(buf, n)))
                break;
        } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            throw PrintError(output, closedReason());
        }
    }
    checkAnswer(output, reply);
}

void writeToFile(const QString& output, const QList<QByteArray>& pieces, const QString& baseDir,
                 const AfterPiece& after)
{
    const QString path = QDir(baseDir).absoluteFilePath(output);
    QFile file(path);
    // Unbuffered: a printer device gets each piece as one write, and errors show at once.
    if (!openForReplacing(file, QIODevice::Unbuffered))
        throw PrintError(output, fileReason(file, path));
    qint64 written = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (file.write(pieces[i]) != pieces[i].size())
            throw PrintError(output, fileReason(file, path));
        written += pieces[i].size();
        if (after)
            after(int(i));
    }
    if (!finishReplacing(file, written))
        throw PrintError(output, fileReason(file, path));
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw PrintError(output, fileReason(file, path));
}

} // namespace

bool openForReplacing(QFile& file, QIODevice::OpenMode extra)
{
    if (QFileInfo(file.fileName()).isFile() && file.open(QIODevice::ReadWrite | extra))
        return true;
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate | extra);
}

bool finishReplacing(QFile& file, qint64 written)
{
    // Written over in place: what was longer than the new contents goes.
    if (file.openMode() & QIODevice::ReadOnly)
        return file.resize(written);
    return true;
}

QByteArray statusRequest() { return QByteArray("\x1D\x72\x01", 3); }

void writeToOutput(const QString& output, const QByteArray& bytes, const QString& baseDir,
                   const OutputOptions& options)
{
    writeToOutput(output, QList<QByteArray>{bytes}, baseDir, options, {});
}

void writeToOutput(const QString& output, const QList<QByteArray>& pieces,
                   const QString& baseDir, const OutputOptions& options, const AfterPiece& after)
{
    if (output.trimmed().isEmpty())
        throw PrintError(output, u"yazıcı tanımlı değil"_s);
    if (output.trimmed().startsWith(u"tcp://"_s, Qt::CaseInsensitive))
        writeToNetworkPrinter(output, pieces, options, after);
    else if (options.confirm)
        writeToConfirmingDevice(output, pieces, QDir(baseDir).absoluteFilePath(output),
                                options.timeoutMs, after);
    else
        writeToFile(output, pieces, baseDir, after);
}

} // namespace ostrima
