#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tarvik::model {
class Settings;
}

namespace tarvik::shell {

// The tray panel's pin and tear-off state. The pin choice is kept in the application's settings
// ("tarvik_menubar_pinned") and written on every assignment; being torn off (moved by the user
// since the panel was shown) is not kept. Main thread.
class MenuBarPanelState final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the tray panel")
    Q_PROPERTY(bool isPinned READ isPinned WRITE setPinned NOTIFY isPinnedChanged)
    Q_PROPERTY(bool isTornOff READ isTornOff NOTIFY isTornOffChanged)

  public:
    static constexpr QLatin1String pinnedKey{"tarvik_menubar_pinned"};

    explicit MenuBarPanelState(model::Settings& appDefaults, QObject* parent = nullptr);

    bool isPinned() const { return m_pinned; }
    void setPinned(bool pinned);
    bool isTornOff() const { return m_tornOff; }
    void setTornOff(bool tornOff);

  Q_SIGNALS:
    void isPinnedChanged();
    void isTornOffChanged();

  private:
    model::Settings& m_appDefaults;
    bool m_pinned = false;
    bool m_tornOff = false;
};

} // namespace tarvik::shell
