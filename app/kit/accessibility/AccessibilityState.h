#pragma once

#include <QAccessible>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tarvik::kit {

// Whether an accessibility client (a screen reader, an automation tool) is reading the program.
// Texts that only such a client reads, in items handed other content many times a second, bind to
// `active`: with no client they are neither read nor made, and they are set as a client arrives.
class AccessibilityState : public QObject, private QAccessible::ActivationObserver {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

  public:
    // Not default-constructible: QML must get the kit's instance through create().
    explicit AccessibilityState(QObject* parent);
    ~AccessibilityState() override;
    static AccessibilityState* create(QQmlEngine*, QJSEngine*);

    bool active() const { return m_active; }

  Q_SIGNALS:
    void activeChanged();

  private:
    void accessibilityActiveChanged(bool active) override;

    bool m_active = false;
};

} // namespace tarvik::kit
