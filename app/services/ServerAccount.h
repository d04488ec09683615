#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <QString>

#include <optional>

namespace tarvik::services {

// A signed-in account on one server. An empty url stands for the built-in default server.
struct ServerAccount {
    QString url;
    QString userId;
    QString userName;
    QString userEmail;
    std::optional<QString> label;

    // "<url>|<userId>"; an account of the built-in server starts with the bar.
    QString id() const { return url + QLatin1Char('|') + userId; }
    // "Tarvik Cloud" for the built-in server, else the host of url (url itself when it has none).
    QString displayHost() const;

    TK_RECORD(ServerAccount, TK_FIELD(url, required), TK_FIELD(userId, required),
              TK_FIELD(userName, required), TK_FIELD(userEmail, required), TK_FIELD(label, optional))
};

} // namespace tarvik::services

TK_STD_HASH(tarvik::services::ServerAccount)
