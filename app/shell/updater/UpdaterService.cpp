/*
 * Keeps the application current by running the tarvikd tool as a child process and turning its
 * JSON answers into one State. checkForUpdates() asks for a newer build and has it staged;
 * restartToUpdate() has the staged build activated and then asks the application to quit. Checks
 * come from the delayed first run, the timer, a channel change or a direct call. The coroutines
 * may resume after the service is destroyed, so they read a shared flag before they touch a member
 * again.
 */
#include "shell/updater/UpdaterService.h"

#include "model/core/ChildDescriptors.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <QCoro/QCoroProcess>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

namespace {

#ifdef TARVIK_BUILD_TREE_TARVIKD
const QString buildTreeDaemon = QStringLiteral(TARVIK_BUILD_TREE_TARVIKD);
#else
// Stays empty in a build without the macro, and daemonPath() then leaves this candidate out.
const QString buildTreeDaemon;
#endif

// Folders can carry the execute permission too, so the path must also be a regular file.
bool isExecutableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

UpdaterService::UpdaterService(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options)) {
    // The settings and the clock are required and used without further checks, whereas callbacks
    // such as quit and alert are tested before each call.
    Q_ASSERT(m_options.appDefaults && m_options.clock);
    m_channel = m_options.appDefaults->text(QString(channelKey)).value_or(u"edge"_s);
    if (m_channel.isEmpty()) {
        m_channel = u"edge"_s;
    }
}

// Waiting coroutines hold their own reference to the flag, read false when they resume and return
// without using the destroyed service.
UpdaterService::~UpdaterService() {
    *m_alive = false;
}

void UpdaterService::setState(State state) {
    if (m_state == state) {
        return;
    }
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

UpdaterService::State UpdaterService::upToDateNow() const {
    State s;
    s.kind = Kind::upToDate;
    s.checkedAt = m_options.clock->now();
    return s;
}

// Assigning the current channel again still stores it and starts a check; only channelChanged() is
// held back.
void UpdaterService::setChannel(const QString& channel) {
    const bool changed = channel != m_channel;
    m_channel = channel;
    m_options.appDefaults->setText(QString(channelKey), channel);
    if (changed) {
        Q_EMIT channelChanged();
    }
    // Comes last because the tool's arguments are built from m_channel. The task is not awaited:
    // it starts at once and carries on after this method returns, or ends immediately while a
    // download runs.
    checkForUpdates(false);
}

void UpdaterService::start() {
    if (m_started) {
        return;
    }
    m_started = true;
    firstCheck(m_alive);
    m_timer = std::make_unique<QTimer>();
    m_timer->setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(checkInterval));
    connect(m_timer.get(), &QTimer::timeout, this, [this] { checkForUpdates(false); });
    m_timer->start();
}

// The flag is a parameter, and so lives in the coroutine's own frame, where it can still be read
// if the service goes away during the delay.
QCoro::Task<void> UpdaterService::firstCheck(std::shared_ptr<bool> alive) {
    co_await m_options.clock->sleep(firstCheckDelay);
    if (*alive) {
        co_await checkForUpdates(false);
    }
}

// A path given in the options is the only candidate: if it names no executable file, the result is
// empty and the tool beside the application is not tried. Without one, the tool beside the
// application comes before the build tree's.
std::optional<QString> UpdaterService::daemonPath() const {
    QStringList candidates;
    if (!m_options.daemonPath.isEmpty()) {
        candidates << m_options.daemonPath;
    } else {
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(u"tarvikd"_s);
        if (!buildTreeDaemon.isEmpty()) {
            candidates << buildTreeDaemon;
        }
    }
    for (const QString& c : candidates) {
        if (isExecutableFile(c)) {
            return c;
        }
    }
    return std::nullopt;
}

QString UpdaterService::stagingDirectory() const {
    if (!m_options.stagingDirectory.isEmpty()) {
        return m_options.stagingDirectory;
    }
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(u"Tarvik/updates"_s);
}

// updateBlockReason() tests this folder's parent and restartToUpdate() passes the folder as the
// target, so both speak of the same place.
QString UpdaterService::bundlePath() const {
    return m_options.bundlePath.isEmpty() ? QCoreApplication::applicationDirPath() : m_options.bundlePath;
}

