#pragma once

#include "ModelRuntime.h"

#include <QObject>
#include <QProcess>
#include <QString>

#include <boost/json.hpp>

#include <deque>
#include <map>
#include <memory>
#include <optional>

namespace tarvik::device {

struct SidecarConfig {
    QString node;          // the Node program (≥ 20)
    QString script;        // sidecar.mjs
    QString runtimeFolder; // the folder whose node_modules hold the runtime
    QString modelsFolder;  // where models are downloaded to and loaded from
    int threads = 0;       // 0: the runtime's own choice
    // The sandbox the worker runs in (the bubblewrap program, as the shell's commands): no home, no
    // display, no Unix socket of the desktop, the runtime and the script read-only and only the models
    // folder writable. Empty: the sandbox is missing and the worker does not start. None: the worker
    // runs as it is (tests of the worker's protocol over a stand-in runtime).
    std::optional<QString> sandbox;
};

// The model runtime as a Node worker process (sidecar.mjs over the pinned llama.cpp runtime),
// started without a shell on first use and spoken to in JSON lines on its standard input and
// output. A worker that stops fails what was waiting on it; the next call starts a new one. Its
// standard error is read and dropped (it may hold text of a prompt). GUI thread.
class SidecarRuntime final : public QObject, public ModelRuntime {
    Q_OBJECT
  public:
    explicit SidecarRuntime(SidecarConfig config, QObject* parent = nullptr);
    ~SidecarRuntime() override;

    // The program's worker: the runtime installed by scripts/setup (TARVIK_LLM_RUNTIME
    // or /usr/local/lib/tarvik/llm), the system's Node when it is 20 or later, else the runtime's own, the
    // script written from the program's resources to the cache folder, models under the data folder.
    static SidecarConfig standard();

    QCoro::Task<std::shared_ptr<LoadedModel>> load(QString modelId, Progress progress) override;
    // Loads a GGUF file that lies in the models folder (the worker refuses any other).
    QCoro::Task<std::shared_ptr<LoadedModel>> loadFile(QString path, Progress progress = {});
    QCoro::Task<void> generate(std::shared_ptr<LoadedModel> model, GenerationRequest request,
                               Chunk chunk) override;

    // Sends `{"type":"unload"}` for a model number (its handle went).
    void unload(qint64 model);
    bool isRunning() const;

    // One request's answers, in order.
    class Call;

  private:
    void ensureStarted();
    void readLines();
    void failAll(const QString& message);
    void send(const boost::json::object& message);
    Call* open(qint64 id);
    QCoro::Task<std::shared_ptr<LoadedModel>> loadSource(QString source, QString modelId, Progress progress);

    SidecarConfig m_config;
    QProcess* m_process = nullptr;
    QByteArray m_buffer;
    qint64 m_nextId = 1;
    std::map<qint64, Call*> m_calls;
    int m_filterFd = -1; // the sandbox's system-call filter, handed to the worker
    QString m_startFailure;
    // The worker's standard error until its first answer (the most kept), then nothing.
    static constexpr qsizetype kEarlyErrorLimit = 4096;
    QByteArray m_earlyErrors;
    bool m_answered = false;
};

} // namespace tarvik::device
