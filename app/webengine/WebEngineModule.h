#pragma once
// The entry of the browser engine's code: registers the engine's URL schemes and the QML types of
// the pages, and installs what the rest of the program reaches of it (widgets/web/WebEngineSetup.h).
// Once; main thread, before any profile or page is made.

namespace tarvik::webengine {

void enter();

} // namespace tarvik::webengine
