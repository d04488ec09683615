#pragma once

// A model runtime the test drives: each load waits until the test finishes it (with progress on the
// way), and each generation hands out the chunks the test scripted, noting when it was told to stop.

#include "device/llm/ModelRuntime.h"
#include "model/async/Signals.h"

#include <QObject>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace tarvik::device::test {

class FakeModel final : public LoadedModel {
  public:
    explicit FakeModel(QString id)
        : m_id(std::move(id)) {}
    QString modelId() const override { return m_id; }

  private:
    QString m_id;
};

class FakeModelRuntime final : public QObject, public ModelRuntime {
    Q_OBJECT
  public:
    struct PendingLoad {
        QString modelId;
        Progress progress;
        bool finished = false;
        std::optional<QString> failure;
    };
    std::vector<std::shared_ptr<PendingLoad>> loads;
    std::vector<GenerationRequest> requests;
    std::vector<QString> chunks; // the next generation's
    std::optional<QString> generateFailure;
    int stops = 0; // generations the caller stopped
    int chunksHandedOut = 0;
    bool loadsAtOnce = false; // a load succeeds without waiting

    QCoro::Task<std::shared_ptr<LoadedModel>> load(QString modelId, Progress progress) override {
        auto pending = std::make_shared<PendingLoad>();
        pending->modelId = modelId;
        pending->progress = std::move(progress);
        loads.push_back(pending);
        if (!loadsAtOnce) {
            while (!pending->finished) {
                auto finished = model::signalOrGone(this, &FakeModelRuntime::loadFinished);
                if (!co_await finished)
                    throw ModelRuntimeError(QStringLiteral("the runtime went away"));
            }
        }
        if (pending->failure)
            throw ModelRuntimeError(*pending->failure);
        co_return std::make_shared<FakeModel>(modelId);
    }

    QCoro::Task<void> generate(std::shared_ptr<LoadedModel>, GenerationRequest request,
                               Chunk chunk) override {
        requests.push_back(std::move(request));
        if (generateFailure)
            throw ModelRuntimeError(*generateFailure);
        for (const QString& c : chunks) {
            ++chunksHandedOut;
            if (!chunk(c)) {
                ++stops;
                break;
            }
        }
        co_return;
    }

    void finish(std::size_t index, std::optional<QString> failure = std::nullopt) {
        loads.at(index)->failure = std::move(failure);
        loads.at(index)->finished = true;
        Q_EMIT loadFinished();
    }

  Q_SIGNALS:
    void loadFinished();
};

} // namespace tarvik::device::test
