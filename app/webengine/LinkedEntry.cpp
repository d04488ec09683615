// Built into every program that links the engine's code in: setting the engine up enters it there
// (see widgets/web/WebEngineSetup.h).
#include "webengine/WebEngineModule.h"

extern "C" void tarvik_webengine_enter() {
    tarvik::webengine::enter();
}
