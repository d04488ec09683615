#include "ServerAccount.h"

#include <QUrl>

namespace tarvik::services {

QString ServerAccount::displayHost() const {
    if (url.isEmpty())
        return QStringLiteral("Tarvik Cloud");
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return url;
    return parsed.host();
}

ServerAccount ServerAccount::decode(const model::KeyedReader& r) {
    ServerAccount a;
    a.url = r.decode<QString>("url");
    a.userId = r.decode<QString>("userId");
    a.userName = r.decode<QString>("userName");
    a.userEmail = r.decode<QString>("userEmail");
    a.label = r.optional<QString>("label");
    return a;
}

void ServerAccount::encode(model::KeyedWriter& w) const {
    w.encode("url", url);
    w.encode("userId", userId);
    w.encode("userName", userName);
    w.encode("userEmail", userEmail);
    w.encode("label", label);
}

} // namespace tarvik::services
