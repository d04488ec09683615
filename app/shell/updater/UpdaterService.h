#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

#include "model/async/SharedFlight.h"
#include "model/coding/TKDate.h"

class QTimer;

namespace tarvik::model {
class Clock;
class Settings;
} // namespace tarvik::model

namespace tarvik::shell {

// Keeps the application up to date through the release tool `tarvikd` that ships beside it: checks
// 8 s after the main view first shows and every 6 h, stages a newer build, and on request installs
// it and quits. Every download and signature question is the tool's; this class builds command
// lines, reads the one JSON object each run prints and keeps the outcome for the update pill and
// the menu. Main thread.
class UpdaterService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the application")
    Q_PROPERTY(Kind kind READ kind NOTIFY stateChanged)
    // A new build is staged (what the update pill and the restart item show for).
    Q_PROPERTY(bool ready READ isReady NOTIFY stateChanged)
    Q_PROPERTY(QString version READ versionText NOTIFY stateChanged)
    Q_PROPERTY(QString message READ messageText NOTIFY stateChanged)
    Q_PROPERTY(QString channel READ channel WRITE setChannel NOTIFY channelChanged)
    Q_PROPERTY(QString checkMenuTitle READ checkMenuTitle NOTIFY stateChanged)

  public:
    enum class Kind { idle, checking, upToDate, downloading, ready, unavailable, failed };
    Q_ENUM(Kind)

    struct State {
        Kind kind = Kind::idle;
        model::TKDate checkedAt;         // upToDate
        QString version;                 // downloading, ready
        qint64 build = 0;                // downloading, ready
        QString stagedPath;              // ready
        std::optional<QString> notesURL; // ready
        QString message;                 // unavailable (the reason), failed
        bool operator==(const State&) const = default;

        static State of(Kind kind, QString message = {}) {
            State s;
            s.kind = kind;
            s.message = std::move(message);
            return s;
        }
    };

    struct Options {
        model::Settings* appDefaults = nullptr; // holds the channel
        model::Clock* clock = nullptr;
        // The release tool; empty: "tarvikd" beside the executable, else the build tree's.
        QString daemonPath;
        // The installed application folder that activate replaces; empty: the executable's folder.
        QString bundlePath;
        // Where stage puts the new build; empty: "Tarvik/updates" in the user's data folder.
        QString stagingDirectory;
        qint64 currentBuild = 0;
        // Quitting (the normal quit path) and the alert sound of a failed check the user asked for.
        std::function<void()> quit;
        std::function<void()> alert;
        // Called around activate: the relaunched build must find no running instance to hand to.
        std::function<void()> releaseInstance;
        std::function<void()> reclaimInstance;
    };

    static constexpr QLatin1String channelKey{"tarvik.updateChannel"};
    static constexpr QLatin1String product{"tarvik-mac"};
    static constexpr std::chrono::seconds firstCheckDelay{8};
    static constexpr std::chrono::seconds checkInterval{21600};

    explicit UpdaterService(Options options, QObject* parent = nullptr);
    ~UpdaterService() override;

    const State& state() const { return m_state; }
    Kind kind() const { return m_state.kind; }
    bool isReady() const { return m_state.kind == Kind::ready; }
    QString channel() const { return m_channel; }
    // Stores the channel (also an unchanged one) and checks again.
    void setChannel(const QString& channel);

    // Starts the schedule once; later calls do nothing.
    Q_INVOKABLE void start();
    bool started() const { return m_started; }
    QCoro::Task<void> checkForUpdates(bool userInitiated);
    Q_INVOKABLE void checkNow() { checkForUpdates(true); }
    // Installs the staged build: quits when the tool reports success, else stays and shows why.
    QCoro::Task<void> restartToUpdate();
    Q_INVOKABLE void restartNow() { restartToUpdate(); }

    // The tool's location, when it exists and is executable.
    std::optional<QString> daemonPath() const;
    QString stagingDirectory() const;
    QString bundlePath() const;
    std::optional<QString> updateBlockReason() const;
    // A build number as the bundle's version text gives it: digits with an optional sign, else 0.
    static qint64 parseBuild(const QString& text);

    // Runs the tool to its end: the JSON object it printed (empty when none), or throws
    // RunError with the "error" text or "tarvikd exited with <status>".
    struct RunError : std::exception {
        explicit RunError(QString m)
            : message(std::move(m))
            , text(message.toStdString()) {}
        const char* what() const noexcept override { return text.c_str(); }
        QString message;
        std::string text;
    };
    QCoro::Task<QJsonObject> run(QString program, QStringList arguments);

    // The menu's check item: "Check for Updates…" with the state.
    QString checkMenuTitle() const;

  Q_SIGNALS:
    void stateChanged();
    void channelChanged();

  private:
    void setState(State state);
    QString versionText() const { return m_state.version; }
    QString messageText() const { return m_state.message; }
    QStringList lookupArguments(const char* command) const;
    QCoro::Task<void> firstCheck(std::shared_ptr<bool> alive);
    State upToDateNow() const;

    Options m_options;
    State m_state;
    QString m_channel;
    bool m_started = false;
    std::unique_ptr<QTimer> m_timer;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // The stage run in flight: overlapping checks share it, so one run writes the staging folder.
    model::SharedFlight<QJsonObject> m_stage;
};

} // namespace tarvik::shell
