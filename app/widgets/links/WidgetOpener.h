#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace tarvik::widgets {

// Opens the links that widget views hand over, after the link rule (`WidgetLinks.openable`): a
// page in the desktop's browser, a mail address in the mail program. The way of opening is
// injected; until one is installed the desktop's own (QDesktopServices) is used. Tests install a
// recorder. Main thread. In QML: `WidgetOpener.open(link)`.
class WidgetOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
  public:
    using Open = std::function<void(const QUrl&)>;

    explicit WidgetOpener(Open open, QObject* parent = nullptr);

    // Makes `opener` the one QML and C++ callers reach; null puts the desktop's back.
    static void install(WidgetOpener* opener);
    static WidgetOpener& installed();
    static WidgetOpener* create(QQmlEngine*, QJSEngine*);

    // Opens `link` when the rule allows it; false (and nothing opened) otherwise.
    Q_INVOKABLE bool open(const QString& link);

  private:
    Open m_open;
};

} // namespace tarvik::widgets
