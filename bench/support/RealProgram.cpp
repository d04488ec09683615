/*
 * Measures the real program from outside, inside a private D-Bus session with its own home,
 * keyring and X display. The benchmark binary runs itself again within that session; the inner run
 * then starts the display and the dev server, signs in, and launches the program under test. The
 * program's standard error goes to a file, which is polled for marks, while processor time and
 * memory are read from the kernel's clocks and /proc. A measurement reads those counters, performs
 * an action, waits until the program falls quiet and takes the differences. Setting up must come
 * before any start, and each start first stops the program before it, so that shader caches are
 * back in their folders before the next one takes its own.
 */
#include "RealProgram.h"

#include "services/AppServices.h"
#include "services/auth/AuthService.h"

#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>
#include <vector>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

#ifndef TARVIK_PROGRAM
#error "TARVIK_PROGRAM names the tarvik program"
#endif

namespace tarvik::bench {

namespace {

// Set in the environment of the nested run, so that its own pass through enterProgramSession
// returns -1 instead of opening another session inside the first.
constexpr char sessionMarker[] = "TARVIK_BENCH_SESSION";
// The exit code for a session that cannot be had: returned directly when a tool is missing, and by
// the shell script below when the keyring cannot be unlocked.
constexpr int noSession = 77;

// The rest of the first line of `path` that starts with `prefix`, once the file has one.
QString waitForLine(const QString& path, const QByteArray& prefix, int timeoutMs) {
    // Another process is writing the file, so it is opened and read from the beginning on each
    // turn; a file that does not exist yet just means another turn. An empty string is the sign of
    // a timeout.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (line.startsWith(prefix))
                    return QString::fromUtf8(line.mid(prefix.size()).trimmed());
            }
        }
        QThread::msleep(5);
    }
    return {};
}

} // namespace

// Uses the clock that the program's marks are written in, so a moment taken here can be subtracted
// from one taken in the other process. 12 s and 345,600,000 ns give 12345.6.
double monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Returns -1 when already inside the session, which tells the caller to carry on. Otherwise it
// runs this same binary with the same arguments inside a new session, waits for it, and returns
// its exit code (0 or more), with which the caller must end.
int enterProgramSession(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(sessionMarker))
        return -1;
    const QString bus = QStandardPaths::findExecutable(u"dbus-run-session"_s);
    const QString keyring = QStandardPaths::findExecutable(u"gnome-keyring-daemon"_s);
    if (bus.isEmpty() || keyring.isEmpty() || QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty()) {
        std::fprintf(stderr,
                     "the real program's figures need dbus-run-session, gnome-keyring-daemon and Xvfb\n");
        return noSession;
    }
    // Holds everything the nested run writes to its home, and is removed when this function
    // returns. That is after the session has ended, as the wait below has no time limit.
    QTemporaryDir home;
    const QString runtime = home.filePath(u"run"_s);
    QDir().mkpath(runtime);
    // The XDG rules ask for a runtime folder that its owner alone can enter.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The outer desktop's bus and display are taken out, so the nested run cannot reach them by
    // inheritance: dbus-run-session supplies a new bus address, and ProgramHost hands its own
    // display to the processes that need one.
    env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    env.remove(u"DISPLAY"_s);
    env.insert(u"HOME"_s, home.path());
    env.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
    env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
    env.insert(u"XDG_CACHE_HOME"_s, home.filePath(u"cache"_s));
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    env.insert(QString::fromLatin1(sessionMarker), u"1"_s);

    // With `sh -c`, the argument after the script becomes $0 and the rest "$@": $0 is the keyring
    // daemon, and "$@" is this binary with its arguments. The run's exit code is saved in `code`
    // at once, because the commands that look up and end the daemon would overwrite $?.
    QStringList arguments{
        u"--"_s, u"sh"_s, u"-c"_s,
        // The keyring daemon leaves the session on its own: it is ended by its id on the session's
        // bus once the run is over.
        u"printf '%s' bench | \"$0\" --unlock --components=secrets >/dev/null 2>&1 || exit %1; "
        u"\"$@\"; code=$?; "
        u"pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / "
        u"org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets "
        u"2>/dev/null | sed -n 's/.*uint32 //p'); "
        u"[ -n \"$pid\" ] && kill \"$pid\"; exit $code"_s.arg(noSession),
        keyring, QString::fromLocal8Bit(argv[0])};
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QProcess session;
    session.setProcessEnvironment(env);
    session.setProcessChannelMode(QProcess::ForwardedChannels);
    session.start(bus, arguments);
    if (!session.waitForStarted(10000) || !session.waitForFinished(-1))
        return 1;
    // A session ended by a signal has no meaningful exit code, so it counts as a plain failure.
    return session.exitStatus() == QProcess::NormalExit ? session.exitCode() : 1;
}

