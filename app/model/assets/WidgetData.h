#pragma once

#include "model/widgets/CalendarWidgetData.h"
#include "model/widgets/ChartWidgetData.h"
#include "model/widgets/ConsoleWidgetData.h"
#include "model/widgets/DocumentWidgetData.h"
#include "model/widgets/GalleryWidgetData.h"
#include "model/widgets/ImageWidgetData.h"
#include "model/widgets/JobsWidgetData.h"
#include "model/widgets/KanbanWidgetData.h"
#include "model/widgets/KeyValueWidgetData.h"
#include "model/widgets/ListWidgetData.h"
#include "model/widgets/MapWidgetData.h"
#include "model/widgets/MetricWidgetData.h"
#include "model/widgets/PlanWidgetData.h"
#include "model/widgets/RecordWidgetData.h"
#include "model/widgets/Scene3DWidgetData.h"
#include "model/widgets/StatusWidgetData.h"
#include "model/widgets/TableWidgetData.h"
#include "model/widgets/VideoWidgetData.h"
#include "model/widgets/WebWidgetData.h"

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

#include <memory>
#include <optional>
#include <variant>

namespace tarvik::model {

class WidgetData;

// An unknown kind rescued by a list or key-value payload found beside its "type".
struct WidgetDataFallback {
    QString originalType;
    std::shared_ptr<const WidgetData> wrapped; // never null

    friend bool operator==(const WidgetDataFallback& a, const WidgetDataFallback& b);
    void hash(Hasher& h) const;
};

// A kind this build does not know, with nothing to rescue it: only its "type" text is kept.
struct WidgetDataUnknown {
    QString type;

    friend bool operator==(const WidgetDataUnknown& a, const WidgetDataUnknown& b) {
        return textEquals(a.type, b.type);
    }
    void hash(Hasher& h) const { hashValue(h, type); }
};

// The typed payload of a widget cell: one JSON object whose "type" names the kind and whose other
// members are that kind's payload, side by side with "type".
//
// Decoding order: a page that projects a web view (a "view" object of type "web") wins whatever the
// outer kind; then a known kind reads its payload and fails with it (no fallback); an unknown kind is
// rescued by a non-empty "items" list, else a non-empty "pairs" list, else kept as `unknown`.
class WidgetData {
  public:
    // Case order matters: hashing feeds the index.
    enum class Kind {
        table,
        list,
        keyValue,
        status,
        document,
        web,
        console,
        chart,
        metric,
        calendar,
        map,
        image,
        video,
        plan,
        gallery,
        jobs,
        scene3d,
        record,
        kanban,
        fallback,
        unknown,
    };

    // The 19 kind texts under "type", in the order of Kind and of Payload (checked where decoded).
    enum class TypeKey {
        table,
        list,
        key_value,
        status,
        document,
        web,
        console,
        chart,
        metric,
        calendar,
        map,
        image,
        video,
        plan,
        gallery,
        jobs,
        scene_3d,
        record,
        kanban,
    };

    using Payload =
        std::variant<TableWidgetData, ListWidgetData, KeyValueWidgetData, StatusWidgetData,
                     DocumentWidgetData, WebWidgetData, ConsoleWidgetData, ChartWidgetData, MetricWidgetData,
                     CalendarWidgetData, MapWidgetData, ImageWidgetData, VideoWidgetData, PlanWidgetData,
                     GalleryWidgetData, JobsWidgetData, Scene3DWidgetData, RecordWidgetData, KanbanWidgetData,
                     WidgetDataFallback, WidgetDataUnknown>;

    template <class T, class = std::enable_if_t<std::is_constructible_v<Payload, T&&>>>
    WidgetData(T&& payload)
        : m_payload(std::forward<T>(payload)) {}

    static WidgetData fallback(QString originalType, WidgetData wrapped);
    static WidgetData unknown(QString type) { return WidgetData(WidgetDataUnknown{std::move(type)}); }

    Kind kind() const { return static_cast<Kind>(m_payload.index()); }
    const Payload& payload() const { return m_payload; }
    template <class T> const T* as() const { return std::get_if<T>(&m_payload); }
    template <class T> bool is() const { return std::holds_alternative<T>(m_payload); }

    // The payload's own link: `url` of most kinds, `sourceUrl` of a document, none for console,
    // video, plan, gallery, jobs and unknown; a fallback gives its wrapped payload's link.
    std::optional<QString> linkURL() const;

    static WidgetData decode(const ValueReader& v);
    // The same for an object already being read (a payload whose other members are read too).
    static WidgetData decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;

    friend bool operator==(const WidgetData& a, const WidgetData& b) { return a.m_payload == b.m_payload; }
    void hash(Hasher& h) const;

  private:
    Payload m_payload;
};

template <> struct EnumTraits<WidgetData::TypeKey> {
    using K = WidgetData::TypeKey;
    static constexpr std::array<EnumText<K>, 19> table{{
        {K::table, "table"},       {K::list, "list"},         {K::key_value, "key_value"},
        {K::status, "status"},     {K::document, "document"}, {K::web, "web"},
        {K::console, "console"},   {K::chart, "chart"},       {K::metric, "metric"},
        {K::calendar, "calendar"}, {K::map, "map"},           {K::image, "image"},
        {K::video, "video"},       {K::plan, "plan"},         {K::gallery, "gallery"},
        {K::jobs, "jobs"},         {K::scene_3d, "scene_3d"}, {K::record, "record"},
        {K::kanban, "kanban"},
    }};
    static constexpr std::optional<K> fallback = std::nullopt;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::WidgetData)
