#include "CacheIds.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>

namespace tarvik::store {

namespace {

// Which cells stay, found from the end; the cells themselves are moved, not copied, and a list with
// nothing to drop (the usual case) is handed back as it came.
template <class Cell, class IdOf> std::vector<Cell> keepLastOfEachId(std::vector<Cell>&& cells, IdOf idOf) {
    std::vector<bool> keep(cells.size(), false);
    std::size_t kept = 0;
    QSet<QString> seen;
    seen.reserve(static_cast<qsizetype>(cells.size()));
    for (std::size_t i = cells.size(); i-- > 0;) {
        const QString id = trimmedId(idOf(cells[i]));
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        keep[i] = true;
        ++kept;
    }
    if (kept == cells.size())
        return std::move(cells);
    std::vector<Cell> out;
    out.reserve(kept);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (keep[i])
            out.push_back(std::move(cells[i]));
    }
    return out;
}

} // namespace

std::vector<model::Asset> uniqueAssets(std::vector<model::Asset>&& assets) {
    return keepLastOfEachId(std::move(assets),
                            [](const model::Asset& cell) -> const QString& { return cell.id; });
}

std::vector<SharedValue<model::Asset>> uniqueCells(std::vector<SharedValue<model::Asset>>&& cells) {
    return keepLastOfEachId(std::move(cells),
                            [](const SharedValue<model::Asset>& cell) -> const QString& { return cell->id; });
}

std::vector<model::Asset> uniqueAssets(const std::vector<model::Asset>& assets) {
    return uniqueAssets(std::vector<model::Asset>(assets));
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
