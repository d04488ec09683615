// The entry of tarvik-webengine.so, which the tarvik program resolves by name once it has loaded it.
#include "webengine/WebEngineModule.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT void tarvik_webengine_module_enter() {
    tarvik::webengine::enter();
}