std::optional<QString> UpdaterService::updateBlockReason() const {
    // Replacing a folder takes write access to the folder that holds it: for a bundle at
    // /opt/tarvik the test is made on /opt.
    const QString parent = QFileInfo(bundlePath()).absolutePath();
    if (QFileInfo(parent).isWritable()) {
        return std::nullopt;
    }
    return u"Tarvik can't update itself where it's installed ("_s + parent + u" is read-only)"_s;
}

// Takes digits with an optional sign: "42" gives 42, while "42a", " 42" and a number too large for
// 64 bits give 0. Zero can therefore mean either a real 0 or an unreadable text.
qint64 UpdaterService::parseBuild(const QString& text) {
    static const QRegularExpression pattern(u"^[+-]?[0-9]+$"_s);
    if (!pattern.match(text).hasMatch()) {
        return 0;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : 0;
}

QStringList UpdaterService::lookupArguments(const char* command) const {
    return {u"release"_s,         QString::fromLatin1(command),
            u"--product"_s,       QString(product),
            u"--channel"_s,       m_channel,
            u"--current-build"_s, QString::number(m_options.currentBuild)};
}

// Runs the tool once and returns the JSON object it printed. Output that is not an object becomes
// an empty one, which callers see as missing fields. A failed start, a crash or a non-zero exit
// code throws RunError, with the tool's own "error" text where a non-zero exit supplies one. The
// parameters are taken by value because the coroutine goes on after the caller's arguments may be
// gone.
QCoro::Task<QJsonObject> UpdaterService::run(QString program, QStringList arguments) {
    QProcess process;
    model::keepOnlyStandardDescriptors(process);
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    auto wrapped = qCoro(process);
    if (!co_await wrapped.start(QIODevice::ReadOnly)) {
        throw RunError(process.errorString());
    }
    // A stage downloads the whole build: no time limit beyond the tool's own.
    co_await wrapped.waitForFinished(std::chrono::milliseconds(-1));
    const QByteArray out = process.readAllStandardOutput();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(out.trimmed(), &error);
    const QJsonObject object = doc.isObject() ? doc.object() : QJsonObject();
    if (process.exitStatus() != QProcess::NormalExit) {
        throw RunError(u"tarvikd exited with "_s + QString::number(process.exitCode()));
    }
    if (process.exitCode() != 0) {
        const QJsonValue message = object.value(u"error"_s);
        throw RunError(message.isString() ? message.toString()
                                          : u"tarvikd exited with "_s + QString::number(process.exitCode()));
    }
    co_return object;
}

QCoro::Task<void> UpdaterService::checkForUpdates(bool userInitiated) {
    // Only a running download turns a new check away. One that is still asking does not, so two
    // checks can overlap and meet at m_stage further down.
    if (m_state.kind == Kind::downloading) {
        co_return;
    }
    const auto daemon = daemonPath();
    if (!daemon) {
        setState(State::of(Kind::unavailable, u"This build has no tarvikd embedded"_s));
        co_return;
    }
    if (const auto reason = updateBlockReason()) {
        setState(State::of(Kind::unavailable, *reason));
        co_return;
    }
    setState(State::of(Kind::checking));
    // Copied before the first wait, since the service, and m_alive with it, may be gone when run()
    // returns.
    auto alive = m_alive;
    try {
        const QJsonObject check = co_await run(*daemon, lookupArguments("check"));
        if (!*alive) {
            co_return;
        }
        if (check.value(u"update_available"_s).toBool(false) && check.value(u"update_available"_s).isBool()) {
            const QJsonValue version = check.value(u"version"_s);
            const QJsonValue build = check.value(u"build"_s);
            State downloading = State::of(Kind::downloading);
            downloading.version = version.isString() ? version.toString() : u"?"_s;
            // A whole number such as 42 is kept; 42.5, a text or a missing field gives 0.
            downloading.build = build.isDouble() && build.toDouble() == static_cast<double>(build.toInteger())
                                    ? build.toInteger()
                                    : 0;
            // Set before the stage is awaited, so that a check started in the meantime returns at
            // the top.
            setState(downloading);
            QStringList stageArgs = lookupArguments("stage");
            stageArgs << u"--dest"_s << stagingDirectory();
            // At most one stage writes the staging folder: a check that reaches this point while
            // another's stage runs waits for that run and takes its result.
            const QString program = *daemon;
            // (The closure is named: GCC 12 destroys one built inside a co_await expression twice.)
            auto stageRun = [this, program, stageArgs] { return run(program, stageArgs); };
            const QJsonObject stage = co_await m_stage.share(stageRun);
            if (!*alive) {
                co_return;
            }
            const QJsonValue staged = stage.value(u"staged"_s);
            const QJsonValue path = stage.value(u"staged_path"_s);
            // An answer without a staged path leaves nothing to activate, so it counts as up to
            // date.
            if (staged.isBool() && staged.toBool() && path.isString()) {
                // Starts from the download state to keep its version and build; checkMenuTitle()
                // names the version in both states.
                State ready = downloading;
                ready.kind = Kind::ready;
                ready.stagedPath = path.toString();
                const QJsonValue notes = check.value(u"notes_url"_s);
                ready.notesURL = notes.isString() ? std::optional<QString>(notes.toString()) : std::nullopt;
                setState(ready);
            } else {
                setState(upToDateNow());
            }
        } else {
            setState(upToDateNow());
        }
    } catch (const RunError& e) {
        if (!*alive) {
            co_return;
        }
        // A 404 counts as having no update, so it raises no alert. The match depends on the
        // wording of the tool's message; with other wording the same answer would end as a
        // failure.
        if (e.message.contains(u"status code 404"_s)) {
            setState(upToDateNow());
        } else {
            setState(State::of(Kind::failed, e.message));
            // The timer, the first check and setChannel() pass false, so their failures show only
            // in the state.
            if (userInitiated && m_options.alert) {
                m_options.alert();
            }
        }
    }
}

QCoro::Task<void> UpdaterService::restartToUpdate() {
    if (m_state.kind != Kind::ready) {
        co_return;
    }
    const auto daemon = daemonPath();
    if (!daemon) {
        co_return;
    }
    // This platform can replace the application's folder while it runs (the running program keeps
    // its files open), so the install runs now and is awaited: the application quits only once the
    // tool says the new build is in place and started, and stays with the reason otherwise. The
    // relaunched build must not find this one listening for later launches.
    if (m_options.releaseInstance) {
        m_options.releaseInstance();
    }
    auto alive = m_alive;
    // Built before the wait, so a check that replaces m_state during the install cannot change
    // which staged build is activated.
    const QStringList args{u"release"_s,  u"activate"_s, u"--staged"_s,  m_state.stagedPath,
                           u"--target"_s, bundlePath(),  u"--relaunch"_s};
    try {
        const QJsonObject result = co_await run(*daemon, args);
        if (!*alive) {
            co_return;
        }
        // Success is an "activated" text in the answer. This path returns without reclaiming the
        // instance, which is left to the relaunched build.
        if (result.value(u"activated"_s).isString()) {
            if (m_options.quit) {
                m_options.quit();
            }
            co_return;
        }
        setState(State::of(Kind::failed, u"Could not start the installer: no answer from tarvikd"_s));
    } catch (const RunError& e) {
        if (!*alive) {
            co_return;
        }
        setState(State::of(Kind::failed, u"Could not start the installer: "_s + e.message));
    }
    // Reached only when activation failed and this program stays on, so it takes back what
    // releaseInstance() gave up.
    if (m_options.reclaimInstance) {
        m_options.reclaimInstance();
    }
}

QString UpdaterService::checkMenuTitle() const {
    // There is no default case, which lets the compiler warn when a Kind is added without a title;
    // the return after the switch covers a value outside the enumeration.
    switch (m_state.kind) {
    case Kind::idle:
        return u"Check for Updates\u2026"_s;
    case Kind::checking:
        return u"Checking for Updates\u2026"_s;
    case Kind::upToDate:
        return u"Check for Updates\u2026 (up to date)"_s;
    case Kind::downloading:
        return u"Downloading "_s + m_state.version + u"\u2026"_s;
    case Kind::ready:
        return u"Update to "_s + m_state.version + u" Ready"_s;
    case Kind::unavailable:
        return u"Updates Unavailable \u2014 "_s + m_state.message;
    case Kind::failed:
        return u"Check for Updates\u2026 (last check failed)"_s;
    }
    return {};
}

} // namespace tarvik::shell
