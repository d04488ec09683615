#pragma once

#include <QCoreApplication>
#include <QEvent>

namespace tarvik::model {

// Runs what the event loop still holds once the program's own objects are gone, before the
// application object goes: the posted calls that end suspended tasks, and the deletions they and
// the objects' destructors left for later. A network manager runs its requests on a thread of its
// own until it is deleted; a manager left to the end of the process goes on connecting while the
// process takes down what that thread uses.
inline void finishPendingWork() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace tarvik::model
