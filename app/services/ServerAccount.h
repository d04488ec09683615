#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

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

    static ServerAccount decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;

    TK_RECORD_FIELDS(ServerAccount, url, userId, userName, userEmail, label)
};

} // namespace tarvik::services

TK_STD_HASH(tarvik::services::ServerAccount)
