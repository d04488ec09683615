#include "WidgetData.h"

namespace tarvik::model {

namespace {

// The web payload of a page that projects a web view; none when the object is no such page.
// Throws when the page is malformed, which the caller drops.
std::optional<WebWidgetData> projectedPage(const KeyedReader& r) {
    const QString type = r.decode<QString>("type");
    if (type == QLatin1String("web"))
        return std::nullopt; // a web widget reads by the normal path
    if (type == QLatin1String("document") && r.contains("sourceUrl"))
        return std::nullopt;
    if (!r.contains("view"))
        return std::nullopt;
    const KeyedReader view = r.nested("view");
    if (view.decode<QString>("type") != QLatin1String("web"))
        return std::nullopt;
    WebWidgetData web = WebWidgetData::decode(view);
    if (!web.items) {
        try {
            web.items = r.optional<std::vector<ListWidgetItem>>("items");
        } catch (const DecodingError&) {
            // the outer items are a bonus; a bad list leaves the page without them
        }
    }
    return web;
}

template <class T> WidgetData decodeKind(const KeyedReader& r) {
    return WidgetData(T::decode(r));
}

WidgetData decodeKnown(WidgetData::TypeKey key, const KeyedReader& r) {
    using K = WidgetData::TypeKey;
    switch (key) {
    case K::table:
        return decodeKind<TableWidgetData>(r);
    case K::list:
        return decodeKind<ListWidgetData>(r);
    case K::key_value:
        return decodeKind<KeyValueWidgetData>(r);
    case K::status:
        return decodeKind<StatusWidgetData>(r);
    case K::document:
        return decodeKind<DocumentWidgetData>(r);
    case K::web:
        return decodeKind<WebWidgetData>(r);
    case K::console:
        return decodeKind<ConsoleWidgetData>(r);
    case K::chart:
        return decodeKind<ChartWidgetData>(r);
    case K::metric:
        return decodeKind<MetricWidgetData>(r);
    case K::calendar:
        return decodeKind<CalendarWidgetData>(r);
    case K::map:
        return decodeKind<MapWidgetData>(r);
    case K::image:
        return decodeKind<ImageWidgetData>(r);
    case K::video:
        return decodeKind<VideoWidgetData>(r);
    case K::plan:
        return decodeKind<PlanWidgetData>(r);
    case K::gallery:
        return decodeKind<GalleryWidgetData>(r);
    case K::jobs:
        return decodeKind<JobsWidgetData>(r);
    case K::scene_3d:
        return decodeKind<Scene3DWidgetData>(r);
    case K::record:
        return decodeKind<RecordWidgetData>(r);
    case K::kanban:
        return decodeKind<KanbanWidgetData>(r);
    }
    return WidgetData::unknown({});
}

template <class T> constexpr std::string_view kindText() {
    using K = WidgetData::TypeKey;
    if constexpr (std::is_same_v<T, TableWidgetData>)
        return enumText(K::table);
    else if constexpr (std::is_same_v<T, ListWidgetData>)
        return enumText(K::list);
    else if constexpr (std::is_same_v<T, KeyValueWidgetData>)
        return enumText(K::key_value);
    else if constexpr (std::is_same_v<T, StatusWidgetData>)
        return enumText(K::status);
    else if constexpr (std::is_same_v<T, DocumentWidgetData>)
        return enumText(K::document);
    else if constexpr (std::is_same_v<T, WebWidgetData>)
        return enumText(K::web);
    else if constexpr (std::is_same_v<T, ConsoleWidgetData>)
        return enumText(K::console);
    else if constexpr (std::is_same_v<T, ChartWidgetData>)
        return enumText(K::chart);
    else if constexpr (std::is_same_v<T, MetricWidgetData>)
        return enumText(K::metric);
    else if constexpr (std::is_same_v<T, CalendarWidgetData>)
        return enumText(K::calendar);
    else if constexpr (std::is_same_v<T, MapWidgetData>)
        return enumText(K::map);
    else if constexpr (std::is_same_v<T, ImageWidgetData>)
        return enumText(K::image);
    else if constexpr (std::is_same_v<T, VideoWidgetData>)
        return enumText(K::video);
    else if constexpr (std::is_same_v<T, PlanWidgetData>)
        return enumText(K::plan);
    else if constexpr (std::is_same_v<T, GalleryWidgetData>)
        return enumText(K::gallery);
    else if constexpr (std::is_same_v<T, JobsWidgetData>)
        return enumText(K::jobs);
    else if constexpr (std::is_same_v<T, Scene3DWidgetData>)
        return enumText(K::scene_3d);
    else if constexpr (std::is_same_v<T, RecordWidgetData>)
        return enumText(K::record);
    else
        return enumText(K::kanban);
}

} // namespace

bool operator==(const WidgetDataFallback& a, const WidgetDataFallback& b) {
    return textEquals(a.originalType, b.originalType) && *a.wrapped == *b.wrapped;
}

void WidgetDataFallback::hash(Hasher& h) const {
    hashValue(h, originalType);
    wrapped->hash(h);
}

WidgetData WidgetData::fallback(QString originalType, WidgetData wrapped) {
    return WidgetData(
        WidgetDataFallback{std::move(originalType), std::make_shared<const WidgetData>(std::move(wrapped))});
}

WidgetData WidgetData::decode(const ValueReader& v) {
    if (v.isObject()) {
        try {
            if (auto web = projectedPage(v.object()))
                return WidgetData(std::move(*web));
        } catch (const DecodingError&) {
            // not a well-formed projected page: read the payload by its own kind
        }
    }

    const KeyedReader r = v.object();
    const QString type = r.decode<QString>("type");
    if (const auto key = enumFromText<TypeKey>(type))
        return decodeKnown(*key, r);

    // An unknown kind: look at the shape, never at the values, to choose a rescue.
    const bool hasItems = r.contains("items");
    const bool hasPairs = r.contains("pairs");
    if (hasItems) {
        try {
            auto list = ListWidgetData::decode(r);
            if (!list.items.empty())
                return fallback(type, WidgetData(std::move(list)));
        } catch (const DecodingError&) {
        }
    }
    if (hasPairs) {
        try {
            auto pairs = KeyValueWidgetData::decode(r);
            if (!pairs.pairs.empty())
                return fallback(type, WidgetData(std::move(pairs)));
        } catch (const DecodingError&) {
        }
    }
    return unknown(type);
}

void WidgetData::encode(KeyedWriter& w) const {
    std::visit(
        [&](const auto& payload) {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, WidgetDataFallback>) {
                payload.wrapped->encode(w); // written as the wrapped kind; the original type is not kept
            } else if constexpr (std::is_same_v<T, WidgetDataUnknown>) {
                w.encode("type", payload.type);
            } else {
                w.encodeJSON("type", boost::json::string(kindText<T>()));
                payload.encode(w);
            }
        },
        m_payload);
}

