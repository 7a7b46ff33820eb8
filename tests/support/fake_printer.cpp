/*
 * Runs a TCP listener on a thread of its own, whose context object owns the server and every
 * connection callback, so sockets are served there while the test thread reads the results. The
 * constructor blocks until setUp() has bound a port, so output() is usable as soon as it returns.
 * received() and answered() read, under the mutex, what the readyRead handler appends and counts.
 * Status requests are counted per connection in m_streams, so a request split across two reads
 * still counts once.
 */
#include "support/fake_printer.h"

#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>

#include "printing/print_output.h"

namespace ostrima::test {

using namespace Qt::StringLiterals;

FakePrinter::FakePrinter(Behaviour behaviour) : m_behaviour(behaviour)
{
    // The thread's event loop must be running before the blocking call below, or that call would
    // wait forever.
    m_thread.start();
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    // Blocking, so m_server and m_port are set before the constructor returns.
    QMetaObject::invokeMethod(m_context, [this] { setUp(); }, Qt::BlockingQueuedConnection);
}

FakePrinter::~FakePrinter()
{
    // Deleting the context on its own thread also deletes the server it parents, and the sockets
    // that are the server's children, before the loop stops.
    QMetaObject::invokeMethod(m_context, [this] { delete m_context; },
                              Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString FakePrinter::output() const { return u"tcp://127.0.0.1:%1"_s.arg(m_port); }

QByteArray FakePrinter::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

int FakePrinter::answered() const
{
    std::lock_guard lock(m_mutex);
    return m_answered;
}

void FakePrinter::setUp()
{
    m_server = new QTcpServer(m_context);
    m_server->listen(QHostAddress::LocalHost);
    m_port = m_server->serverPort();
    QObject::connect(m_server, &QTcpServer::newConnection, m_context, [this] {
        // One signal may stand for several waiting connections, so all of them are taken.
        while (QTcpSocket* socket = m_server->nextPendingConnection())
            serve(socket);
    });
}

void FakePrinter::serve(QTcpSocket* socket)
{
    switch (m_behaviour) {
    case Behaviour::ClosesAtOnce:
        socket->close();
        socket->deleteLater();
        return;
    case Behaviour::NeverReads:
        socket->setReadBufferSize(1); // the rest stays in the network's buffers
        return;
    case Behaviour::ReportsThenAnswers:
        // XOFF, an automatic status block (whose later bytes look like paper out), XON.
        socket->write(QByteArray("\x13\x14\x0C\x00\x00\x11", 6));
        break;
    case Behaviour::Answers:
    case Behaviour::PaperOut:
    case Behaviour::PaperNearEnd:
        break;
    }
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        const QByteArray data = socket->readAll();
        int requests = 0;
        {
            std::lock_guard lock(m_mutex);
            m_received += data;
            // The first read of a socket creates its empty stream here.
            QByteArray& stream = m_streams[socket];
            const int before = int(stream.count(statusRequest()));
            stream += data;
            // Counting over the whole stream rather than this read alone: a request whose first
            // half came earlier adds 0 then, and 1 on the read that completes it.
            requests = int(stream.count(statusRequest())) - before;
            m_answered += requests;
        }
        const char answer = m_behaviour == Behaviour::PaperOut       ? '\x0F'
                            : m_behaviour == Behaviour::PaperNearEnd ? '\x03'
                                                                     : '\x00';
        // Answers are written outside the lock, one byte per request counted.
        for (int i = 0; i < requests; ++i)
            socket->write(QByteArray(1, answer));
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
        std::lock_guard lock(m_mutex);
        // The stream is erased so a later socket at the same address starts empty.
        m_streams.erase(socket);
        socket->deleteLater();
    });
}

} // namespace ostrima::test
