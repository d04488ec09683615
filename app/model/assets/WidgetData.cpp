#include "WidgetData.h"

#include "model/coding/CodingJSON.h"

#include <utility>

namespace tarvik::model {

namespace {

// The web payload of a page that projects a web view; none when the object is no such page.
// Throws when the page is malformed, which the caller drops.
std::optional<WebWidgetData> projectedPage(const KeyedReader& r) {
    const std::string_view type = r.at("type").utf8();
    if (type == "web")
        return std::nullopt; // a web widget reads by the normal path
    if (type == "document" && r.contains("sourceUrl"))
        return std::nullopt;
    if (!r.contains("view"))
        return std::nullopt;
    const KeyedReader view = r.nested("view");
    if (view.at("type").utf8() != "web")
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

// The known kinds are the first alternatives of the payload, in the order of TypeKey and of Kind:
// that one order maps a type text to its payload and back.
constexpr std::size_t kKnownKinds = EnumTraits<WidgetData::TypeKey>::table.size();

constexpr bool textsInKindOrder() {
    const auto& table = EnumTraits<WidgetData::TypeKey>::table;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (static_cast<std::size_t>(table[i].value) != i)
            return false;
    return true;
}
static_assert(textsInKindOrder());
static_assert(static_cast<std::size_t>(WidgetData::Kind::fallback) == kKnownKinds);
static_assert(std::is_same_v<std::tuple_element_t<kKnownKinds, WidgetData::Kinds>, WidgetDataFallback>);
static_assert(WidgetData::kKindCount == static_cast<std::size_t>(WidgetData::Kind::unknown) + 1);

template <class T> WidgetData decodeKind(const KeyedReader& r) {
    return WidgetData(T::decode(r));
}

template <std::size_t... I>
WidgetData decodeKnown(WidgetData::TypeKey key, const KeyedReader& r, std::index_sequence<I...>) {
    using Decode = WidgetData (*)(const KeyedReader&);
    static constexpr Decode decoders[] = {&decodeKind<std::tuple_element_t<I, WidgetData::Kinds>>...};
    return decoders[static_cast<std::size_t>(key)](r);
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
    return decode(v.object());
}

WidgetData WidgetData::decode(const KeyedReader& r) {
    try {
        if (auto web = projectedPage(r))
            return WidgetData(std::move(*web));
    } catch (const DecodingError&) {
        // not a well-formed projected page: read the payload by its own kind
    }

    const std::string_view typeText = r.at("type").utf8();
    if (const auto key = enumFromText<TypeKey>(typeText))
        return decodeKnown(*key, r, std::make_index_sequence<kKnownKinds>{});

    const QString type = QString::fromUtf8(typeText.data(), static_cast<qsizetype>(typeText.size()));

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
    visit([&](const auto& payload) {
        using T = std::decay_t<decltype(payload)>;
        if constexpr (std::is_same_v<T, WidgetDataFallback>) {
            payload.wrapped->encode(w); // written as the wrapped kind; the original type is not kept
        } else if constexpr (std::is_same_v<T, WidgetDataUnknown>) {
            w.encode("type", payload.type);
        } else {
            w.encodeJSON("type", boost::json::string(enumText(static_cast<TypeKey>(kind()))));
            payload.encode(w);
        }
    });
}

bool operator==(const WidgetData& a, const WidgetData& b) {
    if (a.m_box == b.m_box)
        return true;
    if (a.kind() != b.kind())
        return false;
    return a.visit([&](const auto& payload) { return payload == *b.as<std::decay_t<decltype(payload)>>(); });
}

void WidgetData::hash(Hasher& h) const {
    h.combine(static_cast<std::size_t>(kind()));
    visit([&](const auto& payload) { payload.hash(h); });
}

std::optional<QString> WidgetData::linkURL() const {
    return visit([](const auto& payload) -> std::optional<QString> {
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
    });
}

} // namespace tarvik::model
