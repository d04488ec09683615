/*
 * Turns each anchor into the icon, colour and label of a chip and serves them as a flat list
 * model. The free functions hold the lookup rules: a key is cut out of the anchor text, then
 * matched against the items of the anchor's asset. The model keeps one computed display per anchor
 * at the same index, so new anchors or new assets both lead to a full rebuild. A removal made
 * through the model is applied to its own list first and then announced to the host.
 */
#include "AnchorChips.h"

#include "model/assets/WidgetData.h"
#include "services/jobs/JobsService.h"

#include <QRegularExpression>

namespace tarvik::jobs::inputs {

using namespace Qt::Literals::StringLiterals;

namespace AnchorChips {

// For example, "row[a[1]]" gives "a[1]", while "item[]" gives nothing because the group needs a
// character.
std::optional<QString> itemKey(const std::optional<QString>& anchor) {
    if (!anchor)
        return std::nullopt;
    // "." matches no line break; the greedy group runs to the final "]".
    static const QRegularExpression pattern(u"^(?:item|row)\\[(.+)\\]$"_s);
    const auto match = pattern.match(*anchor);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

namespace {

// The result points into `asset`, so it is valid only as long as that asset is. Null means there
// is no item list to search, which differs from a list that is empty.
const std::vector<model::ListWidgetItem>* itemsOf(const model::Asset& asset) {
    if (!asset.widgetData)
        return nullptr;
    if (const auto* list = asset.widgetData->as<model::ListWidgetData>())
        return &list->items;
    if (const auto* web = asset.widgetData->as<model::WebWidgetData>())
        return web->items ? &*web->items : nullptr;
    return nullptr;
}

// A decimal whole number: an optional sign, then digits 0 to 9 only, within 64 bits.
std::optional<qint64> wholeNumber(const QString& text) {
    static const QRegularExpression digits(u"^[+-]?[0-9]+$"_s);
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    // The pattern sets no length limit, so a long run of digits gets this far; `ok` turns false
    // when the value does not fit in 64 bits.
    bool ok = false;
    const qint64 n = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

AnchorChipDisplay chipDisplay(const model::AnchorRef& anchor, const std::vector<model::Asset>& assets) {
    const auto found = std::find_if(assets.begin(), assets.end(),
                                    [&](const model::Asset& a) { return a.id == anchor.assetId; });
    if (found == assets.end())
        return {QString::fromLatin1(unknownIcon), QString::fromLatin1(unknownColor), u"Unknown"_s};
    const model::Asset& asset = *found;
    const QString cellIcon = asset.icon.value_or(QString::fromLatin1(unknownIcon));
    const QString cellColor = asset.color.value_or(QString::fromLatin1(unknownColor));
    const auto key = itemKey(anchor.anchor);
    if (!key)
        return {cellIcon, cellColor, asset.name};
    if (const auto* items = itemsOf(asset)) {
        const model::ListWidgetItem* item = nullptr;
        // External ids are tried before positions, so with key "2" an item whose external id is
        // "2" wins over the third item.
        for (const auto& candidate : *items)
            if (candidate.externalId() && *candidate.externalId() == *key) {
                item = &candidate;
                break;
            }
        // Positions count from zero: in a list of three, "2" picks the last item, while "3" and
        // "-1" pick none and the key itself becomes the label.
        if (!item)
            if (const auto n = wholeNumber(*key); n && *n >= 0 && *n < qint64(items->size()))
                item = &(*items)[std::size_t(*n)];
        if (item) {
            std::optional<QString> badgeColor;
            if (item->badge)
                badgeColor = item->badge->color;
            // Icon and colour fall back to the cell's separately, so an item may show its own icon
            // in the cell's colour.
            return {item->icon().value_or(cellIcon), badgeColor.value_or(cellColor), item->title()};
        }
    }
    return {cellIcon, cellColor, *key};
}

QString badgeLetter(const model::AnchorRef& anchor, qsizetype position) {
    // A name that is present is used as it stands, even if empty; only an absent one gives way to
    // the letter.
    if (anchor.name)
        return *anchor.name;
    return services::letterLabel(position);
}

std::vector<model::AnchorRef> removing(std::vector<model::AnchorRef> anchors,
                                       const model::AnchorRef& anchor) {
    std::erase(anchors, anchor);
    return anchors;
}

} // namespace AnchorChips

AnchorChipRowModel::AnchorChipRowModel(QObject* parent)
    : QAbstractListModel(parent) {}

int AnchorChipRowModel::rowCount(const QModelIndex& parent) const {
    // A flat list: rows have no children, so a valid parent has none.
    return parent.isValid() ? 0 : count();
}

QVariant AnchorChipRowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const std::size_t row = std::size_t(index.row());
    switch (role) {
    case BadgeRole:
        return AnchorChips::badgeLetter(m_anchors[row], index.row());
    case IconRole:
        return m_displays[row].icon;
    case ColorRole:
        return m_displays[row].color;
    case LabelRole:
        return m_displays[row].label;
    default:
        return {};
    }
}

QHash<int, QByteArray> AnchorChipRowModel::roleNames() const {
    return {{BadgeRole, "badge"}, {IconRole, "icon"}, {ColorRole, "chipColor"}, {LabelRole, "label"}};
}

void AnchorChipRowModel::rebuild() {
    // Chips are identified by position: a change re-letters those after it, so the list is redrawn.
    beginResetModel();
    // `data` indexes `m_displays` with a row checked only against the anchors, so both vectors
    // must end up the same length and order.
    m_displays.clear();
    for (const auto& anchor : m_anchors)
        m_displays.push_back(AnchorChips::chipDisplay(anchor, *m_assets));
    endResetModel();
    Q_EMIT countChanged();
}

// Does not emit `anchorsEdited`, so a host can push its list in without getting it back as an
// edit.
void AnchorChipRowModel::setAnchors(std::vector<model::AnchorRef> anchors) {
    m_anchors = std::move(anchors);
    rebuild();
}

void AnchorChipRowModel::setAssets(store::SharedValue<std::vector<model::Asset>> assets) {
    m_assets = std::move(assets);
    rebuild();
}

void AnchorChipRowModel::remove(int row) {
    if (row < 0 || row >= count())
        return;
    const model::AnchorRef anchor = m_anchors[std::size_t(row)];
    // Equal anchors go together: removing row 0 of X, Y, X leaves only Y. The model is already
    // rebuilt when the signal goes out.
    setAnchors(AnchorChips::removing(m_anchors, anchor));
    Q_EMIT anchorsEdited(m_anchors);
}

} // namespace tarvik::jobs::inputs
