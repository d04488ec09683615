#pragma once
// Setting the browser engine up for a program that shows web pages, and the one profile every web
// widget page shares.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QQuickWebEngineProfile;

namespace tarvik::widgets::web {

struct PageTokenSource;

// Call before the application object exists. Programs that never call it draw no web views (their
// cells show a plain stand-in). Starts the engine with engineFlags() of the person's
// QTWEBENGINE_CHROMIUM_FLAGS.
void initializeWebEngine();
// The engine's command-line flags: `personFlags` as they stand, with one page process per site and a
// page-process limit of one added. Past the limit a new page joins a process that may take it, one
// of its own profile, and gets one of its own only when there is none: the pages of one profile (every
// web widget page of the app's server) share a process even when they all start at once, while pages
// of different profiles never do, so a browser cell's own profile and the chat page's keep processes
// of their own. The person's own --process-per-site or --renderer-process-limit stands instead of
// ours; with --process-per-tab or --single-process nothing is added.
QByteArray engineFlags(const QByteArray& personFlags);
bool webEngineAvailable();
// Qt 6.4's engine QML module warns about three of its own value types when it registers them; those
// notices say nothing about this program (message handlers that fail on warnings skip them).
bool isEngineRegistrationNotice(QtMsgType type, const QString& message);

// The persistent profile of web widget pages ("widgets" under the application's data folder), with
// the token interceptor over `token` and its downloads going to the shared transfer. Made on first
// use; main thread.
QQuickWebEngineProfile* widgetProfile();
void setWidgetTokenSource(const PageTokenSource& token);

// Whether the engine is set up here and the widget profile not made yet: the first page then starts
// the engine itself, which takes tens of milliseconds on the main thread (and starts its helper
// processes) in the step that makes the page.
bool webEngineWaiting();
// Makes the widget profile ahead of the first page, which starts the engine, so that the first page
// costs what any other does. Nothing where the engine is not set up or already started; main thread.
void startWebEngine();

} // namespace tarvik::widgets::web
