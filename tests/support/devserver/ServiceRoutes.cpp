#include "DevRoutes.h"
#include "DevServer.h"

#include <boost/json.hpp>

#include <QUrl>

#include <cstdio>

namespace tarvik::devserver {

using tarvik::testing::Request;
using tarvik::testing::Response;

void installServiceRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();

    // The same routes the service tests run against, filled from the seed.
    dev.bucket().install(server);
    auto& services = dev.services();
    services.install(server);
    for (auto& [id, reply] : dev.seed().jobReplies()) {
        services.addJob(id, std::move(reply));
    }
    // A deleted job leaves its scene's list too.
    services.setJobRemovedObserver([&dev](const QString& jobId) { dev.cells().removeJob(jobId); });
    const boost::json::object& seeded = dev.seed().services();
    if (const auto* users = seeded.if_contains("githubUsers"); users && users->is_array()) {
        for (const boost::json::value& user : users->as_array()) {
            if (user.is_object()) {
                services.addGitHubUser(user.as_object());
            }
        }
    }
    if (const auto* icons = seeded.if_contains("icons")) {
        services.setIcons(*icons);
    }
    if (const auto* types = seeded.if_contains("assetTypes")) {
        services.setAssetTypes(*types);
    }

    // Log batches are accepted with 201; the development server only counts their entries.
    server.route("POST", QStringLiteral("/api/logs"), auth.protect([](const Request& r) {
        boost::json::error_code ec;
        const boost::json::value body = boost::json::parse(r.body.toStdString(), ec);
        const boost::json::value* logs =
            !ec && body.is_object() ? body.as_object().if_contains("logs") : nullptr;
        if (!logs || !logs->is_array()) {
            return Response::error(400, QStringLiteral("Expected {\"logs\": [...]}"));
        }
        return Response::json(201, boost::json::object{{"received", logs->as_array().size()}});
    }));

    // A dictated recording (multipart part "audio"): a canned transcript that names its size, so a
    // person clicking through sees their dictation arrive.
    server.route("POST", QStringLiteral("/api/transcribe"), auth.protect([](const Request& r) {
        const tarvik::testing::MultipartPart* audio = r.part("audio");
        if (!audio || audio->body.isEmpty()) {
            return Response::error(400, QStringLiteral("Expected an audio recording"));
        }
        const double kilobytes = static_cast<double>(audio->body.size()) / 1024.0;
        return Response::json(boost::json::object{
            {"transcript", QStringLiteral("This is the dictated text of a %1 KB recording.")
                               .arg(kilobytes, 0, 'f', 1)
                               .toStdString()}});
    }));

    // A transcription of an uploaded file: a canned text naming the file's last path part.
    server.route("POST", QStringLiteral("/api/transcribe/url"), auth.protect([](const Request& r) {
        boost::json::error_code ec;
        const boost::json::value body = boost::json::parse(r.body.toStdString(), ec);
        const boost::json::value* url =
            !ec && body.is_object() ? body.as_object().if_contains("url") : nullptr;
        if (!url || !url->is_string()) {
            return Response::error(400, QStringLiteral("Expected {\"url\": ...}"));
        }
        const QString name = QUrl(QString::fromUtf8(url->as_string().c_str())).fileName();
        return Response::json(boost::json::object{
            {"transcript", QStringLiteral("This is the spoken text of %1.").arg(name).toStdString()}});
    }));

    server.respond("GET", QStringLiteral("/health"), Response::json({{"status", "ok"}}));
    server.respond("HEAD", QStringLiteral("/health"), Response::json({{"status", "ok"}}));
}

} // namespace tarvik::devserver