// The outer process leaves at the first return with the nested run's code; everything after it
// happens in the nested run only. `host` and `failed` are references because the benchmarks run in
// between: they reach the program through the one, and the other is read only once they are done.
int runProgramBenchmarks(int argc, char** argv, const boost::json::object& seed, ProgramHost*& host,
                         const bool& failed, const std::function<void(ProgramHost&)>& first) {
    if (const int code = enterProgramSession(argc, argv); code >= 0)
        return code;
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Declared after `app`, so it is destroyed before it: the child processes are ended while the
    // application object still exists.
    auto made = std::make_unique<ProgramHost>();
    if (!made->setUp(seed)) {
        std::fprintf(stderr, "%s\n", qPrintable(made->error()));
        return 1;
    }
    host = made.get();
    if (first)
        first(*made);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Cleared before `made` goes out of scope, so the caller's pointer does not outlive the host.
    host = nullptr;
    return failed ? 1 : 0;
}

// An unreadable file gives an empty object, whereas text that is not JSON, or whose top value is
// not an object, throws. setUp reads `user` and `password` from the seed it is given.
boost::json::object defaultSeed() {
    QFile file(QString::fromUtf8(TARVIK_DEVSERVER_SEED));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return boost::json::parse(file.readAll().toStdString()).as_object();
}

QString benchSceneLink(const std::string& sceneId) {
    return QStringLiteral("tarvik://scene/%1?org_id=%2")
        .arg(QString::fromStdString(sceneId), QString::fromLatin1(kBenchWorld));
}

// Takes the scenes by value because their cells and jobs are moved into the seed. Worlds other
// than kBenchWorld keep the scenes they had.
boost::json::object seedWithScenes(std::vector<BenchScene> scenes) {
    boost::json::object seed = defaultSeed();
    seed.erase("arrivals");
    for (boost::json::value& entry : seed["worlds"].as_array()) {
        if (entry.at("record").at("id").as_string() != kBenchWorld)
            continue;
        auto& added = entry.as_object()["scenes"].as_array();
        for (BenchScene& scene : scenes) {
            // The cells and jobs are stamped with their scene's id here, before they are moved, so
            // whatever `sceneId` a caller put in them is replaced.
            for (boost::json::value& cell : scene.cells)
                cell.as_object()["sceneId"] = scene.id;
            for (boost::json::value& job : scene.jobs)
                job.as_object()["sceneId"] = scene.id;
            added.push_back(boost::json::object{{"record",
                                                 {{"id", scene.id},
                                                  {"parentId", kBenchWorld},
                                                  {"rootSceneId", kBenchWorld},
                                                  {"name", scene.name},
                                                  {"description", ""},
                                                  {"iconName", "square.grid.2x2"},
                                                  {"isArchived", false},
                                                  {"createdAt", "2026-12-01T09:00:00.000Z"},
                                                  {"updatedAt", scene.updatedAt}}},
                                                {"myRole", "admin"},
                                                {"head", "h-" + scene.id},
                                                {"assets", std::move(scene.cells)}});
            // A scene without jobs gets no `jobs` key at all, rather than an empty list.
            if (!scene.jobs.empty())
                added.back().as_object()["jobs"] = std::move(scene.jobs);
        }
    }
    return seed;
}

ProgramHost::ProgramHost() {
    // TARVIK_BENCH_KEEP keeps the seed, the dev server's and the program's output for a look after.
    if (qEnvironmentVariableIsSet("TARVIK_BENCH_KEEP")) {
        m_home.setAutoRemove(false);
        std::fprintf(stderr, "output kept in %s\n", qPrintable(m_home.path()));
    }
}

ProgramHost::~ProgramHost() {
    // The program goes first, as it is a client of the two processes ended after it.
    stop();
    for (QProcess* process : {&m_server, &m_xvfb}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            // kill only sends the signal; this second wait collects the ended process. It returns
            // at once when terminate was enough.
            process->waitForFinished(5000);
        }
    }
}

