#pragma once

// Loads QML offscreen for smoke tests and screen shots, and catches every warning on the way.
//
//   tarvik::testing::QmlHarness qml;                     // an engine and an offscreen window
//   auto* item = qml.create(u"import Tarvik.Kit\nToastCard { message: 'Saved' }"_s);
//   ASSERT_TRUE(item) << qml.errors();
//   qml.render();                                          // polish, lay out and draw one frame
//   EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n');
//
// Fixture properties go in as initial properties (create(source, {{"model", QVariant::fromValue(m)}})),
// so required properties are set before the component completes. The message capture is installed
// for the harness's lifetime: QML warnings, binding loops and qWarning()s of the code under test are
// all collected (and still printed).

#include <QImage>
#include <QObject>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <memory>

class QQuickItem;

namespace tarvik::testing {

// Collects warnings, criticals and fatals sent through Qt's message handler while it lives.
class MessageCapture {
  public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    QStringList warnings() const;
    void clear();

    struct State;

  private:
    std::shared_ptr<State> m_state;
};

class QmlHarness {
  public:
    explicit QmlHarness(QSize windowSize = QSize(900, 640));
    ~QmlHarness();

    QQmlEngine& engine() { return *m_engine; }
    QQuickWindow& window() { return *m_window; }

    // Creates an item from QML source text (imports included) or a URL, puts it in the window,
    // filling it, and returns it; null on failure (see errors()).
    QQuickItem* create(const QString& source, const QVariantMap& properties = {});
    QQuickItem* load(const QUrl& url, const QVariantMap& properties = {});
    QQuickItem* root() const { return m_root; }
    // Deletes the item made by create() or load(), so that it goes before the objects it binds to.
    void destroyRoot();

    // Runs the event loop for a while (animations, timers, image loads).
    void settle(std::chrono::milliseconds duration = std::chrono::milliseconds(50));
    // Lays out and draws one frame; the picture of the window.
    QImage render();
    // The objects the engine's incubation controller has still to make (none without one), and
    // frames drawn until it has made them all (at most `limit`); the number of frames.
    int incubating() const;
    int renderUntilIncubated(int limit = 1000);

    QString errors() const { return m_errors; }
    QStringList warnings() const;
    void clearWarnings();

  private:
    QQuickItem* finish(QObject* object);

    MessageCapture m_capture;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem* m_root = nullptr;
    QString m_errors;
};

} // namespace tarvik::testing
