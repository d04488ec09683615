#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace tarvik::api {
class APIService;
}

namespace tarvik::kit {

// One report of content to the workspace's operators.
struct ContentReport {
    QString sceneId;
    std::optional<QString> jobId;
    QString reason;
    QString note;
};

// POST "/api/issues" through the API client's standard road: "problem" = "Content report (<reason>)"
// followed by ": <note>" when the trimmed note is not empty, "scene_id", "scope" = "platform" and,
// with a job, "target" = {"job_id": ...}. Throws the client's error for a status outside 200-299.
QCoro::Task<void> reportContent(api::APIService& api, ContentReport report);

} // namespace tarvik::kit
