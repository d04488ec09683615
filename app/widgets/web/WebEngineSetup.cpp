#include "widgets/web/WebEngineSetup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;

// Defined by a program that links the engine's code in (tarvik_webengine's entry source); null in
// one that loads it as a module.
extern "C" void tarvik_webengine_enter() __attribute__((weak));

namespace tarvik::widgets::web {

namespace {

std::atomic<bool> prepared{false};
WebEngine* installed = nullptr;
bool entering = false;
bool entryFailed = false;

std::function<bool()>& loader() {
    static std::function<bool()> load;
    return load;
}

struct Waiting {
    QPointer<QObject> context;
    std::function<void(WebEngine&)> run;
};
std::vector<Waiting>& waiting() {
    static std::vector<Waiting> list;
    return list;
}

struct FailureWatch {
    QPointer<QObject> context;
    std::function<void()> run;
};
std::vector<FailureWatch>& failureWatches() {
    static std::vector<FailureWatch> list;
    return list;
}

// `run` on a later turn, dropped with `context` (a call posted to an object goes with it).
void runLater(QObject* context, std::function<void()> run) {
    QMetaObject::invokeMethod(context, std::move(run), Qt::QueuedConnection);
}

// What watched for a failed entry runs, each once; what waited for the engine is let go, as it never
// comes.
void reportFailedEntry() {
    waiting().clear();
    std::vector<FailureWatch> watches = std::move(failureWatches());
    failureWatches().clear();
    for (FailureWatch& w : watches)
        if (w.context)
            runLater(w.context, std::move(w.run));
}

PageTokenSource& tokenSource() {
    static PageTokenSource source;
    return source;
}

QtMessageHandler previousHandler = nullptr;

// Qt 6.4's engine module warns about three of its own types when its QML types are registered; the
// warnings say nothing about this program.
void dropRegistrationNotice(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (isEngineRegistrationNotice(type, message))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

void prepareWebEngine() {
    if (prepared.exchange(true))
        return;
    // The engine reads its flags when it starts, which is after this (with the first profile).
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", engineFlags(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
    // The engine's pages draw through GL contexts shared with the windows' (what the engine's own
    // set-up asks for, set here so that nothing of the engine is loaded for it).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    previousHandler = qInstallMessageHandler(dropRegistrationNotice);
}

void initializeWebEngine() {
    prepareWebEngine();
    if (tarvik_webengine_enter)
        loadWebEngine();
}

void setWebEngineLoader(std::function<bool()> load) {
    loader() = std::move(load);
}

WebEngine* loadWebEngine() {
    if (installed || entering || entryFailed)
        return installed;
    if (!loader() && !tarvik_webengine_enter)
        return nullptr;
    entering = true;
    if (loader())
        loader()();
    else
        tarvik_webengine_enter();
    entering = false;
    if (!installed) {
        entryFailed = true;
        reportFailedEntry();
    }
    return installed;
}

WebEngine* loadedWebEngine() {
    return installed;
}

void whenWebEngineLoaded(QObject* context, std::function<void(WebEngine&)> run) {
    if (installed)
        run(*installed);
    else
        waiting().push_back({context, std::move(run)});
}

void installWebEngine(WebEngine* engine) {
    if (installed || !engine)
        return;
    installed = engine;
    // An entry that succeeded never fails: what watched for that is let go.
    failureWatches().clear();
    std::vector<Waiting> ready = std::move(waiting());
    waiting().clear();
    for (Waiting& w : ready)
        if (w.context)
            w.run(*installed);
}

void whenWebEngineFails(QObject* context, std::function<void()> run) {
    if (entryFailed)
        runLater(context, std::move(run));
    else if (!installed)
        failureWatches().push_back({context, std::move(run)});
}

QByteArray engineFlags(const QByteArray& personFlags) {
    const QList<QByteArray> flags = personFlags.simplified().split(' ');
    auto names = [&flags](const char* name) {
        return std::any_of(flags.begin(), flags.end(), [name](const QByteArray& flag) {
            return flag == name || flag.startsWith(QByteArray(name).append('='));
        });
    };
    if (names("--process-per-tab") || names("--single-process"))
        return personFlags;
    QByteArray out = personFlags.trimmed().isEmpty() ? QByteArray() : personFlags;
    auto add = [&out, &names](const char* name, const char* flag) {
        if (names(name))
            return;
        if (!out.isEmpty())
            out += ' ';
        out += flag;
    };
    add("--process-per-site", "--process-per-site");
    add("--renderer-process-limit", "--renderer-process-limit=1");
    return out;
}

bool isEngineRegistrationNotice(QtMsgType type, const QString& message) {
    return type == QtWarningMsg && message.startsWith(u"QWebEngine"_s) &&
           message.endsWith(
               u" is neither a QObject, nor default- and copy-constructible. You should not use it as a QML type."_s);
}

bool webEngineAvailable() {
    return prepared.load() && !entryFailed && (installed || tarvik_webengine_enter || loader());
}

void setWidgetTokenSource(const PageTokenSource& token) {
    tokenSource() = token;
}

const PageTokenSource& widgetTokenSource() {
    return tokenSource();
}

bool webEngineWaiting() {
    return webEngineAvailable() && !(installed && installed->widgetProfileMade());
}

void startWebEngine() {
    if (!webEngineWaiting())
        return;
    if (WebEngine* engine = loadWebEngine())
        engine->widgetProfile();
}

} // namespace tarvik::widgets::web
