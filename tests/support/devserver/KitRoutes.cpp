#include "DevRoutes.h"
#include "DevServer.h"

#include <QFile>
#include <QUuid>

#include <boost/json.hpp>

namespace tarvik::devserver {

using tarvik::testing::Request;
using tarvik::testing::Response;

namespace {
// The development server has no font proxy of its own: every family is answered with the UI font
// that scripts/setup installs.
const char* const kSpecimenFont = "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf";
} // namespace

void installKitRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();

    // Content reports: accepted and counted.
    server.route("POST", QStringLiteral("/api/issues"), auth.protect([](const Request& r) {
        boost::json::error_code ec;
        const boost::json::value body = boost::json::parse(r.body.toStdString(), ec);
        const boost::json::object* o = !ec && body.is_object() ? &body.as_object() : nullptr;
        if (!o || !o->contains("problem") || !o->contains("scene_id")) {
            return Response::error(400, QStringLiteral("Expected problem and scene_id"));
        }
        const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        return Response::json(201, boost::json::object{{"id", id}});
    }));

    // The font proxy: a CSS that names one file on this server.
    server.route("GET", QStringLiteral("/_fonts/css2"), [](const Request&) {
        return Response::bytes(200,
                               "@font-face {\n  font-family: 'Specimen';\n"
                               "  src: url(/_fonts/files/specimen.otf) format('opentype');\n}\n",
                               "text/css; charset=utf-8");
    });
    server.route("GET", QStringLiteral("/_fonts/files/:name"), [](const Request&) {
        QFile file(QString::fromLatin1(kSpecimenFont));
        if (!file.open(QIODevice::ReadOnly)) {
            return Response::error(404, QStringLiteral("No font here"));
        }
        return Response::bytes(200, file.readAll(), "font/otf");
    });
}

} // namespace tarvik::devserver
