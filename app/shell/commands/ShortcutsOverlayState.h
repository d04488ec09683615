#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

namespace tarvik::model {
class Clock;
}

namespace tarvik::navigation {
class NavigationCoordinator;
}

namespace tarvik::shell {

// The shortcuts overlay's behaviour: a shortcut pressed while it shows lights its row, and the
// overlay closes a moment later unless another shortcut moved the light meanwhile. Its own toggle
// is the main view's to handle. One per showing. Main thread.
class ShortcutsOverlayState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the main view")
    Q_PROPERTY(QString highlightedId READ highlightedId NOTIFY highlightedIdChanged)

  public:
    static constexpr std::chrono::milliseconds closeDelay{420};

    ShortcutsOverlayState(navigation::NavigationCoordinator& navigation, model::Clock& clock,
                          QObject* parent = nullptr);
    ~ShortcutsOverlayState() override;

    QString highlightedId() const { return m_highlightedId; }
    // The backdrop, Escape, and the delayed close after a tried shortcut.
    Q_INVOKABLE void close();

  Q_SIGNALS:
    void highlightedIdChanged();

  private:
    void onShortcut();
    QCoro::Task<void> closeLater(std::shared_ptr<bool> alive, QString shortcutId);

    navigation::NavigationCoordinator& m_navigation;
    model::Clock& m_clock;
    QString m_highlightedId;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace tarvik::shell
