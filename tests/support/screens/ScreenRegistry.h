#pragma once

// The screens `tarvik-screens` can draw. Each screen library of the tests adds its own with one
// function, `void add<Name>Screens(tarvik::testing::ScreenRegistry&)`, named in its CMakeLists by
// tarvik_screen_library(... FUNCTION add<Name>Screens ...); nothing central lists them.
//
//   registry.add({u"kit-toast-dark"_s, u"An error toast over a page, dark"_s, QSize(720, 240),
//                 [](tarvik::testing::ScreenStage& stage) {
//                     stage.setDark(true);
//                     stage.load(QUrl(u"qrc:/qt/qml/Tarvik/KitScreens/ToastScreen.qml"_s),
//                                {{u"style"_s, u"error"_s}});
//                 }});

#include "kit/colour/WindowPalette.h"
#include "support/qml/QmlHarness.h"

#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace tarvik::testing {

// Where a screen is built: the harness's engine and window, with the look and the fixture objects
// it needs kept alive until the picture is taken.
class ScreenStage {
  public:
    // The window's palette follows the theme, as the program's window does (the Basic style's
    // controls are drawn from it).
    explicit ScreenStage(QmlHarness& harness);
    // The screen's QML goes first, then the fixture objects it was bound to.
    ~ScreenStage() { m_harness.destroyRoot(); }
    ScreenStage(const ScreenStage&) = delete;
    ScreenStage& operator=(const ScreenStage&) = delete;

    QmlHarness& harness() { return m_harness; }
    QQmlEngine& engine() { return m_harness.engine(); }
    // Light or dark appearance for this screen (set before loading).
    void setDark(bool dark);
    // An accent theme by id.
    void setAccent(const QString& themeId);
    QQuickItem* load(const QUrl& url, const QVariantMap& properties = {});
    QQuickItem* create(const QString& source, const QVariantMap& properties = {});
    // Keeps a fixture object (a model, a view model) alive while the screen is drawn.
    template <class T> T* keep(std::unique_ptr<T> object) {
        T* raw = object.get();
        m_kept.push_back(std::shared_ptr<void>(std::move(object)));
        return raw;
    }
    // How long to run the event loop before the picture (entry animations, loads).
    void setSettle(std::chrono::milliseconds settle) { m_settle = settle; }
    std::chrono::milliseconds settleTime() const { return m_settle; }

  private:
    QmlHarness& m_harness;
    kit::WindowPalette m_palette;
    std::vector<std::shared_ptr<void>> m_kept;
    std::chrono::milliseconds m_settle{600};
};

struct Screen {
    QString name;    // what --list prints and NAME arguments match, e.g. "kit-toast-dark"
    QString summary; // one line
    QSize size;      // the window, in logical pixels
    std::function<void(ScreenStage&)> build;
};

class ScreenRegistry {
  public:
    void add(Screen screen) { m_screens.push_back(std::move(screen)); }
    const std::vector<Screen>& screens() const { return m_screens; }
    const Screen* find(const QString& name) const;

  private:
    std::vector<Screen> m_screens;
};

} // namespace tarvik::testing
