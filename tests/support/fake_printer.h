#pragma once

#include <map>
#include <mutex>

#include <QByteArray>
#include <QString>
#include <QThread>

class QObject;
class QTcpServer;
class QTcpSocket;

namespace ostrima::test {

// A network receipt printer on 127.0.0.1, served from a thread of its own as a real printer
// answers on its own. It takes any number of connections at once.
class FakePrinter {
public:
    enum class Behaviour {
        Answers,            // prints, and answers each status request: paper present
        NeverReads,         // accepts and never reads nor answers (cover open, hung)
        ClosesAtOnce,       // accepts and closes the connection at once
        PaperOut,           // reads, and answers each status request: paper out
        PaperNearEnd,       // prints, and answers each status request: paper near its end
        ReportsThenAnswers, // sends flow control and an automatic status block, then answers
    };

    explicit FakePrinter(Behaviour behaviour = Behaviour::Answers);
    ~FakePrinter();
    FakePrinter(const FakePrinter&) = delete;
    FakePrinter& operator=(const FakePrinter&) = delete;

    // "tcp://127.0.0.1:<port>", as a routing row holds it.
    QString output() const;
    // Every byte received so far, status requests included, connection after connection.
    QByteArray received() const;
    // Status requests answered so far.
    int answered() const;

private:
    void setUp();
    void serve(QTcpSocket* socket);

    Behaviour m_behaviour;
    QThread m_thread;
    QObject* m_context = nullptr;
    QTcpServer* m_server = nullptr;
    quint16 m_port = 0;
    mutable std::mutex m_mutex;
    QByteArray m_received;
    int m_answered = 0;
    std::map<QTcpSocket*, QByteArray> m_streams;
};

} // namespace ostrima::test
