#include "CacheIds.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>

namespace tarvik::store {

std::vector<model::Asset> uniqueAssets(const std::vector<model::Asset>& assets) {
    std::vector<model::Asset> kept;
    kept.reserve(assets.size());
    QSet<QString> seen;
    for (auto it = assets.rbegin(); it != assets.rend(); ++it) {
        const QString id = trimmedId(it->id);
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        kept.push_back(*it);
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

namespace {
constexpr auto kBase64Options = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
}

QString cacheNameForId(const QString& id) {
    const QByteArray bytes = id.toUtf8();
    const QByteArray name = bytes.toBase64(kBase64Options);
    if (name.size() <= kMaxReversibleName)
        return QString::fromLatin1(name);
    return QStringLiteral("h.") +
           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace tarvik::store
