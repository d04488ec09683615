/*
 * Holds the rules for what a cell's renderer draws and turns view configurations into QML maps and
 * back. The rules are free functions on model types, so C++ can call them without a QML engine.
 * AssetRendering's invokable methods are thin adapters: each converts its QML arguments, calls the
 * free function of the same name and converts the result back. A camera change takes the longest
 * path, from map to Camera3DConfig, into the cell's configuration, and out as a map. Nothing here
 * keeps state between calls, so the order of calls does not matter.
 */
#include "widgets/renderer/AssetRendering.h"

#include "widgets/renderer/RendererCards.h"

#include <QQmlEngine>

#include <algorithm>

namespace tarvik::widgets {

using model::Asset;
using model::WidgetData;

RendererBody rendererBody(const Asset& asset) {
    if (asset.widgetData)
        return RendererBody::widget;
    if (asset.previewData)
        return RendererBody::preview;
    return RendererBody::placeholder;
}

QString drawnKind(const WidgetPayload& payload) {
    const WidgetData* data = payload.data();
    if (!data)
        return {};
    // The fallback case must come before the plain return, which would give the fallback's own
    // kind instead of the kind of what it wraps. The wrapped payload is asked directly for its
    // kind, so just one level is unwrapped.
    if (const auto* fallback = data->as<model::WidgetDataFallback>())
        return WidgetPayload(*fallback->wrapped).kind();
    return payload.kind();
}

QString fallbackType(const WidgetPayload& payload) {
    const WidgetData* data = payload.data();
    if (!data)
        return {};
    if (const auto* fallback = data->as<model::WidgetDataFallback>())
        return fallback->originalType;
    return {};
}

QHash<QString, QString> itemLabels(const QString& assetId, const QHash<QString, QString>& labels) {
    QHash<QString, QString> byItem;
    for (auto it = labels.cbegin(); it != labels.cend(); ++it) {
        const QString& key = it.key();
        const qsizetype colon = key.indexOf(u':');
        // Covers three cases at once: no colon (-1), an empty asset id (0) and an empty item id
        // (colon in last place). For asset "a1", the key "a1:x:y" passes and becomes "x:y", while
        // "a1:" and ":x" are dropped.
        if (colon <= 0 || colon == key.size() - 1)
            continue;
        // Compares through a view, so keys of other cells are rejected without allocating a string
        // for their prefix.
        if (QStringView(key).first(colon) != assetId)
            continue;
        byItem.insert(key.mid(colon + 1), it.value());
    }
    return byItem;
}

// With 10 pairs and 3 list items the limit is 6, giving 6 shown and 4 hidden. Shown and hidden
// always add up to the count, with a negative count taken as 0.
PairWindow keyValueWindow(qsizetype pairCount, int maxVisibleListItems, bool fullContent) {
    const qsizetype count = std::max<qsizetype>(pairCount, 0);
    if (fullContent)
        return {count, 0};
    // Widened before doubling, so the product is worked out in qsizetype and not in int. The lower
    // bound of 1 keeps one pair visible when the list limit is 0 or negative.
    const qsizetype limit = std::max<qsizetype>(2 * qsizetype(maxVisibleListItems), 1);
    const qsizetype shown = std::min(count, limit);
    return {shown, count - shown};
}

std::optional<int> planStepLimit(bool fullContent, std::optional<int> maxVisiblePlanSteps) {
    if (fullContent)
        return std::nullopt;
    return maxVisiblePlanSteps;
}

bool offersItemSelection(model::WidgetSize size, bool hostSelects) {
    return hostSelects && size != model::WidgetSize::row;
}

bool offersQuickAdd(const Asset& asset) {
    return asset.type && *asset.type == u"tarvik/todolist";
}

bool usesModuleList(const std::optional<QVariantMap>& worldFlags, bool hostAnnotates) {
    if (!worldFlags || hostAnnotates)
        return false;
    const QVariant flag = worldFlags->value(QStringLiteral("panewrightListRenderer"));
    // The type is checked before the value because toBool() would also accept a number or text
    // such as "true". A missing flag gives an invalid QVariant and fails the same check.
    return flag.typeId() == QMetaType::Bool && flag.toBool();
}

model::AssetViewConfig cameraConfig(const Asset& asset, const model::Camera3DConfig& camera) {
    // Works on a copy: the asset's stored configuration stays as it was, and fields other than the
    // camera carry over.
    model::AssetViewConfig config = asset.viewConfig.value_or(model::AssetViewConfig{});
    config.camera3D = camera;
    return config;
}

// Optional fields are written only when set, so viewConfigFromMap can tell an unset field from one
// set to false or 0.
QVariantMap viewConfigMap(const model::AssetViewConfig& config) {
    QVariantMap map{{QStringLiteral("widgetSize"), config.widgetSize},
                    {QStringLiteral("widgetRows"), config.widgetRows}};
    if (config.sortOrder)
        map.insert(QStringLiteral("sortOrder"), *config.sortOrder);
    if (config.hideTitle)
        map.insert(QStringLiteral("hideTitle"), *config.hideTitle);
    if (config.interactive)
        map.insert(QStringLiteral("interactive"), *config.interactive);
    if (const auto& c = config.camera3D) {
        map.insert(QStringLiteral("camera3D"), QVariantMap{{QStringLiteral("azimuth"), c->azimuth},
                                                           {QStringLiteral("elevation"), c->elevation},
                                                           {QStringLiteral("distance"), c->distance},
                                                           {QStringLiteral("targetX"), c->targetX},
                                                           {QStringLiteral("targetY"), c->targetY},
                                                           {QStringLiteral("targetZ"), c->targetZ}});
    }
    return map;
}

namespace {
model::Camera3DConfig cameraFromMap(const QVariantMap& map) {
    // A missing or non-numeric entry reads as 0. The values below are passed by position, so their
    // order must stay in step with Camera3DConfig.
    const auto number = [&](const char* key) { return map.value(QLatin1String(key)).toDouble(); };
    return {number("azimuth"), number("elevation"), number("distance"),
            number("targetX"), number("targetY"),   number("targetZ")};
}
} // namespace

// Presence of a key decides, not its value: hideTitle given as false is stored as set to false,
// while an absent key leaves the field at its default.
model::AssetViewConfig viewConfigFromMap(const QVariantMap& map) {
    model::AssetViewConfig config;
    if (map.contains(QStringLiteral("widgetSize")))
        config.widgetSize = map.value(QStringLiteral("widgetSize")).toLongLong();
    if (map.contains(QStringLiteral("widgetRows")))
        config.widgetRows = map.value(QStringLiteral("widgetRows")).toLongLong();
    if (map.contains(QStringLiteral("sortOrder")))
        config.sortOrder = map.value(QStringLiteral("sortOrder")).toLongLong();
    if (map.contains(QStringLiteral("hideTitle")))
        config.hideTitle = map.value(QStringLiteral("hideTitle")).toBool();
    if (map.contains(QStringLiteral("interactive")))
        config.interactive = map.value(QStringLiteral("interactive")).toBool();
    if (map.contains(QStringLiteral("camera3D")))
        config.camera3D = cameraFromMap(map.value(QStringLiteral("camera3D")).toMap());
    return config;
}

PlaceholderText placeholderText(const Asset& asset) {
    if (!asset.description.isEmpty())
        return {asset.description, true};
    return {QStringLiteral("No preview available"), false};
}

AssetRendering* AssetRendering::create(QQmlEngine* engine, QJSEngine*) {
    // The engine becomes the QObject parent, so the singleton is destroyed along with it.
    return new AssetRendering(engine);
}

QVariantMap AssetRendering::itemLabels(const QString& assetId, const QVariantMap& labels) const {
    QHash<QString, QString> texts;
    for (auto it = labels.cbegin(); it != labels.cend(); ++it)
        texts.insert(it.key(), it.value().toString());
    QVariantMap out;
    // The widgets:: prefix is needed here and in the methods below: the member of the same name
    // hides the free function.
    const QHash<QString, QString> byItem = widgets::itemLabels(assetId, texts);
    for (auto it = byItem.cbegin(); it != byItem.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

QVariantMap AssetRendering::keyValueWindow(int pairCount, int maxVisibleListItems, bool fullContent) const {
    const PairWindow w = widgets::keyValueWindow(pairCount, maxVisibleListItems, fullContent);
    return {{QStringLiteral("shown"), qint64(w.shown)}, {QStringLiteral("hidden"), qint64(w.hidden)}};
}

QVariant AssetRendering::planStepLimit(bool fullContent, const QVariant& maxVisiblePlanSteps) const {
    std::optional<int> limit;
    // Limits of 0 and above are kept, so 0 stays a real limit, while -1, null and undefined leave
    // it empty.
    if (maxVisiblePlanSteps.isValid() && !maxVisiblePlanSteps.isNull() && maxVisiblePlanSteps.toInt() >= 0)
        limit = maxVisiblePlanSteps.toInt();
    const std::optional<int> shown = widgets::planStepLimit(fullContent, limit);
    return shown ? QVariant(*shown) : QVariant();
}

bool AssetRendering::offersItemSelection(int size, bool hostSelects) const {
    return widgets::offersItemSelection(widgetSize(size), hostSelects);
}

bool AssetRendering::usesModuleList(const QVariant& worldFlags, bool hostAnnotates) const {
    std::optional<QVariantMap> flags;
    // Null has to stay apart from an empty map: null means no open world, an empty map a world
    // with no flags set.
    if (worldFlags.isValid() && !worldFlags.isNull())
        flags = worldFlags.toMap();
    return widgets::usesModuleList(flags, hostAnnotates);
}

QVariantMap AssetRendering::cameraConfig(const WidgetAsset& asset, const QVariantMap& camera) const {
    // Stands in for a cell that is not valid, so there is still a record to read a configuration
    // from.
    const model::Asset empty;
    return viewConfigMap(
        widgets::cameraConfig(asset.valid() ? *asset.asset() : empty, cameraFromMap(camera)));
}

} // namespace tarvik::widgets
