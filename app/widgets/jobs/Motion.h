#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace tarvik::widgets {

// The desktop's wish for less motion, for QML: `Motion.reduceMotion`. Linux desktops keep it as the
// GTK setting "gtk-enable-animations" ($XDG_CONFIG_HOME/gtk-3.0/settings.ini, then gtk-4.0); it is
// read once.
class Motion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
  public:
    explicit Motion(QObject* parent);
    static Motion* create(QQmlEngine* engine, QJSEngine*);

    bool reduceMotion() const { return m_reduce; }
    void setReduceMotion(bool reduce);

    // From the text of a GTK settings file: true when animations are turned off there.
    static bool animationsOffIn(const QString& settingsText);

  Q_SIGNALS:
    void reduceMotionChanged();

  private:
    bool m_reduce = false;
};

} // namespace tarvik::widgets
