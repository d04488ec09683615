#pragma once

#include "model/core/DescribedError.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarvik::device {

// A failure of the model runtime (loading, downloading, preparing or generating), with its text.
class ModelRuntimeError final : public model::DescribedError {
  public:
    explicit ModelRuntimeError(QString description)
        : m_description(std::move(description)) {}
    QString errorDescription() const override { return m_description; }

  private:
    QString m_description;
};

// The description of a failure: a described error's text, else the exception's own.
QString describeModelFailure(const std::exception_ptr& failure);

// A model the runtime holds in memory. The runtime lets it go when the last handle goes.
class LoadedModel {
  public:
    virtual ~LoadedModel() = default;
    // The catalogue or hub id it was loaded for.
    virtual QString modelId() const = 0;
};

struct ChatMessage {
    QString role; // "system" or "user"
    QString content;
    friend bool operator==(const ChatMessage&, const ChatMessage&) = default;
};

// The sampling of every generation of the local model tool.
struct GenerationParameters {
    double temperature = 0.7;
    double topP = 1.0;
    int topK = 0;
    double minP = 0.0;
};

struct GenerationRequest {
    std::vector<ChatMessage> messages;
    GenerationParameters parameters;
    std::optional<QByteArray> image; // an image file's bytes; runtimes without image input drop it
};

// The on-device model runtime: downloads and loads models, and generates text from them. Progress
// and chunks are reported on the GUI thread. GUI thread.
class ModelRuntime {
  public:
    using Progress = std::function<void(double fraction)>;
    // Takes one chunk of text; false ends the generation (the runtime stops computing it).
    using Chunk = std::function<bool(const QString& text)>;

    virtual ~ModelRuntime() = default;
    // Downloads what `modelId` needs (an "owner/name" hub id already checked) and loads it.
    virtual QCoro::Task<std::shared_ptr<LoadedModel>> load(QString modelId, Progress progress) = 0;
    // Runs one generation, handing each chunk to `chunk` until the end or until it says stop.
    virtual QCoro::Task<void> generate(std::shared_ptr<LoadedModel> model, GenerationRequest request,
                                       Chunk chunk) = 0;
};

} // namespace tarvik::device