// Each step needs the one before: the server reads the seed file, and the sign-in needs the
// server's address. On false, m_error says which step failed.
bool ProgramHost::setUp(const boost::json::object& seed) {
    // An X server on a display number it picks itself.
    m_xvfb.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1600x1000x24"_s, u"-nolisten"_s,
                             u"tcp"_s});
    QElapsedTimer clock;
    clock.start();
    QByteArray number;
    // The number can arrive in pieces, so reading goes on to the line's end: without that, display
    // 12 could be taken for 1. "99\n" becomes ":99".
    while (!number.contains('\n') && clock.elapsed() < 20000 && m_xvfb.waitForReadyRead(500))
        number += m_xvfb.readAllStandardOutput();
    if (number.trimmed().isEmpty()) {
        m_error = u"Xvfb did not start"_s;
        return false;
    }
    m_display = u":"_s + QString::fromUtf8(number.trimmed());

    const QString seedPath = m_home.filePath(u"seed.json"_s);
    QFile seedFile(seedPath);
    if (!seedFile.open(QIODevice::WriteOnly)) {
        m_error = u"cannot write the seed"_s;
        return false;
    }
    seedFile.write(QByteArray::fromStdString(boost::json::serialize(seed)));
    // Closed before the server starts, so that the buffered text is in the file when the server
    // reads it.
    seedFile.close();
    // Output goes to files: a pipe nobody reads would stop a chatty process once full.
    m_server.setStandardOutputFile(m_home.filePath(u"devserver.out"_s));
    m_server.setStandardErrorFile(m_home.filePath(u"devserver.err"_s));
    // Port 0 leaves the choice of a free port to the system, so the address is known only from the
    // line the server prints.
    m_server.start(QString::fromUtf8(TARVIK_DEVSERVER), {u"--port"_s, u"0"_s, u"--seed"_s, seedPath});
    m_serverUrl = waitForLine(m_home.filePath(u"devserver.out"_s), "listening on ", 20000);
    if (m_serverUrl.isEmpty()) {
        m_error = u"the dev server did not start"_s;
        return false;
    }

    // The sign-in, through the program's own services: the token goes to the session's keyring and
    // the account and server to the settings under XDG_CONFIG_HOME, where the program finds them.
    const boost::json::object& user = seed.at("user").as_object();
    const QString email = QString::fromUtf8(std::string(user.at("email").as_string()));
    const QString password = QString::fromUtf8(std::string(seed.at("password").as_string()));
    // waitFor rethrows what the login coroutine throws, so a refused sign-in ends up in the
    // handler. The services live only within this block and are gone before the program is
    // started.
    try {
        services::AppServices services;
        QCoro::waitFor(services.auth().login(email, password, m_serverUrl));
    } catch (const std::exception& e) {
        m_error = u"the sign-in failed: "_s + QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

// True only if the tool ended in time, by itself and with code 0. A tool that could not be started
// gives false too, since there is nothing to wait for.
bool ProgramHost::xdotool(const QStringList& arguments, int timeoutMs) const {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DISPLAY"_s, m_display);
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(u"xdotool"_s, arguments);
    return tool.waitForFinished(timeoutMs) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

// Does nothing unless TARVIK_BENCH_SHOT names a folder. The result is not looked at: a picture
// that could not be taken does not fail a benchmark.
void ProgramHost::shoot(const QString& name) const {
    const QString folder = qEnvironmentVariable("TARVIK_BENCH_SHOT");
    if (folder.isEmpty())
        return;
    QProcess shot;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DISPLAY"_s, m_display);
    shot.setProcessEnvironment(env);
    shot.start(u"import"_s, {u"-window"_s, u"root"_s, folder + u"/"_s + name + u".png"_s});
    shot.waitForFinished(20000);
}

// Later entries win: m_variables can replace the settings above it, but not the driver's cache
// folder, which is set last. That folder comes from m_driverCache, so takeUpDriverCache has to run
// before this is called for a start.
QProcessEnvironment ProgramHost::programEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DISPLAY"_s, m_display);
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    env.insert(u"TARVIK_STARTUP_MARKS"_s, u"1"_s);
    env.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s);
    env.insert(m_variables);
    if (!m_driverCache.isEmpty())
        env.insert(u"MESA_SHADER_CACHE_DIR"_s, m_driverCache + u"/driver"_s);
    return env;
}

