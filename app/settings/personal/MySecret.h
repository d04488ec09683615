#pragma once

#include "model/coding/Record.h"
#include "model/coding/TKDate.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {
class APIService;
}
namespace tarvik::services {
class AuthService;
}

namespace tarvik::settings::personal {

// One secret the server keeps for the user, by name only: never its value.
struct MySecret {
    // A world or scene it belongs to or applies in.
    struct Place {
        QString id;
        QString name;
        TK_RECORD(Place, TK_FIELD(id, required), TK_FIELD(name, required))
    };
    struct Response;

    QString id;
    QString name;
    std::optional<std::vector<QString>> parts;
    QString scope; // "job", "private", "world" or another word (bound to its scenes)
    std::optional<Place> world;
    std::vector<Place> scenes;
    std::optional<model::TKDate> expiresAt;

    TK_RECORD(MySecret, TK_FIELD(id, required), TK_FIELD(name, required), TK_FIELD(parts, optional),
              TK_FIELD(scope, required), TK_FIELD(world, optional), TK_FIELD(scenes, required),
              TK_FIELD(expiresAt, optional))

    // GET "<account's server>/api/me/secrets" with that account's own token and nothing else;
    // no token: unauthorized without a request; 401 unauthorized, no renewal; other statuses
    // serverError "GET /api/me/secrets → <status>".
    static QCoro::Task<std::vector<MySecret>> load(api::APIService& api, services::AuthService& auth,
                                                   QString accountId);
    // The answer's body (snake or camel keys, ISO or numeric dates); throws on any fault.
    static std::vector<MySecret> decode(const QByteArray& body);
};

struct MySecret::Response {
    std::vector<MySecret> secrets;
    TK_RECORD(Response, TK_FIELD(secrets, required))
};

} // namespace tarvik::settings::personal
