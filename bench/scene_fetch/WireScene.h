#pragma once

// A scene fetch answer as the server writes it, for measuring the decoder: a snapshot of `cells`
// cells with every widget payload kind in the mix a busy workspace shows, free-form fields, toolbar
// actions and view settings, beside the scene itself, its jobs, members, child scenes and layers.
// The same seed gives the same bytes.

#include <cstddef>
#include <string>

namespace tarvik::bench {

struct WireSceneShape {
    int cells = 5000;
    int jobs = 200;
    int members = 20;
    int children = 30;
    int layers = 8;
    unsigned seed = 1;
};

std::string makeWireScene(const WireSceneShape& shape);

} // namespace tarvik::bench
