#pragma once

// Waiting for what a test needs: a condition polled while events run, under one generous
// limit for the whole suite, since a loaded machine can be many times slower than a quiet
// one. A test never waits for a fixed time.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace testwait {

/// How long any wait of a test may take before the test fails.
constexpr int LimitMs = 60000;

/// Lets events run until condition() holds or the limit passes; returns condition().
template <typename Condition> bool Until(Condition condition, int limitMs = LimitMs)
{
    const QDeadlineTimer deadline(limitMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!condition())
            QThread::msleep(2);
    }
    return true;
}

} // namespace testwait
