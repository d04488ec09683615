// Experience pages: the manifest of the stand-in to-do experience and its bundle, whose digest the
// manifest states, as the server publishes them.
#include "DevRoutes.h"
#include "DevServer.h"

#include <QCryptographicHash>
#include <QFile>

using tarvik::testing::Request;
using tarvik::testing::Response;
namespace json = boost::json;

namespace tarvik::devserver {

namespace {

QByteArray todoBundle() {
    QFile file(QStringLiteral(TARVIK_DEVSERVER_TODO_EXPERIENCE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void installExperienceRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();
    server.route("GET", QStringLiteral("/api/asset-experiences/tarvik/todolist/manifest"),
                 auth.protect([](const Request&) {
                     const QByteArray bundle = todoBundle();
                     if (bundle.isEmpty())
                         return Response::error(404, QStringLiteral("No such experience"));
                     const QByteArray digest =
                         QCryptographicHash::hash(bundle, QCryptographicHash::Sha256).toHex();
                     return Response::json(json::object{
                         {"id", "tarvik/todolist"},
                         {"version", "dev-1"},
                         {"entrypoint", "index.html"},
                         {"bundleUrl", "/api/asset-experiences/tarvik/todolist/bundle"},
                         {"sha256", digest.toStdString()},
                         {"bytes", bundle.size()},
                         {"contentType", "text/html"},
                         {"capabilities", json::array{"readAsset", "updateAsset", "uploadFile", "openUrl"}}});
                 }));
    server.route(
        "GET", QStringLiteral("/api/asset-experiences/tarvik/todolist/bundle"),
        auth.protect([](const Request&) { return Response::bytes(200, todoBundle(), "text/html"); }));
}

} // namespace tarvik::devserver
