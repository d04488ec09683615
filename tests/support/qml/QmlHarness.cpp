#include "QmlHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlIncubationController>
#include <QQuickItem>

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

QImage QmlHarness::render() {
    QCoreApplication::processEvents();
    return m_window->grabWindow();
}

int QmlHarness::incubating() const {
    const QQmlIncubationController* controller = m_engine->incubationController();
    return controller ? controller->incubatingObjectCount() : 0;
}

int QmlHarness::renderUntilIncubated(int limit) {
    int frames = 0;
    while (incubating() > 0 && frames < limit) {
        render();
        ++frames;
    }
    return frames;
}

QStringList QmlHarness::warnings() const {
    return m_capture.warnings();
}

void QmlHarness::clearWarnings() {
    m_capture.clear();
}

} // namespace tarvik::testing
