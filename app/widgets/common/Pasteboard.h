#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace tarvik::widgets {

// What widget menus do with texts and links: copy to the clipboard, open a link in the desktop's
// handler. Links open only when WidgetLinks allows them (web pages and mail addresses). Tests and
// screen shots replace both ends with their own.
class Pasteboard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
  public:
    explicit Pasteboard(QObject* parent)
        : QObject(parent) {}
    static Pasteboard* create(QQmlEngine* engine, QJSEngine*);

    // Clears the clipboard and puts the text on it as plain text.
    Q_INVOKABLE void copy(const QString& text) const;
    // False for a link that may not be opened (nothing is opened), and when nothing on the desktop
    // took the link.
    Q_INVOKABLE bool open(const QString& link) const;
    // Hands an address the caller has made (a new mail) to the desktop; false when nothing took it.
    static bool openUrl(const QUrl& url);

    using Copier = std::function<void(const QString&)>;
    // Opens the address; false when nothing could.
    using Opener = std::function<bool(const QUrl&)>;
    // Replaces the system ends for the whole process (null: back to the system's); tests only.
    static void setCopier(Copier copier);
    static void setOpener(Opener opener);
};

} // namespace tarvik::widgets
