#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"
#include "model/workspace/User.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarvik::services {

// The answer of the sign-in, registration and token renewal routes.
struct AuthResponse {
    QString token;
    model::User user;

    TK_RECORD(AuthResponse, TK_FIELD(token, required), TK_FIELD(user, required))
};

// The body of a refusal of an authentication route.
struct ErrorResponse {
    QString error;

    TK_RECORD(ErrorResponse, TK_FIELD(error, required))
};

// The "error" text of a refusal body (model::serverErrorMessage); nothing when the body is empty,
// not JSON, or has no "error" text.
std::optional<QString> refusalText(const QByteArray& body);

} // namespace tarvik::services
