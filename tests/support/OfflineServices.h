#pragma once

// The parts of the services' composition root for a program that must stay off the user's own
// files and devices: settings in a folder of its own, an in-memory keychain, no network watching
// and no system log. Used by the shell's tests, its screens and the start-up benchmark.

#include "services/AppServices.h"
#include "services/NetworkMonitor.h"
#include "services/secrets/MemorySecretStore.h"

#include <memory>

namespace tarvik::testing {

struct QuietNetworkMonitor : services::NetworkMonitor {
    void start() override {}
};

// `clock` may be null (the system clock).
inline services::AppServices::Parts offlineServiceParts(const QString& settingsFolder, model::Clock* clock) {
    services::AppServices::Parts parts;
    parts.settingsFolder = settingsFolder;
    parts.secrets = std::make_unique<services::MemorySecretStore>();
    parts.clock = clock;
    parts.monitor = std::make_unique<QuietNetworkMonitor>();
    parts.logLineWriter = [](const QString&) {};
    return parts;
}

} // namespace tarvik::testing
