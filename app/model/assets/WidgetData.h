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
#include <tuple>
#include <type_traits>
#include <utility>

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

    // The payload kinds, in the order of Kind.
    using Kinds =
        std::tuple<TableWidgetData, ListWidgetData, KeyValueWidgetData, StatusWidgetData, DocumentWidgetData,
                   WebWidgetData, ConsoleWidgetData, ChartWidgetData, MetricWidgetData, CalendarWidgetData,
                   MapWidgetData, ImageWidgetData, VideoWidgetData, PlanWidgetData, GalleryWidgetData,
                   JobsWidgetData, Scene3DWidgetData, RecordWidgetData, KanbanWidgetData, WidgetDataFallback,
                   WidgetDataUnknown>;
    static constexpr std::size_t kKindCount = std::tuple_size_v<Kinds>;

  private:
    template <class T, std::size_t I = 0> static constexpr std::size_t indexOf() {
        if constexpr (I == kKindCount)
            return I;
        else if constexpr (std::is_same_v<T, std::tuple_element_t<I, Kinds>>)
            return I;
        else
            return indexOf<T, I + 1>();
    }

  public:
    template <class T> static constexpr bool isKind = indexOf<T>() < kKindCount;
    template <class T> static constexpr Kind kindOf = static_cast<Kind>(indexOf<T>());

    template <class T, class = std::enable_if_t<isKind<std::decay_t<T>>>>
    WidgetData(T&& payload) // NOLINT: a payload converts to its widget data
        : m_box(std::make_shared<const Held<std::decay_t<T>>>(std::forward<T>(payload))) {}

    // A copy shares the payload, which no one changes; a move is a copy, so that no widget data is
    // ever left without one.
    WidgetData(const WidgetData&) = default;
    WidgetData& operator=(const WidgetData&) = default;

    static WidgetData fallback(QString originalType, WidgetData wrapped);
    static WidgetData unknown(QString type) { return WidgetData(WidgetDataUnknown{std::move(type)}); }

    Kind kind() const { return m_box->kind; }
    template <class T> const T* as() const {
        return m_box->kind == kindOf<T> ? &static_cast<const Held<T>&>(*m_box).value : nullptr;
    }
    template <class T> bool is() const { return m_box->kind == kindOf<T>; }

    // Calls `f` with the payload as its own kind and gives what it gives.
    template <class F> decltype(auto) visit(F&& f) const {
        return visitKinds(f, std::make_index_sequence<kKindCount>{});
    }

    // The payload's own link: `url` of most kinds, `sourceUrl` of a document, none for console,
    // video, plan, gallery, jobs and unknown; a fallback gives its wrapped payload's link.
    std::optional<QString> linkURL() const;

    static WidgetData decode(const ValueReader& v);
    // The same for an object already being read (a payload whose other members are read too).
    static WidgetData decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;

    friend bool operator==(const WidgetData& a, const WidgetData& b);
    void hash(Hasher& h) const;

  private:
    friend class CellPayload;

    // Each payload lies in a block of its own kind's size, behind its kind: a cell of a small kind
    // does not pay for the largest.
    struct Box {
        Kind kind;
    };
    template <class T> struct Held final : Box {
        template <class U>
        explicit Held(U&& payload)
            : Box{kindOf<T>}
            , value(std::forward<U>(payload)) {}
        T value;
    };

    // Only a cell's payload holds none (see CellPayload).
    WidgetData() = default;

    template <class F, std::size_t... I> decltype(auto) visitKinds(F& f, std::index_sequence<I...>) const {
        using Result = std::invoke_result_t<F&, const std::tuple_element_t<0, Kinds>&>;
        using Call = Result (*)(F&, const Box&);
        static constexpr Call calls[] = {[](F& call, const Box& box) -> Result {
            return call(static_cast<const Held<std::tuple_element_t<I, Kinds>>&>(box).value);
        }...};
        return calls[static_cast<std::size_t>(m_box->kind)](f, *m_box);
    }

    std::shared_ptr<const Box> m_box;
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
