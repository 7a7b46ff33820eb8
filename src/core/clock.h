#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace ostrima {

// Now and today come from here, so tests can fix time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
    QTime time() const { return now().time(); }
    // Time of day as the system stores it: "hh:nn:ss".
    QString timeText() const;
    // Waits `ms` milliseconds: the pauses a slow printer needs between lines.
    virtual void pause(int ms) const = 0;

    static const Clock& system();
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime at) : m_at(std::move(at)) {}
    QDateTime now() const override { return m_at; }
    void set(QDateTime at) { m_at = std::move(at); }
    // Does not wait: the time stands still and the pause is counted.
    void pause(int ms) const override
    {
        if (ms > 0) {
            m_pausedMs += ms;
            ++m_pauses;
        }
    }
    qint64 pausedMs() const { return m_pausedMs; }
    int pauses() const { return m_pauses; }

private:
    QDateTime m_at;
    mutable qint64 m_pausedMs = 0;
    mutable int m_pauses = 0;
};

} // namespace ostrima