namespace {

// A thread's processor time from the scheduler's count, in nanoseconds (the first field of its
// schedstat); nullopt where the kernel keeps none. The stat file's ticks are 10 ms steps, as coarse
// as a small open's whole figure.
std::optional<double> threadRunSeconds(const QString& taskFolder) {
    QFile schedstat(taskFolder + u"/schedstat"_s);
    if (!schedstat.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    // "1500000000 340 12" gives 1.5 s; the conversion fails on an empty or unexpected text, which
    // sends the caller to the ticks.
    const qulonglong ns = schedstat.readAll().split(' ').value(0).toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return double(ns) / 1e9;
}

// A thread's processor time from its stat file's ticks.
double threadTickSeconds(const QByteArray& statText) {
    // The thread's name stands in parentheses and may itself hold spaces or parentheses, so
    // counting begins after the last ')'. Index 0 is then the state, and 11 and 12 are the user
    // and system ticks. 30 and 12 ticks at 100 a second give 0.42 s.
    const QList<QByteArray> fields = statText.mid(statText.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// A thread's processor time: the scheduler's count where the kernel keeps one, else its ticks.
double threadSeconds(const QString& taskFolder) {
    if (const auto seconds = threadRunSeconds(taskFolder))
        return *seconds;
    QFile stat(taskFolder + u"/stat"_s);
    return stat.open(QIODevice::ReadOnly) ? threadTickSeconds(stat.readAll()) : 0;
}

// The processor time of the threads that draw the window (the render thread, and llvmpipe's under
// Xvfb), summed over them. They live as long as the window.
double drawingCpuSeconds(qint64 pid) {
    double seconds = 0;
    const QDir tasks(u"/proc/%1/task"_s.arg(pid));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(tid + u"/stat"_s));
        // A thread can end between the listing and this read; it is then left out.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QByteArray comm =
            text.mid(text.indexOf('(') + 1, text.lastIndexOf(')') - text.indexOf('(') - 1);
        // The kernel keeps 15 characters of a thread's name, which "QSGRenderThread" just fills.
        // The prefix match also takes in llvmpipe's numbered workers.
        if (!comm.startsWith("llvmpipe") && !comm.startsWith("QSGRenderThread"))
            continue;
        seconds += threadSeconds(tasks.filePath(tid));
    }
    return seconds;
}

// The toolkit's folders of linked draw programs in the cache home.
QStringList toolkitProgramFolders(const QDir& folder) {
    return folder.entryList({u"qtshadercache*"_s}, QDir::Dirs | QDir::NoDotAndDotDot);
}

// Moves the toolkit's folders of linked draw programs from `from` to `to`; one that cannot be moved
// is removed, so that it is never found by a start it does not belong to.
void moveToolkitPrograms(const QDir& from, const QDir& to) {
    for (const QString& name : toolkitProgramFolders(from)) {
        // A rename does not replace an existing folder, so the target is cleared first.
        QDir(to.filePath(name)).removeRecursively();
        if (!QDir().rename(from.filePath(name), to.filePath(name)))
            QDir(from.filePath(name)).removeRecursively();
    }
}

} // namespace

// Keeps one cache folder for each program path, with the toolkit's part and the driver's part side
// by side. The driver is pointed at its part through the environment, but the toolkit's folders
// have to be moved into the cache home for the run and back after it. Asking for an empty cache,
// or starting a program for the first time, begins a new folder.
void ProgramHost::takeUpDriverCache(const QString& program, DriverCache driverCache) {
    QString& folder = m_driverCaches[program];
    if (driverCache == DriverCache::Empty || folder.isEmpty()) {
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
        // Named after the start that first finds it.
        folder = m_home.filePath(u"driver-cache-%1"_s.arg(m_runs + 1));
        QDir().mkpath(folder + u"/toolkit"_s);
        QDir().mkpath(folder + u"/driver"_s);
    }
    // This is the cache home that enterProgramSession placed in its temporary folder. Leftovers
    // are removed before the stored folders come in, so a start finds only its own program's.
    const QDir cacheHome(qEnvironmentVariable("XDG_CACHE_HOME"));
    for (const QString& name : toolkitProgramFolders(cacheHome))
        QDir(cacheHome.filePath(name)).removeRecursively();
    moveToolkitPrograms(QDir(folder + u"/toolkit"_s), cacheHome);
    m_driverCache = folder;
}

// To be called once the program has ended, since a running one could still write to these folders.
// Clearing m_driverCache makes a second call do nothing.
void ProgramHost::putAwayDriverCache() {
    if (m_driverCache.isEmpty())
        return;
    moveToolkitPrograms(QDir(qEnvironmentVariable("XDG_CACHE_HOME")), QDir(m_driverCache + u"/toolkit"_s));
    m_driverCache.clear();
}

bool ProgramHost::start(const QStringList& arguments, const QString& program, DriverCache driverCache) {
    // Also puts the former program's caches away, which must happen before takeUpDriverCache sets
    // m_driverCache to another folder.
    stop();
    // TARVIK_BENCH_FRESH_CACHE: every start finds no disk copy of anything, as a fresh home's first.
    if (qEnvironmentVariableIsSet("TARVIK_BENCH_FRESH_CACHE"))
        QDir(qEnvironmentVariable("XDG_CACHE_HOME") + u"/tarvik"_s).removeRecursively();
    const QString binary = program.isEmpty() ? QString::fromUtf8(TARVIK_PROGRAM) : program;
    takeUpDriverCache(binary, driverCache);
    m_program = std::make_unique<QProcess>();
    m_program->setProcessEnvironment(programEnvironment());
    m_program->setStandardOutputFile(QProcess::nullDevice());
    m_stderrPath = m_home.filePath(u"program-%1.err"_s.arg(++m_runs));
    m_program->setStandardErrorFile(m_stderrPath);
    // Both clocks are read just before the launch, so the figures include the creation of the
    // process. m_started times marks seen from here; m_startedAtMs is taken off the moments the
    // program writes itself.
    m_started.start();
    m_startedAtMs = monotonicMs();
    m_program->start(binary, arguments);
    // After a failure m_program stays set, so the next stop still puts the caches away.
    if (!m_program->waitForStarted(10000)) {
        m_error = u"the program did not start"_s;
        return false;
    }
    return true;
}

// Turns the program's clock readings into milliseconds since the launch: a mark at 5400.25 with a
// launch at 5000 gives 400.25. Lines without a readable moment are left out.
std::vector<std::pair<QString, double>> ProgramHost::marks() const {
    std::vector<std::pair<QString, double>> out;
    QFile file(m_stderrPath);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        bool ok = false;
        const double at = words.value(2).toDouble(&ok);
        if (words.size() == 3 && words[0] == "tarvik-mark" && ok)
            out.emplace_back(QString::fromUtf8(words[1]), at - m_startedAtMs);
    }
    return out;
}

