/*
 * Starts the second zero-length timer from inside the first, after close() returns, so the order
 * is fixed; an empty callback is skipped.
 */
#include "kit/sheet/CloseThenRun.h"

#include <QTimer>

namespace tarvik::kit {

void closeThenRun(QObject* owner, std::function<void()> close, std::function<void()> run) {
    QTimer::singleShot(0, owner, [owner, close = std::move(close), run = std::move(run)]() mutable {
        if (close)
            close();
        QTimer::singleShot(0, owner, [run = std::move(run)] {
            if (run)
                run();
        });
    });
}

} // namespace tarvik::kit
