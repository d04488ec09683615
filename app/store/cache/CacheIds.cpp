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

// The UTF-8 bytes of the id, with a surrogate that has no partner written in the three-byte form of
// its code unit (as UTF-8 would write any other unit of that size). No valid UTF-8 holds those
// bytes, so every distinct id keeps distinct bytes; UTF-8 itself has no form for such a unit and
// would replace it, making ids that differ only there one name.
QByteArray idBytes(const QString& id) {
    QByteArray bytes;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < id.size(); ++i) {
        const QChar c = id.at(i);
        if (c.isHighSurrogate() && i + 1 < id.size() && id.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (!c.isSurrogate())
            continue;
        bytes += QStringView(id).mid(runStart, i - runStart).toUtf8();
        const char16_t unit = c.unicode();
        bytes += char(0xe0 | (unit >> 12));
        bytes += char(0x80 | ((unit >> 6) & 0x3f));
        bytes += char(0x80 | (unit & 0x3f));
        runStart = i + 1;
    }
    if (runStart == 0)
        return id.toUtf8();
    bytes += QStringView(id).mid(runStart).toUtf8();
    return bytes;
}

QString cacheNameForId(const QString& id) {
    const QByteArray bytes = idBytes(id);
    const QByteArray name = bytes.toBase64(kBase64Options);
    if (name.size() <= kMaxReversibleName)
        return QString::fromLatin1(name);
    return QStringLiteral("h.") +
           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace tarvik::store
