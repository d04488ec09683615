#pragma once
// Setting the browser engine up for a program that shows web pages, and the one profile every web
// widget page shares.
#include <QString>
#include <QtGlobal>

class QQuickWebEngineProfile;

namespace tarvik::widgets::web {

struct PageTokenSource;

// Call before the application object exists. Programs that never call it draw no web views (their
// cells show a plain stand-in).
void initializeWebEngine();
bool webEngineAvailable();
// Qt 6.4's engine QML module warns about three of its own value types when it registers them; those
// notices say nothing about this program (message handlers that fail on warnings skip them).
bool isEngineRegistrationNotice(QtMsgType type, const QString& message);

// The persistent profile of web widget pages ("widgets" under the application's data folder), with
// the token interceptor over `token` and its downloads going to the shared transfer. Made on first
// use; main thread.
QQuickWebEngineProfile* widgetProfile();
void setWidgetTokenSource(const PageTokenSource& token);

} // namespace tarvik::widgets::web
