#pragma once

#include <gtest/gtest.h>

// In the sanitizer build the QML plugins that load at run time beside the browser engine (its web
// views, Qt Quick Dialogs' file dialog) do not come up, so components made of them are never ready.
// Tests that need one run in the regular pass only; the sanitizer pass says why it skipped them.
#if defined(__SANITIZE_ADDRESS__)
#define TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS()                                                \
    GTEST_SKIP() << "the browser engine's QML views do not load in the sanitizer build"
#else
#define TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS() static_cast<void>(0)
#endif
