/*
 * Keeps at most one model as the current one, along with the download state that observers follow.
 * Requests for the current model are answered at once; others go through a per-model shared flight
 * into the actual load. A generation number marks the latest load, and only that one may change
 * the state or the current model once its download has begun. The manager can be destroyed while a
 * load waits, so code that runs after the wait checks a guarded pointer first.
 */
#include "LocalModelManager.h"

#include "MLXModelInfo.h"

#include <QPointer>

namespace tarvik::device {

using namespace Qt::Literals::StringLiterals;

// Rethrowing is the way to get the stored error's type back. DescribedError is tried first so that
// its own description wins over what(). The pointer must not be null.
QString describeModelFailure(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const model::DescribedError& error) {
        return error.errorDescription();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
    }
    return u"Unknown error"_s;
}

LocalModelManager::LocalModelManager(ModelRuntime& runtime, QObject* parent)
    : QObject(parent)
    , m_runtime(runtime) {}

LocalModelManager::~LocalModelManager() = default;

QString LocalModelManager::stateText() const {
    switch (m_state.kind) {
    case ModelDownloadState::Kind::idle:
        return u"idle"_s;
    case ModelDownloadState::Kind::downloading:
        return u"downloading"_s;
    case ModelDownloadState::Kind::ready:
        return u"ready"_s;
    case ModelDownloadState::Kind::error:
        return u"error"_s;
    }
    return u"idle"_s;
}

// Setting an equal state emits nothing, so repeated progress values cause no extra signals. The
// state is stored before the signal, so a listener reads the new one.
void LocalModelManager::setState(ModelDownloadState state) {
    if (m_state == state)
        return;
    m_state = std::move(state);
    Q_EMIT downloadStateChanged();
}

void LocalModelManager::setLoaded(std::shared_ptr<LoadedModel> model, std::optional<QString> id) {
    if (m_loadedModel != model) {
        m_loadedModel = std::move(model);
        Q_EMIT loadedModelChanged();
    }
    if (m_loadedModelId != id) {
        m_loadedModelId = std::move(id);
        Q_EMIT loadedModelIdChanged();
    }
}

QCoro::Task<std::shared_ptr<LoadedModel>> LocalModelManager::ensureLoaded(std::optional<QString> modelId) {
    const QString id = modelId.value_or(QString::fromUtf16(defaultModelId));
    // Both parts must match: right after a switch begins, the model is null and a new load or a
    // join follows.
    if (m_loadedModel && m_loadedModelId == id)
        co_return m_loadedModel;
    co_return co_await loadModel(id);
}

QCoro::Task<std::shared_ptr<LoadedModel>> LocalModelManager::loadModel(QString modelId) {
    // The lookup creates an empty entry for a new id. The flight itself lives behind a pointer, so
    // it stays in place when other ids are added.
    auto& flight = m_loads[modelId];
    if (!flight)
        flight = std::make_unique<model::SharedFlight<std::shared_ptr<LoadedModel>>>();
    // Two loads of one model would download into the same files: a second one joins the first.
    QPointer<LocalModelManager> self(this);
    auto start = [self, modelId]() -> QCoro::Task<std::shared_ptr<LoadedModel>> {
        return self->runLoad(modelId);
    };
    co_return co_await flight->share(std::move(start));
}

QCoro::Task<std::shared_ptr<LoadedModel>> LocalModelManager::runLoad(QString modelId) {
    // If A starts as load 1 and B as load 2, A is no longer current: its later progress, success
    // or failure leaves the state to B.
    const auto generation = m_generation.next();
    // The previous model goes before the new one loads.
    setState(ModelDownloadState::downloading(0));
    setLoaded(nullptr, std::nullopt);
    QPointer<LocalModelManager> self(this);
    if (!isHubRepositoryId(modelId)) {
        // A bad name is reported twice on purpose: the state tells observers, the exception tells
        // the waiting caller.
        setState(ModelDownloadState::error(InvalidModelIdError(modelId).errorDescription()));
        throw InvalidModelIdError(modelId);
    }
    // Reports reach the state through the event loop, and only while this load is the latest and
    // still under way: a late report never turns a finished load back into "downloading".
    ModelRuntime::Progress progress = [self, generation](double fraction) {
        if (!self)
            return;
        // The checks are repeated when the queued call runs, because the load may have ended or
        // been replaced since the report was made.
        QMetaObject::invokeMethod(
            self.data(),
            [self, generation, fraction] {
                if (!self || !self->m_generation.isCurrent(generation) ||
                    self->m_state.kind != ModelDownloadState::Kind::downloading)
                    return;
                self->setState(ModelDownloadState::downloading(fraction));
            },
            Qt::QueuedConnection);
    };
    std::shared_ptr<LoadedModel> model;
    try {
        model = co_await m_runtime.load(modelId, std::move(progress));
    } catch (...) {
        // The error is shown only if no newer load has begun; the rethrow below reaches this
        // load's callers either way.
        if (self && self->m_generation.isCurrent(generation)) {
            self->setLoaded(nullptr, std::nullopt);
            self->setState(ModelDownloadState::error(describeModelFailure(std::current_exception())));
        }
        throw;
    }
    if (self && self->m_generation.isCurrent(generation)) {
        // The model is set before the state turns ready, so a listener that reacts to "ready"
        // already finds it.
        self->setLoaded(model, modelId);
        self->setState(ModelDownloadState::ready());
    }
    // A replaced load still hands its model to those who awaited it, though the manager does not
    // keep it as the current one.
    co_return model;
}

} // namespace tarvik::device
