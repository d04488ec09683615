#pragma once

#include "model/core/Log.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <memory>

namespace tarvik::store {

// Lets a task of the store run on by itself, tied to `owner`: an exception that ends it is logged
// while the owner lives. The task checks its owner (a QPointer) after each suspension itself.
inline void launchOwned(QObject* owner, QCoro::Task<void> task, const QString& what) {
    auto runner = [](QPointer<QObject> owner, QCoro::Task<void> task, QString what) -> QCoro::Task<void> {
        try {
            co_await std::move(task);
        } catch (const std::exception& error) {
            if (owner)
                model::logError(QStringLiteral("[DataStore] ") + what + QStringLiteral(" failed"),
                                QString::fromUtf8(error.what()), QStringLiteral("DataStore"));
        }
    };
    // The runner's frame owns the task; nobody keeps the runner.
    [[maybe_unused]] auto detached = runner(QPointer<QObject>(owner), std::move(task), what);
}

} // namespace tarvik::store