QStringList ProgramHost::programLines(QByteArrayView prefix) const {
    QStringList out;
    QFile file(m_stderrPath);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(prefix))
            out.push_back(QString::fromLocal8Bit(line.mid(prefix.size())));
    }
    return out;
}

// A mark with a moment gives the program's own figure, however late it is noticed here. One
// without gives the time at which it was seen, which includes the polling delay. nullopt comes
// with the end of the program's output in m_error.
std::optional<double> ProgramHost::waitForMark(const QString& name, std::chrono::milliseconds timeout) {
    // "tarvik-mark <name>" alone, or followed by its moment.
    const QByteArray line = "tarvik-mark " + name.toUtf8();
    QElapsedTimer clock;
    clock.start();
    QByteArray seen;
    while (clock.elapsed() < timeout.count()) {
        QFile file(m_stderrPath);
        if (file.open(QIODevice::ReadOnly)) {
            seen = file.readAll();
            // The character after the name must be a line end or a space, so that waiting for
            // "first" is not satisfied by "first-frame".
            if (seen.contains(QByteArray(line + '\n')) || seen.contains(QByteArray(line + ' '))) {
                // Taken before marks() reads the file again, so that this reading is not counted.
                const double seenAt = double(m_started.nsecsElapsed()) / 1e6;
                for (const auto& [mark, at] : marks()) {
                    if (mark == name)
                        return at;
                }
                return seenAt;
            }
        }
        if (!m_program || m_program->state() != QProcess::Running)
            break;
        QThread::usleep(500);
    }
    m_error = u"no mark "_s + name + u" (the program said: "_s + QString::fromUtf8(seen.right(2000)) + u")"_s;
    return std::nullopt;
}

double ProgramHost::cpuSeconds(bool windowThreadOnly) const {
    if (!m_program)
        return 0;
    const qint64 pid = m_program->processId();
    // A process's main thread has the process's id as its thread id, so both places take the same
    // number.
    if (windowThreadOnly)
        return threadSeconds(u"/proc/%1/task/%1"_s.arg(pid));
    // The process's clock counts every thread, also those that ended, to the nanosecond.
    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(pid_t(pid), &clock) == 0 && clock_gettime(clock, &used) == 0)
        return double(used.tv_sec) + double(used.tv_nsec) / 1e9;
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    return stat.open(QIODevice::ReadOnly) ? threadTickSeconds(stat.readAll()) : 0;
}

