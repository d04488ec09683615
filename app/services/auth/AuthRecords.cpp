#include "AuthRecords.h"

#include "model/coding/WireHelpers.h"

namespace tarvik::services {

AuthResponse AuthResponse::decode(const model::KeyedReader& r) {
    AuthResponse a;
    a.token = r.decode<QString>("token");
    a.user = r.decode<model::User>("user");
    return a;
}

void AuthResponse::encode(model::KeyedWriter& w) const {
    w.encode("token", token);
    w.encode("user", user);
}

ErrorResponse ErrorResponse::decode(const model::KeyedReader& r) {
    ErrorResponse e;
    e.error = r.decode<QString>("error");
    return e;
}

void ErrorResponse::encode(model::KeyedWriter& w) const {
    w.encode("error", error);
}

std::optional<QString> refusalText(const QByteArray& body) {
    return model::serverErrorMessage(body);
}

} // namespace tarvik::services
