#pragma once

// The real `tarvik` program for speed figures: started as a user starts it, on an X server of its
// own (Xvfb), against tarvik-devserver on loopback, signed in through a Secret Service in a private
// D-Bus session, with its settings, data and cache in a temporary home.
//
//   int main(int argc, char** argv) {
//       if (const int code = bench::enterProgramSession(argc, argv); code >= 0)
//           return code;                      // the outer process: the session's exit code
//       QCoreApplication app(argc, argv);     // from here on inside the session
//       bench::ProgramHost host;
//       if (!host.setUp(seed)) ...            // Xvfb, the dev server, the sign-in
//       host.start(); host.waitForMark("scenes-drawn", ...); host.waitIdle(); host.stop();
//
// The program writes "tarvik-mark <name>" lines to standard error with TARVIK_STARTUP_MARKS set
// (see shell/entry/StartupMarks.h).

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvik::bench {

// Re-runs this program inside `dbus-run-session` with an unlocked keyring daemon and a temporary
// home. Returns -1 in the inner process (carry on), else the exit code to return from main.
int enterProgramSession(int argc, char** argv);

// CLOCK_MONOTONIC in milliseconds: the clock of the program's marks and frame times.
double monotonicMs();

// The seed the dev server reads (tests/support/devserver/seed.json), parsed, to edit.
boost::json::object defaultSeed();

// The world of the seed the benchmarks add their scenes to (the signed-in user's studio).
inline constexpr char kBenchWorld[] = "w-studio";

// A scene a benchmark adds to the studio: its cells are given the scene's id; the newest by
// `updatedAt` is the one a first start opens.
struct BenchScene {
    std::string id;
    std::string name;
    boost::json::array cells;
    std::string updatedAt = "2026-12-01T09:00:00.000Z";
    boost::json::array jobs{}; // given the scene's id too
};

// The seed with `scenes` added to the studio, and without the seed's notices of arrivals: their
// banner moves the window's columns as it comes in, differently each start.
boost::json::object seedWithScenes(std::vector<BenchScene> scenes);

// The link that opens one of those scenes, as a click on a scene's link hands it to the program.
QString benchSceneLink(const std::string& sceneId);

class ProgramHost;

// The graphics driver's copies on disk of the draw programs it compiled, as a start finds them: the
// software driver's cache (MESA_SHADER_CACHE_DIR) and the toolkit's linked programs (the
// "qtshadercache-*" folders of the cache home). Every start has copies of its own, never those of
// another build's starts, so that no figure depends on which starts came before it.
enum class DriverCache {
    // Those the last start of the same build left (none for its first start): what a person's
    // every-day start finds.
    Kept,
    // None: what a person's first start in a new home finds (or any start on a machine without the
    // cache). The copies the last start of the same build left are thrown away.
    Empty,
};

// The whole main of a benchmark of the real program: the session, the application, a host set up
// over `seed` and held in `host` while the registered benchmarks run (after `first`, when given).
// Returns main's exit code: 1 when the host could not be set up or when `failed` is set afterwards.
int runProgramBenchmarks(int argc, char** argv, const boost::json::object& seed, ProgramHost*& host,
                         const bool& failed, const std::function<void(ProgramHost&)>& first = {});

class ProgramHost {
  public:
    ProgramHost();
    ~ProgramHost();
    ProgramHost(const ProgramHost&) = delete;
    ProgramHost& operator=(const ProgramHost&) = delete;

    // Starts Xvfb and the dev server over `seed` and signs in as the seed's user, as the sign-in
    // screen does. False with error() saying why.
    bool setUp(const boost::json::object& seed);
    QString error() const { return m_error; }

    // Starts the program (with `arguments`); the clock of the marks starts here. `program` is
    // another build of tarvik to start instead (a figure from before a change, in the same run).
    bool start(const QStringList& arguments = {}, const QString& program = {},
               DriverCache driverCache = DriverCache::Kept);
    // Milliseconds from start() to the mark; nullopt when it did not come in time. A mark that
    // carries its moment is placed there, else where its line was first seen.
    std::optional<double> waitForMark(const QString& name, std::chrono::milliseconds timeout);
    // Every mark of the current start that carries its moment, in ms from start(), in their order.
    std::vector<std::pair<QString, double>> marks() const;
    // The lines the program wrote to standard error so far in the current start that begin with
    // `prefix` ("tarvik-frame ", say), without it, in their order.
    QStringList programLines(QByteArrayView prefix) const;
    // The warnings of the program's QML engine so far in the current start, in their order (from
    // the window's making on): a page that failed to be made, a script's error.
    QStringList qmlWarnings() const { return programLines("tarvik-qml-warning "); }
    struct Busy {
        double cpuSeconds = 0;             // the program's processor time (every thread) over the span
        double wallSeconds = 0;            // from the span's start to the last busy moment
        double residentMiB = 0;            // once idle
        double windowThreadCpuSeconds = 0; // of cpuSeconds, the main (window) thread's
        double drawingCpuSeconds = 0;      // of cpuSeconds, the threads' that draw the window
    };
    // From now until the program has been idle for a while (under 2 % of one core over 600 ms).
    Busy waitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(120));
    // Hands a "tarvik:" link to the running program, as the desktop does when one is opened, and
    // waits until the program is idle again.
    Busy openLink(const QString& link);
    // Runs `act` (an input handed to the program, say) and waits until the program is idle again:
    // what the program did from the start of `act`. Nullopt when `act` returns false.
    std::optional<Busy> measure(const std::function<bool()>& act);
    double residentMiB() const;
    // The running program's process id (0 when none runs).
    qint64 processId() const { return m_program ? m_program->processId() : 0; }
    // Ends the program (SIGTERM, then SIGKILL).
    void stop();

    // The running program's processor time since it started: every thread's, or with
    // `windowThreadOnly` the main thread's; read to the nanosecond where the kernel counts it so,
    // else in the stat files' ticks.
    double cpuSeconds(bool windowThreadOnly = false) const;
    // Of that, the threads' that draw the window (the render thread, and llvmpipe's under Xvfb).
    double drawingSeconds() const;
    // The X display the program draws on (":<number>").
    QString display() const { return m_display; }
    // The file the current start's standard error goes to.
    QString stderrPath() const { return m_stderrPath; }
    // Sets a variable in the environment of the starts after this one.
    void setProgramVariable(const QString& name, const QString& value) { m_variables.insert(name, value); }
    // xdotool on the program's display; false when it failed or took longer than `timeoutMs`.
    bool xdotool(const QStringList& arguments, int timeoutMs = 20000) const;
    // With TARVIK_BENCH_SHOT=<folder>: a picture of the program's screen (ImageMagick `import`)
    // there, named `name`.png; nothing otherwise.
    void shoot(const QString& name) const;

  private:
    QProcessEnvironment programEnvironment() const;
    // Makes the driver's copies of `program`'s starts the ones the next start finds.
    void takeUpDriverCache(const QString& program, DriverCache driverCache);
    // Puts the driver's copies the start just ended wrote back with that build's.
    void putAwayDriverCache();

    QTemporaryDir m_home;
    QProcess m_xvfb;
    QProcess m_server;
    QString m_display;
    QString m_serverUrl;
    std::unique_ptr<QProcess> m_program;
    QElapsedTimer m_started;
    double m_startedAtMs = 0; // CLOCK_MONOTONIC at start()
    QString m_stderrPath;
    QProcessEnvironment m_variables;
    int m_runs = 0;
    QHash<QString, QString> m_driverCaches; // a build's program → the folder of its starts' copies
    QString m_driverCache;                  // the folder of the running start's
    QString m_error;
};

} // namespace tarvik::bench
