#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// Links inside widget payloads come from agents and other users: only web pages and mail
// addresses are opened; anything else (file:, javascript:, custom schemes) stays inert text.
bool isOpenableLink(const QUrl& url);

// The same rule for QML: `WidgetLinks.openable(link)`.
class WidgetLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
  public:
    explicit WidgetLinks(QObject* parent = nullptr)
        : QObject(parent) {}
    Q_INVOKABLE static bool openable(const QString& link);
};

} // namespace tarvik::widgets
