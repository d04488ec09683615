#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <cstddef>

namespace tarvik::model {

// Lets `task` run on by itself, tied to `owner`: an exception that ends it is logged (under `what`)
// while the owner lives and dropped once it is gone, and nobody has to keep the task. Every task
// that is not awaited is started this way. A task that touches its owner after a suspension checks
// that the owner is still there (a QPointer) before it does: what it waited on resumes it when its
// source goes away (see Signals.h), so no frame waits forever on something that is gone.
void launch(QObject* owner, QCoro::Task<void> task, const QString& what = {});

// How many launched tasks have not ended yet. Tests read it to prove that nothing is left waiting.
std::size_t runningLaunches();

} // namespace tarvik::model
