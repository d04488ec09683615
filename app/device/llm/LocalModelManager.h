#pragma once

#include "ModelRuntime.h"

#include "model/async/SharedFlight.h"
#include "model/core/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>
#include <optional>

namespace tarvik::device {

// How the current or the last model load stands.
struct ModelDownloadState {
    enum class Kind { idle, downloading, ready, error };
    Kind kind = Kind::idle;
    double progress = 0; // downloading only
    QString errorText;   // error only

    static ModelDownloadState idle() { return {}; }
    static ModelDownloadState downloading(double progress) { return {Kind::downloading, progress, {}}; }
    static ModelDownloadState ready() { return {Kind::ready, 0, {}}; }
    static ModelDownloadState error(QString text) { return {Kind::error, 0, std::move(text)}; }

    // Same case with equal payloads.
    friend bool operator==(const ModelDownloadState& a, const ModelDownloadState& b) {
        if (a.kind != b.kind)
            return false;
        if (a.kind == Kind::downloading)
            return a.progress == b.progress;
        if (a.kind == Kind::error)
            return a.errorText == b.errorText;
        return true;
    }
};

// The id is not an owner and a name joined by a slash.
class InvalidModelIdError final : public model::DescribedError {
  public:
    explicit InvalidModelIdError(QString id)
        : m_id(std::move(id)) {}
    QString errorDescription() const override {
        return QStringLiteral("Invalid repository id \"%1\": expected an owner and a name joined by a slash")
            .arg(m_id);
    }

  private:
    QString m_id;
};

// The application's one on-device model: loads the model an id names through the runtime
// (downloading it when needed), keeps it for later calls and publishes how far a load has come.
// At most one model is held; the old one is let go before a new one loads. GUI thread.
class LocalModelManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the model manager")
    Q_PROPERTY(QString loadedModelId READ loadedModelIdText NOTIFY loadedModelIdChanged)
    Q_PROPERTY(bool hasLoadedModel READ hasLoadedModel NOTIFY loadedModelChanged)
    Q_PROPERTY(QString state READ stateText NOTIFY downloadStateChanged)
    Q_PROPERTY(double progress READ progress NOTIFY downloadStateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY downloadStateChanged)

  public:
    static constexpr auto defaultModelId = u"mlx-community/Qwen3.5-2B-6bit";

    explicit LocalModelManager(ModelRuntime& runtime, QObject* parent = nullptr);
    ~LocalModelManager() override;

    const std::shared_ptr<LoadedModel>& loadedModel() const { return m_loadedModel; }
    const std::optional<QString>& loadedModelId() const { return m_loadedModelId; }
    const ModelDownloadState& downloadState() const { return m_state; }

    // The loaded model when it is the one `modelId` names (the default when absent), publishing
    // nothing; otherwise what loadModel gives.
    QCoro::Task<std::shared_ptr<LoadedModel>> ensureLoaded(std::optional<QString> modelId = std::nullopt);
    // Loads the model `modelId` names and returns it; throws the runtime's failure (or
    // InvalidModelIdError). A load of the same id that is under way is joined, not started again.
    QCoro::Task<std::shared_ptr<LoadedModel>> loadModel(QString modelId);

    QString loadedModelIdText() const { return m_loadedModelId.value_or(QString()); }
    bool hasLoadedModel() const { return m_loadedModel != nullptr; }
    QString stateText() const;
    double progress() const {
        return m_state.kind == ModelDownloadState::Kind::downloading ? m_state.progress : 0;
    }
    QString errorText() const { return m_state.errorText; }

  Q_SIGNALS:
    void loadedModelChanged();
    void loadedModelIdChanged();
    void downloadStateChanged();

  private:
    QCoro::Task<std::shared_ptr<LoadedModel>> runLoad(QString modelId);
    void setState(ModelDownloadState state);
    void setLoaded(std::shared_ptr<LoadedModel> model, std::optional<QString> id);

    ModelRuntime& m_runtime;
    std::shared_ptr<LoadedModel> m_loadedModel;
    std::optional<QString> m_loadedModelId;
    ModelDownloadState m_state;
    model::Generation m_generation; // the latest load's
    std::map<QString, std::unique_ptr<model::SharedFlight<std::shared_ptr<LoadedModel>>>> m_loads;
};

} // namespace tarvik::device
