/*
 * Supplies the real clock behind Clock::system(): one shared instance that reads the current local
 * time and whose pause blocks the calling thread.
 */
#include "core/clock.h"

#include <QThread>

namespace ostrima {

namespace {
class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    void pause(int ms) const override
    {
        // Zero or negative waits return at once.
        if (ms > 0)
            QThread::msleep(static_cast<unsigned long>(ms));
    }
};
} // namespace

QString Clock::timeText() const { return time().toString(QStringLiteral("HH:mm:ss")); }

const Clock& Clock::system()
{
    static const SystemClock clock;
    return clock;
}

} // namespace ostrima
