#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

namespace tarvik::kit {

// Tab and Shift+Tab move the keys between a window's fields and buttons, as on every desktop, in a
// text area too: Qt Quick's text edit takes Tab as a character, and no property of its own says
// otherwise. A text area that does take Tab as text says so with a `takesTab: true` property of its
// own. Within a sheet the keys stay in the sheet: a popup's item ends the chain of its fields.
//
//   ApplicationWindow { id: window; TabFocus { window: window } }
class TabFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)

  public:
    explicit TabFocus(QObject* parent = nullptr);

    QQuickWindow* window() const { return m_window; }
    void setWindow(QQuickWindow* window);

  Q_SIGNALS:
    void windowChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QQuickWindow> m_window;
};

} // namespace tarvik::kit
