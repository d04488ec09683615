// A cell's detail sheet: the notice that the user opened a cell, and the actions a cell declares in
// its payload's "toolbar" (each run answers with the id of a job it would have started).
#include "DevRoutes.h"
#include "DevServer.h"

#include <QUuid>

#include <boost/json.hpp>

namespace tarvik::devserver {

namespace json = boost::json;
using tarvik::testing::Request;
using tarvik::testing::Response;

void installCellRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();
    server.route("POST", QStringLiteral("/api/scenes/:scene/cells/:cell/open"),
                 auth.protect([](const Request&) { return Response::empty(204); }));
    server.route(
        "POST", QStringLiteral("/api/assets/:asset/actions/:action"), auth.protect([](const Request& r) {
            // "fail" stands for an action the server refuses, so the sheet's failure can be seen.
            if (r.param(QStringLiteral("action")) == QStringLiteral("fail"))
                return Response::error(422, QStringLiteral("This action is not available right now"));
            const QString job = QStringLiteral("job-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
            return Response::json(201, json::object{{"job_id", job.toStdString()}});
        }));
}

} // namespace tarvik::devserver
