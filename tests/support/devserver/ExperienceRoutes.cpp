// Experience pages: the manifests of the stand-in to-do and note experiences and their bundles,
// whose digests the manifests state, as the server publishes them.
#include "DevRoutes.h"
#include "DevServer.h"

#include <QCryptographicHash>
#include <QFile>

using tarvik::testing::Request;
using tarvik::testing::Response;
namespace json = boost::json;
using namespace Qt::Literals::StringLiterals;

namespace tarvik::devserver {

namespace {

struct Experience {
    // The id holds a slash and goes into the route path as it stands; "tarvik/note" is served
    // below /api/asset-experiences/tarvik/note.
    const char* id;
    const char* file;
};

constexpr Experience kExperiences[] = {
    {"tarvik/todolist", TARVIK_DEVSERVER_TODO_EXPERIENCE},
    {"tarvik/note", TARVIK_DEVSERVER_NOTE_EXPERIENCE},
};

// A file that cannot be opened gives the same empty array as an empty file, and the manifest route
// answers 404 for both.
QByteArray bundleOf(const Experience& experience) {
    QFile file(QString::fromUtf8(experience.file));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void installExperienceRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();
    for (const Experience& experience : kExperiences) {
        const QString base = u"/api/asset-experiences/"_s + QString::fromUtf8(experience.id);
        // The handler runs long after this loop has ended, so it captures copies of experience and
        // base, not references to loop variables.
        server.route("GET", base + u"/manifest"_s, auth.protect([experience, base](const Request&) {
            // The file is read again on every request, so a rebuilt bundle gets its new digest and
            // size without a restart.
            const QByteArray bundle = bundleOf(experience);
            if (bundle.isEmpty())
                return Response::error(404, QStringLiteral("No such experience"));
            // Digest and "bytes" come from the same read and so agree with each other; they fit
            // what the bundle route sends while the file stays unchanged.
            const QByteArray digest = QCryptographicHash::hash(bundle, QCryptographicHash::Sha256).toHex();
            return Response::json(json::object{
                {"id", experience.id},
                {"version", "dev-1"},
                {"entrypoint", "index.html"},
                {"bundleUrl", QString(base + u"/bundle"_s).toStdString()},
                {"sha256", digest.toStdString()},
                {"bytes", bundle.size()},
                {"contentType", "text/html"},
                {"capabilities", json::array{"readAsset", "updateAsset", "uploadFile", "openUrl"}}});
        }));
        server.route("GET", base + u"/bundle"_s, auth.protect([experience](const Request&) {
            return Response::bytes(200, bundleOf(experience), "text/html");
        }));
    }
}

} // namespace tarvik::devserver