double ProgramHost::drawingSeconds() const {
    return m_program ? drawingCpuSeconds(m_program->processId()) : 0;
}

double ProgramHost::residentMiB() const {
    if (!m_program)
        return 0;
    QFile status(u"/proc/%1/status"_s.arg(m_program->processId()));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The kernel gives this figure in kB: "VmRSS: 204800 kB" becomes 200 MiB.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Samples the processor time about every 10 ms until the last 600 ms used no more than 2% of one
// processor, that is 12 ms. The wall time returned ends at the last busy moment, so the quiet
// stretch needed to recognise idleness is not part of it. On a timeout the whole wait is returned
// as busy.
ProgramHost::Busy ProgramHost::waitIdle(std::chrono::milliseconds timeout) {
    struct Sample {
        qint64 ms;
        double cpu;
    };
    constexpr qint64 quietMs = 600;
    constexpr double quietCpu = 0.02 * double(quietMs) / 1000.0;
    QElapsedTimer clock;
    clock.start();
    const double cpuAtStart = cpuSeconds();
    std::vector<Sample> samples{{0, cpuAtStart}};
    while (clock.elapsed() < timeout.count()) {
        QThread::msleep(10);
        samples.push_back({clock.elapsed(), cpuSeconds()});
        const Sample& now = samples.back();
        if (now.ms < quietMs)
            continue;
        // Finds the oldest sample inside the quiet window: at 1000 ms, those before 400 ms are
        // passed over. The newest sample always qualifies, so the search ends within the list.
        auto first = samples.begin();
        while (first->ms < now.ms - quietMs)
            ++first;
        if (now.cpu - first->cpu > quietCpu)
            continue;
        // The last busy moment: the first sample within the idle noise of the final figure.
        qint64 busyEnd = 0;
        // With a final figure of 1.500 s, the first sample at 1.488 s or more marks the end of the
        // work; if it was taken at 420 ms, the wall time is 0.42 s.
        for (const Sample& sample : samples) {
            if (now.cpu - sample.cpu <= quietCpu) {
                busyEnd = sample.ms;
                break;
            }
        }
        return {now.cpu - cpuAtStart, double(busyEnd) / 1000.0, residentMiB()};
    }
    return {cpuSeconds() - cpuAtStart, double(clock.elapsed()) / 1000.0, residentMiB()};
}

ProgramHost::Busy ProgramHost::openLink(const QString& link) {
    // The second start hands the link to the running program over its single-instance socket.
    return *measure([this, &link] {
        QProcess opener;
        opener.setProcessEnvironment(programEnvironment());
        opener.setProcessChannelMode(QProcess::MergedChannels);
        opener.start(QString::fromUtf8(TARVIK_PROGRAM), {link});
        opener.waitForFinished(60000);
        return true;
    });
}

// The counters are read before `act`, because the program may already be working while it runs. An
// action that returns false gives nullopt, without waiting for idleness.
std::optional<ProgramHost::Busy> ProgramHost::measure(const std::function<bool()>& act) {
    const double cpuBefore = cpuSeconds();
    const double windowBefore = cpuSeconds(true);
    const double drawingBefore = drawingCpuSeconds(processId());
    QElapsedTimer clock;
    clock.start();
    if (!act())
        return std::nullopt;
    const double handedOver = double(clock.elapsed()) / 1000.0;
    Busy busy = waitIdle();
    busy.cpuSeconds = cpuSeconds() - cpuBefore; // with what it did while `act` ran
    busy.windowThreadCpuSeconds = cpuSeconds(true) - windowBefore;
    busy.drawingCpuSeconds = drawingCpuSeconds(processId()) - drawingBefore;
    // waitIdle starts its clock after `act`, so the action's duration is added: 0.3 s of action
    // and 0.42 s of work after it give 0.72 s.
    busy.wallSeconds += handedOver;
    return busy;
}

// Asks the program to end and kills it after 10 s without an answer. The caches are put away last,
// when the process is gone. With no program it does nothing, so start and the destructor can call
// it at any time.
void ProgramHost::stop() {
    if (!m_program)
        return;
    if (m_program->state() != QProcess::NotRunning) {
        m_program->terminate();
        if (!m_program->waitForFinished(10000))
            m_program->kill();
        m_program->waitForFinished(5000);
    }
    m_program.reset();
    putAwayDriverCache();
}

} // namespace tarvik::bench
