// The job page's calls: a job's share link, the one-time token that opens the web application
// signed in, and a job's move to another layer.
#include "DevRoutes.h"
#include "DevServer.h"

#include <QUrl>
#include <QUuid>

#include <boost/json.hpp>

namespace tarvik::devserver {

namespace json = boost::json;
using tarvik::testing::Request;
using tarvik::testing::Response;

void installJobPageRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();
    server.route("GET", QStringLiteral("/api/jobs/:id/share"), auth.protect([&server](const Request& r) {
        const QString id = r.param(QStringLiteral("id"));
        const QString url = server.baseUrl().toString() + QStringLiteral("/share/j/") +
                            QString::fromUtf8(QUrl::toPercentEncoding(id));
        const QString token = QStringLiteral("share-") + id;
        return Response::json(json::object{{"token", token.toStdString()}, {"url", url.toStdString()}});
    }));
    server.route("POST", QStringLiteral("/auth/handoff"), auth.protect([&dev](const Request&) {
        const QString token = dev.handoffs().mint();
        return Response::json(json::object{{"token", token.toStdString()}});
    }));
    // {"layer": a slug or id, or null}: the job moves to that layer of its scene for the run.
    server.route("POST", QStringLiteral("/api/jobs/:id/layer"), auth.protect([&dev](const Request& r) {
        json::error_code ec;
        const json::value body = json::parse(r.body.toStdString(), ec);
        const json::value* layer = !ec && body.is_object() ? body.as_object().if_contains("layer") : nullptr;
        if (!layer || !(layer->is_string() || layer->is_null())) {
            return Response::error(400, QStringLiteral("Expected {\"layer\": a layer or null}"));
        }
        const auto target =
            layer->is_string() ? std::optional(QString::fromUtf8(layer->as_string().c_str())) : std::nullopt;
        if (!dev.cells().setJobLayer(r.param(QStringLiteral("id")), target)) {
            return Response::error(404, QStringLiteral("Job or layer not found"));
        }
        return Response::json(json::object{{"ok", true}});
    }));
}

} // namespace tarvik::devserver
