#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"
#include "model/workspace/User.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarvik::services {

// The answer of the sign-in, registration and token renewal routes.
struct AuthResponse {
    QString token;
    model::User user;

    static AuthResponse decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;

    TK_RECORD_FIELDS(AuthResponse, token, user)
};

// The body of a refusal of an authentication route.
struct ErrorResponse {
    QString error;

    static ErrorResponse decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;

    TK_RECORD_FIELDS(ErrorResponse, error)
};

// The "error" text of a refusal body (model::serverErrorMessage); nothing when the body is empty,
// not JSON, or has no "error" text.
std::optional<QString> refusalText(const QByteArray& body);

} // namespace tarvik::services