void WidgetData::hash(Hasher& h) const {
    h.combine(m_payload.index());
    std::visit([&](const auto& payload) { payload.hash(h); }, m_payload);
}

std::optional<QString> WidgetData::linkURL() const {
    return std::visit(
        [](const auto& payload) -> std::optional<QString> {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, WidgetDataFallback>)
                return payload.wrapped->linkURL();
            else if constexpr (std::is_same_v<T, DocumentWidgetData>)
                return payload.sourceUrl;
            else if constexpr (std::is_same_v<T, ImageWidgetData> || std::is_same_v<T, Scene3DWidgetData> ||
                               std::is_same_v<T, WebWidgetData>)
                return payload.url;
            else if constexpr (std::is_same_v<T, TableWidgetData> || std::is_same_v<T, ListWidgetData> ||
                               std::is_same_v<T, KeyValueWidgetData> || std::is_same_v<T, StatusWidgetData> ||
                               std::is_same_v<T, ChartWidgetData> || std::is_same_v<T, MetricWidgetData> ||
                               std::is_same_v<T, CalendarWidgetData> || std::is_same_v<T, MapWidgetData> ||
                               std::is_same_v<T, RecordWidgetData> || std::is_same_v<T, KanbanWidgetData>)
                return payload.url;
            else
                return std::nullopt; // console, video, plan, gallery, jobs, unknown
        },
        m_payload);
}

} // namespace tarvik::model
