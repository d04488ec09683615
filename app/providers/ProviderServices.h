#pragma once

#include <QString>

#include <functional>

namespace tarvik::api {
class APIService;
}
namespace tarvik::model {
class Clock;
}
namespace tarvik::services {
class UploadService;
}
namespace tarvik::store {
class DataStore;
}

namespace tarvik::providers {

// What the provider screens are built on; all of it outlives them.
struct ProviderServices {
    api::APIService* api = nullptr;
    services::UploadService* upload = nullptr;
    store::DataStore* store = nullptr;
    model::Clock* clock = nullptr;
    // Writes an error line to the system log and the log upload: message, source.
    std::function<void(const QString&, const QString&)> logError;
};

} // namespace tarvik::providers
