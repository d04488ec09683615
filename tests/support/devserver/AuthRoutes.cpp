#include "DevRoutes.h"
#include "DevServer.h"

#include "support/RoutePattern.h"

#include <QUrlQuery>

#include <boost/json.hpp>

namespace tarvik::devserver {

using tarvik::testing::Request;
using tarvik::testing::Response;
namespace json = boost::json;

Response authAnswer(int status, const QByteArray& token, const json::object& user) {
    json::object body;
    body["token"] = token.toStdString();
    body["user"] = user;
    return Response::json(status, body);
}

QMap<QString, QString> formFields(const QByteArray& body) {
    QMap<QString, QString> fields;
    for (const QByteArray& item : body.split('&')) {
        if (item.isEmpty()) {
            continue;
        }
        const qsizetype eq = item.indexOf('=');
        QByteArray name = eq < 0 ? item : item.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : item.mid(eq + 1);
        name.replace('+', ' ');
        value.replace('+', ' ');
        fields.insert(tarvik::testing::percentDecode(name), tarvik::testing::percentDecode(value));
    }
    return fields;
}

namespace {

const QByteArray kLoginPage = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Sign in</title></head>
<body><h1>Sign in to the development server</h1>
<form method="post" action="/login">
<label>Email <input name="email" type="email"></label>
<label>Password <input name="password" type="password"></label>
<button type="submit">Sign in</button>
</form></body></html>
)";

} // namespace

void installAuthRoutes(DevServer& dev) {
    auto& server = dev.server();
    auto& auth = dev.auth();
    const SeedState& seed = dev.seed();
    auth.install(server);

    auto credentialsMatch = [&seed](const QString& email, const QString& password) {
        return email.compare(seed.email(), Qt::CaseInsensitive) == 0 && password == seed.password();
    };

    server.route("POST", QStringLiteral("/auth/login"), [&auth, &seed, credentialsMatch](const Request& r) {
        json::error_code ec;
        const json::value body = json::parse(r.body.toStdString(), ec);
        if (ec || !body.is_object()) {
            return Response::error(400, QStringLiteral("Invalid request body"));
        }
        const QString email = text(body.as_object(), "email");
        const QString password = text(body.as_object(), "password");
        if (!credentialsMatch(email, password)) {
            return Response::error(401, QStringLiteral("Invalid email or password"));
        }
        return authAnswer(200, auth.issue(), seed.user());
    });

    server.route("GET", QStringLiteral("/auth/me"), [&auth, &seed](const Request& r) {
        if (!auth.accepts(r)) {
            return Response::error(401, QStringLiteral("Unauthorized"));
        }
        return Response::json(seed.user());
    });

    server.route("POST", QStringLiteral("/auth/resend-verification"),
                 [](const Request&) { return Response::json(json::object()); });

    server.respond("GET", QStringLiteral("/api/config"), Response::json(seed.config()));

    // Web sign-in: the browser page posts the form and is sent on to the application's callback link.
    server.respond("GET", QStringLiteral("/login"), Response::html(200, kLoginPage));
    server.route("POST", QStringLiteral("/login"), [&auth, credentialsMatch](const Request& r) {
        const QMap<QString, QString> fields = formFields(r.body);
        if (!credentialsMatch(fields.value(QStringLiteral("email")),
                              fields.value(QStringLiteral("password")))) {
            return Response::html(
                401, "<!doctype html><p>Wrong email or password. <a href=\"/login\">Try again</a></p>");
        }
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("token"), QString::fromLatin1(auth.issue()));
        QUrl callback(QStringLiteral("tarvik://auth/callback"));
        callback.setQuery(query);
        Response redirect = Response::empty(302);
        redirect.withHeader("Location", callback.toEncoded());
        return redirect;
    });
}

} // namespace tarvik::devserver
