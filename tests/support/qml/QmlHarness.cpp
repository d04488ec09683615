#include "QmlHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;

struct MessageCapture::State {
    QMutex mutex;
    QStringList warnings;
    QtMessageHandler previous = nullptr;
    State* outer = nullptr; // the capture that was active before this one
};

namespace {
MessageCapture::State* s_active = nullptr;

// Qt 6.4's web engine QML module warns about three of its own value types when it registers them
// (the first web view of a program); the notices say nothing about the code under test.
bool isWebEngineRegistrationNotice(QtMsgType type, const QString& message) {
    // On the offscreen platform (no GL) the engine says so once as it starts; it then draws pages in
    // software.
    if (message.trimmed() == u"No suitable graphics backend found"_s)
        return true;
    // The engine's own error page, drawn where a fixture's page cannot be reached, logs this console
    // notice from its built-in scripts.
    if (message.trimmed() == u"crbug/1173575, non-JS module files deprecated."_s)
        return true;
    return type == QtWarningMsg && message.startsWith(u"QWebEngine"_s) &&
           message.endsWith(
               u" is neither a QObject, nor default- and copy-constructible. You should not use it as a QML type."_s);
}

void collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (isWebEngineRegistrationNotice(type, message))
        return;
    MessageCapture::State* state = s_active;
    if (state && type != QtDebugMsg && type != QtInfoMsg) {
        QMutexLocker lock(&state->mutex);
        state->warnings.append(message);
    }
    // Print through the handler that was there before the first capture.
    while (state && state->previous == collect)
        state = state->outer;
    if (state && state->previous)
        state->previous(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}
} // namespace

MessageCapture::MessageCapture()
    : m_state(std::make_shared<State>()) {
    m_state->outer = s_active;
    s_active = m_state.get();
    m_state->previous = qInstallMessageHandler(collect);
}

MessageCapture::~MessageCapture() {
    qInstallMessageHandler(m_state->previous);
    s_active = m_state->outer;
}

QStringList MessageCapture::warnings() const {
    QMutexLocker lock(&m_state->mutex);
    return m_state->warnings;
}

void MessageCapture::clear() {
    QMutexLocker lock(&m_state->mutex);
    m_state->warnings.clear();
}

QmlHarness::QmlHarness(QSize windowSize)
    : m_engine(std::make_unique<QQmlEngine>())
    , m_window(std::make_unique<QQuickWindow>()) {
    m_engine->addImportPath(u"qrc:/qt/qml"_s);
    // Warnings reach the message handler, so the capture sees them.
    m_engine->setOutputWarningsToStandardError(true);
    m_window->resize(windowSize);
    m_window->setColor(Qt::transparent);
    QObject::connect(m_window.get(), &QQuickWindow::frameSwapped, m_window.get(), [this] { ++m_frames; });
}

QmlHarness::~QmlHarness() {
    delete m_root;
    m_root = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Qt 6.4's software scene graph (what the offscreen platform draws with) frees the texture of a
    // decoded picture only in a frame after the picture itself went, never when the window goes:
    // drop the pictures the items left in Qt's image cache, then draw once more so that their
    // textures go with them.
    m_window->releaseResources();
    m_window->grabWindow();
    m_window.reset();
    m_engine.reset();
}

void QmlHarness::destroyRoot() {
    delete m_root;
    m_root = nullptr;
}

QQuickItem* QmlHarness::create(const QString& source, const QVariantMap& properties) {
    QQmlComponent component(m_engine.get());
    component.setData(source.toUtf8(), QUrl(u"qrc:/fixture/Fixture.qml"_s));
    if (component.isError()) {
        m_errors = component.errorString();
        return nullptr;
    }
    return finish(component.createWithInitialProperties(properties));
}

QQuickItem* QmlHarness::load(const QUrl& url, const QVariantMap& properties) {
    QQmlComponent component(m_engine.get(), url);
    if (component.isError()) {
        m_errors = component.errorString();
        return nullptr;
    }
    QObject* object = component.createWithInitialProperties(properties);
    if (!object)
        m_errors = component.errorString();
    return finish(object);
}

QQuickItem* QmlHarness::finish(QObject* object) {
    if (!object) {
        if (m_errors.isEmpty())
            m_errors = u"the component made no object"_s;
        return nullptr;
    }
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        m_errors = u"the component's root is not an item"_s;
        delete object;
        return nullptr;
    }
    delete m_root;
    m_root = item;
    item->setParentItem(m_window->contentItem());
    // The window is the screen: the root fills it, whatever its implicit size.
    item->setSize(m_window->size());
    m_window->show();
    return item;
}

void QmlHarness::settle(std::chrono::milliseconds duration) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < duration.count()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {

// Image.Loading and Loader.Loading.
constexpr int kStatusLoading = 2;

bool isOnItsWay(const QObject* object) {
    if (object->inherits("QQuickImageBase") || object->inherits("QQuickLoader"))
        return object->property("status").toInt() == kStatusLoading;
    // A running Timer or animation (one that pauses between its frames too), a blinking cursor.
    if (object->inherits("QQmlTimer") || object->inherits("QQuickAbstractAnimation"))
        return object->property("running").toBool();
    if (object->inherits("QQuickTextInput") || object->inherits("QQuickTextEdit"))
        return object->property("cursorVisible").toBool();
    if (object->inherits("QQuickWebEngineView"))
        return object->property("loading").toBool();
    return false;
}

} // namespace

bool QmlHarness::isBusy() const {
    // The scene's items (delegates too, which no object owns) and what each owns (its Timers); then
    // everything the root owns that is not drawn (a closed popup's content).
    QList<QQuickItem*> items{m_window->contentItem()};
    while (!items.isEmpty()) {
        QQuickItem* item = items.takeLast();
        if (isOnItsWay(item))
            return true;
        for (const QObject* child : item->children()) {
            if (!child->isQuickItemType() && isOnItsWay(child))
                return true;
        }
        items.append(item->childItems());
    }
    if (m_root) {
        const auto owned = m_root->findChildren<QObject*>();
        for (const QObject* object : owned) {
            if (isOnItsWay(object))
                return true;
        }
    }
    return false;
}

void QmlHarness::settleUntilStill(std::chrono::milliseconds limit) {
    // A turn is about one frame's time. Counting turns rather than only time keeps a busy machine
    // (a turn that came late) from passing for a still window in the middle of an animation.
    constexpr int kTurn = 16;
    constexpr int kStillTurns = 3;
    QElapsedTimer timer;
    timer.start();
    int lastFrames = -1;
    int stillTurns = 0;
    while (timer.elapsed() < limit.count()) {
        QEventLoop loop;
        QTimer::singleShot(std::min<qint64>(kTurn, std::max<qint64>(1, limit.count() - timer.elapsed())),
                           &loop, &QEventLoop::quit);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (m_frames != lastFrames || m_frames == 0 || isBusy()) {
            lastFrames = m_frames;
            stillTurns = 0;
            continue;
        }
        if (++stillTurns >= kStillTurns)
            return;
    }
}

QImage QmlHarness::render() {
    QCoreApplication::processEvents();
    return m_window->grabWindow();
}

QStringList QmlHarness::warnings() const {
    return m_capture.warnings();
}

void QmlHarness::clearWarnings() {
    m_capture.clear();
}

} // namespace tarvik::testing
