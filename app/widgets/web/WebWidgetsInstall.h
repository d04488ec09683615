#pragma once
// Wires the web widgets into a running program: the widget profile's token, the map-camera and
// translation stores (the signed-in user's language becomes the default), the chrome host's way
// into pages and the bridge's environment. Call once after the services exist, on the main thread;
// the objects made here live as long as `owner`.
#include <QObject>

namespace tarvik::services {
class AppServices;
}

namespace tarvik::widgets::web {

void installWebWidgets(services::AppServices& services, QObject* owner);

} // namespace tarvik::widgets::web
