#include "DevRoutes.h"
#include "DevServer.h"

#include <boost/json.hpp>

namespace tarvik::devserver {

using tarvik::testing::Request;
using tarvik::testing::Response;

namespace {

struct Suggestion {
    const char* word;
    const char* icon;
    const char* tint;
};

// A few words and the icon and tint the server suggests for a name holding them.
const Suggestion kSuggestions[] = {
    {"launch", "paperplane.fill", "#315FC5"}, {"plan", "calendar", "#E0A030"},
    {"garden", "leaf.fill", "#34A853"},       {"music", "music.note", "#C2185B"},
    {"travel", "airplane", "#0097A7"},        {"book", "book", "#8D6E63"},
    {"home", "house.fill", "#F4511E"},        {"code", "chevron.left.forwardslash.chevron.right", "#5E35B1"},
};

} // namespace

void installSceneSheetRoutes(DevServer& dev) {
    auto& server = dev.server();
    const auto& auth = dev.auth();

    // An icon for a new scene or world: the first word of the table the name holds, else a star.
    server.route("POST", QStringLiteral("/api/suggest-icon"), auth.protect([](const Request& r) {
        boost::system::error_code ec;
        const boost::json::value body = boost::json::parse(
            std::string_view(r.body.constData(), static_cast<std::size_t>(r.body.size())), ec);
        if (ec || !body.is_object() || !body.as_object().contains("name") ||
            !body.as_object().at("name").is_string())
            return Response::error(400, QStringLiteral("name is required"));
        const auto& raw = body.as_object().at("name").as_string();
        const QString name = QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
        for (const Suggestion& s : kSuggestions) {
            if (name.contains(QString::fromUtf8(s.word), Qt::CaseInsensitive))
                return Response::json(boost::json::object{{"icon", s.icon}, {"tint", s.tint}});
        }
        return Response::json(boost::json::object{{"icon", "star.fill"}, {"tint", "#7B9CF0"}});
    }));
}

} // namespace tarvik::devserver
