/*
 * Derives from a cell's record the texts, badges, sizes and limits its grid tile shows. The
 * functions keep no state and read only their arguments. The payload's kind picks the branch for
 * subtitles, count summaries and badges, while titles and colours fall back to the cell's own
 * fields or a default. contentTileLook works in steps, its later values computed from flags and
 * heights set earlier, so the order of its assignments matters.
 */
#include "TileFacts.h"

#include "model/assets/WidgetData.h"

#include "GridGeometry.h"
#include "GridMembership.h"
#include "widgets/renderer/RendererCards.h"

#include <algorithm>
#include <cmath>

namespace tarvik::scene::grid {

using model::Asset;
using model::WidgetData;
using model::WidgetSize;

namespace {

// Present, not empty and not the cell's name.
std::optional<QString> distinct(const std::optional<QString>& text, const QString& name) {
    if (text && !text->isEmpty() && *text != name)
        return text;
    return std::nullopt;
}

// Present and not the cell's name (an empty text counts).
std::optional<QString> notName(const std::optional<QString>& text, const QString& name) {
    if (text && *text != name)
        return text;
    return std::nullopt;
}

QString number(qint64 n) {
    return QString::number(n);
}

// The pointer leads into the asset itself, so it must not outlive the asset or a change of its
// config.
const model::AssetViewConfig* viewConfig(const Asset& a) {
    return a.viewConfig ? &*a.viewConfig : nullptr;
}

// A cell without a type matches nothing.
bool typeIs(const Asset& a, const char16_t* type) {
    return a.type && *a.type == QStringView(type);
}

} // namespace

std::optional<QString> tileSubtitle(const Asset& asset) {
    if (!asset.widgetData)
        return std::nullopt;
    const QString& name = asset.name;
    const WidgetData& d = *asset.widgetData;
    using K = WidgetData::Kind;
    switch (d.kind()) {
    case K::table: {
        const auto& sheets = d.as<model::TableWidgetData>()->sheetNames;
        // A single sheet gives no subtitle; two give "2 sheets".
        if (sheets && sheets->size() >= 2)
            return number(qint64(sheets->size())) + u" sheets";
        return std::nullopt;
    }
    case K::list:
        return distinct(d.as<model::ListWidgetData>()->title, name);
    // From here to the image case the title is passed on as it stands, so an empty one, or one
    // equal to the name, still comes back as present.
    case K::keyValue:
        return d.as<model::KeyValueWidgetData>()->title;
    case K::gallery:
        return d.as<model::GalleryWidgetData>()->title;
    case K::jobs:
        return d.as<model::JobsWidgetData>()->title;
    case K::chart:
        return d.as<model::ChartWidgetData>()->title;
    case K::calendar:
        return d.as<model::CalendarWidgetData>()->title;
    case K::image:
        return d.as<model::ImageWidgetData>()->title;
    case K::document:
        return notName(d.as<model::DocumentWidgetData>()->subtitle, name);
    case K::web:
        return notName(d.as<model::WebWidgetData>()->subtitle, name);
    case K::video: {
        const auto* v = d.as<model::VideoWidgetData>();
        // A non-empty author wins even when it equals the name; only the title is compared with
        // it.
        if (v->author && !v->author->isEmpty())
            return v->author;
        return distinct(v->title, name);
    }
    case K::plan:
        return distinct(d.as<model::PlanWidgetData>()->title, name);
    case K::scene3d:
        return distinct(d.as<model::Scene3DWidgetData>()->title, name);
    case K::record:
        return distinct(d.as<model::RecordWidgetData>()->subtitle, name);
    case K::kanban: {
        const auto* k = d.as<model::KanbanWidgetData>();
        if (auto title = distinct(k->title, name))
            return title;
        // Counts of 3, 0 and 4 give "7 across 3 columns": an empty column adds nothing to the
        // total but is still counted as a column. A total of zero gives no subtitle.
        qint64 total = 0;
        for (const auto& column : k->columns)
            total += column.count;
        if (total >= 1)
            return number(total) + u" across " + number(qint64(k->columns.size())) + u" columns";
        return std::nullopt;
    }
    // Named one by one instead of under a default label, so a compiler that checks enum switches
    // can point out a kind added later.
    case K::status:
    case K::console:
    case K::metric:
    case K::map:
    case K::fallback:
    case K::unknown:
        break;
    }
    return std::nullopt;
}

std::optional<QString> tileCountSummary(const Asset& asset) {
    if (!asset.widgetData)
        return std::nullopt;
    const WidgetData& d = *asset.widgetData;
    if (const auto* map = d.as<model::MapWidgetData>())
        return number(qint64(map->pins.size())) + u" places";
    if (const auto* calendar = d.as<model::CalendarWidgetData>())
        return number(qint64(calendar->events.size())) + u" events";
    if (const auto* chart = d.as<model::ChartWidgetData>()) {
        // Summed over the series: two with 12 and 5 points give "17 points".
        qint64 points = 0;
        for (const auto& series : chart->series)
            points += qint64(series.dataPoints.size());
        return number(points) + u" points";
    }
    return std::nullopt;
}

std::vector<model::ListWidgetBadge> tileBadges(const Asset& asset) {
    if (!asset.widgetData)
        return {};
    const WidgetData& d = *asset.widgetData;
    if (const auto* list = d.as<model::ListWidgetData>()) {
        // A non-empty list of badges replaces the single badge; an empty list counts as absent and
        // lets the single one through.
        if (list->badges && !list->badges->empty())
            return *list->badges;
        if (list->badge)
            return {*list->badge};
        return {};
    }
    if (const auto* status = d.as<model::StatusWidgetData>()) {
        model::ListWidgetBadge b;
        b.text = status->state.toLower();
        // The colour is looked up from the state as given; only the shown text is lowercased.
        b.color = widgets::statusWordColorHex(status->state);
        return {b};
    }
    if (const auto* metric = d.as<model::MetricWidgetData>()) {
        // A trend without its value, or a value without its trend, gives no badge.
        if (!metric->trend || !metric->trendValue)
            return {};
        model::ListWidgetBadge b;
        b.text = *metric->trendValue;
        if (*metric->trend == u"up") {
            b.color = QStringLiteral("3FB950");
            b.icon = QStringLiteral("arrow.up.right");
        } else if (*metric->trend == u"down") {
            b.color = QStringLiteral("F85149");
            b.icon = QStringLiteral("arrow.down.right");
        } else {
            // Any other trend word keeps its value but gets grey and no arrow.
            b.color = QStringLiteral("8B949E");
        }
        return {b};
    }
    if (const auto* plan = d.as<model::PlanWidgetData>()) {
        model::ListWidgetBadge b;
        // Two steps done of five read "2/5".
        b.text = number(plan->completedCount()) + u'/' + number(qint64(plan->steps.size()));
        b.color = QStringLiteral("8B949E");
        return {b};
    }
    return {};
}

QString tileTitleText(const Asset& asset) {
    if (asset.widgetData)
        if (const auto* doc = asset.widgetData->as<model::DocumentWidgetData>())
            if (doc->title && !doc->title->isEmpty())
                return *doc->title;
    return asset.name;
}

TileTitle tileTitle(const Asset& asset) {
    TileTitle t;
    t.title = tileTitleText(asset);
    t.tintHex = asset.color.value_or(QStringLiteral("8B949E"));
    t.showsIcon = !typeIs(asset, u"tarvik/widget");
    if (asset.type)
        t.personLike = asset.type->endsWith(u"/employee") || asset.type->endsWith(u"/user") ||
                       asset.type->endsWith(u"/member");
    // The icon is asked only when the type did not settle it, and by prefix, so "person.2" counts
    // as well.
    if (!t.personLike && asset.icon)
        t.personLike = asset.icon->startsWith(u"person");
    if (t.personLike && asset.fields && !asset.fields->empty()) {
        if (const model::AnyCodable* value = asset.fields->find(QStringLiteral("image_url")))
            if (const auto text = value->textValue()) {
                // Strict parsing turns malformed text into an invalid URL instead of correcting
                // it; the avatar then stays unset.
                const QUrl url(*text, QUrl::StrictMode);
                if (url.isValid() && !url.isEmpty())
                    t.avatarURL = url;
            }
    }
    // Runs after the avatar is settled, because the default symbol depends on it. The cell's own
    // icon wins even when there is an avatar.
    if (asset.icon)
        t.symbol = *asset.icon;
    else
        t.symbol = t.avatarURL ? QStringLiteral("person.crop.circle") : QStringLiteral("doc");
    return t;
}

LinkedSceneLook linkedSceneLook(const Asset& asset) {
    LinkedSceneLook l;
    l.symbol = asset.icon.value_or(QStringLiteral("cube"));
    l.tintHex = asset.color.value_or(QStringLiteral("8B949E"));
    // Only the comparison is trimmed and lowercased: " Sales " under the name "sales" is dropped,
    // while a description that differs is kept exactly as written.
    if (!asset.description.isEmpty() &&
        asset.description.trimmed().toLower() != asset.name.trimmed().toLower())
        l.description = asset.description;
    if (asset.widgetData)
        if (const auto* kv = asset.widgetData->as<model::KeyValueWidgetData>())
            for (const model::KeyValuePair& pair : kv->pairs)
                l.metrics.push_back({pair.id(), pair.displayValue(), pair.key()});
    return l;
}

ContentTileLook contentTileLook(const Asset& asset, WidgetSize size, double rowUnitHeight, double spacing) {
    ContentTileLook l;
    const model::AssetViewConfig* config = viewConfig(asset);
    // Bounded as the grid's geometry bounds them: a server's 2^31 rows must not wrap to negative.
    l.cols = config ? int(std::clamp<qint64>(config->widgetSize, 1, 1 << 20)) : 1;
    l.rows = config ? int(std::clamp<qint64>(config->widgetRows, 1, 1 << 20)) : 1;
    // Gaps lie only between rows: 2 rows of 100 with a spacing of 10 make 210.
    l.tileHeight = l.rows * rowUnitHeight + std::max(l.rows - 1, 0) * spacing;
    // Goes negative for a short tile (a height of 40 gives -12.5), which is why the limits below
    // test their room before dividing.
    l.contentHeight = l.tileHeight - 52.5;
    l.noteOrTodo = typeIs(asset, u"tarvik/note") || typeIs(asset, u"tarvik/todolist");
    l.compact = size == WidgetSize::row || size == WidgetSize::small;
    // An explicit setting wins, even when it is false; the cell's own nature decides only when
    // there is none.
    if (config && config->hideTitle)
        l.hideTitle = *config->hideTitle;
    else
        l.hideTitle = asset.selfTitled || asset.isWebView();
    l.experience = typeIs(asset, u"tarvik/todolist");
    l.headerHidden = asset.isNote() || l.hideTitle || l.experience;
    l.floatingMenu = l.headerHidden || size == WidgetSize::small;
    const bool interactive = config && config->interactive.value_or(false);
    const model::WebWidgetData* web =
        asset.widgetData ? asset.widgetData->as<model::WebWidgetData>() : nullptr;
    // Either is enough: an interactive web view, or a web payload marked as a browser, whatever
    // the config says.
    l.tapPassThrough = (asset.isWebView() && interactive) || (web && web->browser.value_or(false));
    l.webviewInteractive = interactive;
    const bool table = asset.widgetData && asset.widgetData->is<model::TableWidgetData>();
    l.headerDivider = !table;
    l.rendererInset = table || asset.isWebView() ? 0 : 4;
    l.rendererTrailing = l.floatingMenu && typeIs(asset, u"tarvik/note") ? 30 : 0;
    l.showsSubtitle = size != WidgetSize::medium;
    l.showsHeaderMenu = size != WidgetSize::small;

    const double content = l.contentHeight;
    const double listRow = l.compact && !l.noteOrTodo ? 28.5 : 48.5;
    // With 147.5 of content, rows of 28.5 give int(148 / 28.5) = 5 and rows of 48.5 give 3. Any
    // positive room shows at least one item, even if it is cut; no room gives 0.
    l.maxVisibleListItems = content > 0 ? std::max(int((content + 0.5) / listRow), 1) : 0;
    const double tableHeader = l.compact ? 22 : 26;
    const double tableRow = l.compact ? 20.5 : 24.5;
    const double b = content - tableHeader - 0.5;
    // At 200 of content in a larger tile, 173.5 is left under the table's header, and int(174 /
    // 24.5) = 7 rows. Unlike the list, room for less than one row gives 0.
    l.maxVisibleTableRows = b > 0 ? std::max(int((b + 0.5) / tableRow), 0) : 0;
    l.maxVisiblePlanSteps = content - 56 > 0 ? std::max(int((content - 56) / 40), 1) : 0;
    // Without a title the document has the whole tile, not just the room under a header.
    const double h = asset.isNote() || l.hideTitle ? l.tileHeight : content;
    // A height of 100 gives 12 + 2 = 14 blocks; a height of 10 gives 3, raised to the floor of 4.
    l.maxVisibleDocumentBlocks = h > 0 ? std::max(int(h / 8) + 2, 4) : 4;
    return l;
}

// The type is tested before the size, so a runner stays a runner even at icon size, while a linked
// scene has a form for each case.
TileKind tileKind(const Asset& asset, WidgetSize size) {
    if (typeIs(asset, u"tarvik/scene"))
        return size == WidgetSize::icon ? TileKind::linkedScene : TileKind::linkedSceneExpanded;
    if (typeIs(asset, kRunnerType))
        return TileKind::runner;
    return size == WidgetSize::icon ? TileKind::icon : TileKind::content;
}

// Narrower than tapPassThrough: a web payload's browser flag does not count here.
bool alwaysCapturesFrame(const Asset& asset) {
    return asset.isWebView() && asset.viewConfig && asset.viewConfig->interactive.value_or(false);
}

} // namespace tarvik::scene::grid
