#pragma once
// The one profile every web widget page shares (the engine's code).
class QQuickWebEngineProfile;

namespace tarvik::widgets::web {

// The persistent profile of web widget pages ("widgets" under the application's data folder), with
// the token interceptor over widgetTokenSource() and its downloads going to the shared transfer.
// Made on first use; main thread.
QQuickWebEngineProfile* widgetProfile();
// Whether it was made yet (its making starts the engine when no other profile did).
bool widgetProfileMade();

} // namespace tarvik::widgets::web
