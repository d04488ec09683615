/*
 * Reads cells from the server, singly or as lists, and keeps a bad widget payload from costing the
 * whole cell. A field table drives the decode, and its last entry hands the payload to a reader
 * that fills three members, each with its own error handling. The list functions add a second
 * rule, passing a filter that drops a cell nested too deeply and lets other errors through.
 */
#include "ServerAsset.h"

#include "model/assets/WidgetData.h"

#include "model/core/Log.h"

namespace tarvik::api {

namespace {

// Names the cell by type and id, so both must be read before the payload is. A cell "a1" without a
// type is logged as "? a1".
void logRejectedPayload(const ServerAsset& asset, const model::DecodingError& error) {
    const QString text = QString::fromUtf8(error.what());
    model::log({model::LogLevel::error,
                QStringLiteral("[ServerAsset] widgetData decode failed for ") +
                    asset.type.value_or(QStringLiteral("?")) + u' ' + asset.id + QStringLiteral(": ") + text,
                QStringLiteral("APIService"),
                text,
                {}});
}

} // namespace

namespace {

// Reads the widget payload three ways: the toolbar actions, the self-titled flag and the payload.
void readPayload(const std::optional<model::ValueReader>& payload, ServerAsset& a) {
    // Absent and null count as no payload: the three members keep their defaults and nothing is
    // logged.
    if (!payload || payload->isNull())
        return;
    if (!payload->isObject()) {
        // Neither peek reads anything but an object; the payload's read fails and is logged.
        try {
            a.widgetData = payload->decode<model::WidgetData>();
        } catch (const model::DecodingError& error) {
            logRejectedPayload(a, error);
        }
        // Must return here, since the code below opens the payload as an object.
        return;
    }
    // The payload's object is looked over once for its three reads.
    const model::KeyedReader widgetData = payload->object();
    // Each read has its own try block, so a broken toolbar list costs neither the flag nor the
    // payload. The assignment runs after a successful decode, so on failure the list stays empty.
    try {
        a.toolbarActions = model::CellToolbarPeek::decode(widgetData).actions;
    } catch (const model::DecodingError&) {
    }
    try {
        a.selfTitled = ServerWidgetChromePeek::decode(widgetData).selfTitled;
    } catch (const model::DecodingError&) {
    }
    // The one read of the three whose failure is logged; the cell is still kept, with its payload
    // empty.
    try {
        a.widgetData = model::WidgetData::decode(widgetData);
    } catch (const model::DecodingError& error) {
        logRejectedPayload(a, error);
    }
}

// "widgetData", read after every other field of the cell.
struct WidgetDataField {
    static constexpr model::FieldDirection direction = model::FieldDirection::readOnly;
    std::string_view key = "widgetData";

    // Takes the raw value the field walk found for the key and turns it into an optional reader,
    // so a missing key reaches readPayload as an empty one. A DecodingError from the payload reads
    // is caught there and does not reach the cell's decode.
    void read(const model::KeyedReader& r, const void* v, ServerAsset& a) const {
        readPayload(r.found(v, key), a);
    }
};

constexpr auto cellFields() {
    using enum model::FieldPolicy;
    // Each row ties a member to its key and says whether it may be missing. Only id and name are
    // required. The payload entry has to stay last, because its log line uses the id and type
    // filled by the rows before it. A new member needs a row here, or it keeps its default.
    return std::make_tuple(model::recordField<required>(&ServerAsset::id, "id"),
                           model::recordField<required>(&ServerAsset::name, "name"),
                           model::recordField<optional>(&ServerAsset::type, "type"),
                           model::recordField<optional>(&ServerAsset::description, "description"),
                           model::recordField<optional>(&ServerAsset::externalId, "externalId"),
                           model::recordField<optional>(&ServerAsset::externalUrl, "externalUrl"),
                           model::recordField<optional>(&ServerAsset::accountId, "accountId"),
                           model::recordField<optional>(&ServerAsset::sceneOwnerId, "sceneOwnerId"),
                           model::recordField<optional>(&ServerAsset::createdAt, "createdAt"),
                           model::recordField<optional>(&ServerAsset::orgId, "orgId"),
                           model::recordField<optional>(&ServerAsset::userId, "userId"),
                           model::recordField<optional>(&ServerAsset::fields, "fields"),
                           model::recordField<optional>(&ServerAsset::updatedAt, "updatedAt"),
                           model::recordField<optional>(&ServerAsset::previewData, "previewData"),
                           model::recordField<optional>(&ServerAsset::refreshedAt, "refreshedAt"),
                           model::recordField<optional>(&ServerAsset::icon, "icon"),
                           model::recordField<optional>(&ServerAsset::color, "color"),
                           model::recordField<optional>(&ServerAsset::group, "group"),
                           model::recordField<optional>(&ServerAsset::viewConfig, "viewConfig"),
                           model::recordField<optional>(&ServerAsset::isManaged, "is_managed"),
                           model::recordField<optional>(&ServerAsset::layerId, "layerId"),
                           model::recordField<optional>(&ServerAsset::layerSlug, "layerSlug"),
                           model::recordField<optional>(&ServerAsset::layerValue, "layerValue"),
                           WidgetDataField{});
}

} // namespace

ServerAsset ServerAsset::decode(const model::KeyedReader& r) {
    ServerAsset a;
    model::decodeFields(r, a, cellFields());
    return a;
}

namespace {

// A cell nested past the readers' bound is left out alone, with one error line.
bool leavesOut(const model::DecodingError& error) {
    // False hands the error back as not handled, so a missing id, for example, is not excused by
    // this filter.
    if (!error.isNestedTooDeeply())
        return false;
    const QString text = QString::fromUtf8(error.what());
    model::log({model::LogLevel::error,
                QStringLiteral("[ServerAsset] cell left out: ") + text,
                QStringLiteral("APIService"),
                text,
                {}});
    // Logged first, then true tells the list reader to drop this one cell and go on.
    return true;
}

} // namespace

std::vector<ServerAsset> decodeCells(const model::ArrayReader& cells) {
    // The result can be shorter than the list sent: three cells with one nested too deeply give
    // two, so positions must not be matched against the source.
    return cells.decodeAllOnceDroppingInTwo<ServerAsset>(leavesOut);
}

void takeCells(const model::ArrayReader& cells, model::FunctionRef<void(ServerAsset&&)> take) {
    // Uses the same filter, so both list functions leave out the same cells. Each cell is moved
    // into the callback, which may keep it without a copy.
    cells.takeAllOnceDroppingInTwo<ServerAsset>(leavesOut,
                                                [&](ServerAsset&& cell) { take(std::move(cell)); });
}

ServerAsset::ServerAsset() noexcept = default;
ServerAsset::ServerAsset(const ServerAsset&) = default;
// The noexcept lets a growing vector of cells move its elements; without it the vector would copy
// them, since a cell is also copyable.
ServerAsset::ServerAsset(ServerAsset&&) noexcept = default;
ServerAsset& ServerAsset::operator=(const ServerAsset&) = default;
ServerAsset& ServerAsset::operator=(ServerAsset&&) noexcept = default;
ServerAsset::~ServerAsset() = default;

} // namespace tarvik::api
