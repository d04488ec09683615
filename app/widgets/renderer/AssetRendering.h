#pragma once

#include "model/assets/Asset.h"
#include "widgets/common/WidgetPayload.h"
#include "widgets/renderer/RendererCards.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tarvik::widgets {

// What the renderer draws for a cell: its payload, else its change preview, else its description or
// a note that there is nothing to show. A payload always wins over a preview.
enum class RendererBody { widget, preview, placeholder };
RendererBody rendererBody(const model::Asset& asset);

// The kind whose view draws a payload: the wire kind text, or for a rescued fallback the kind of
// the list or key-value payload it wraps. Empty for no payload.
QString drawnKind(const WidgetPayload& payload);
// The type text a fallback payload was sent with; empty for other kinds.
QString fallbackType(const WidgetPayload& payload);

// Labels given to items of this cell, keyed "<asset id>:<item id>", re-keyed by item id. Only the
// first ":" separates, so an item id may hold more; keys of other cells, keys without ":" and keys
// with an empty part are left out.
QHash<QString, QString> itemLabels(const QString& assetId, const QHash<QString, QString>& labels);

// The key-value pairs a tile shows: all in full content, else the first max(2 × list items, 1).
struct PairWindow {
    qsizetype shown = 0;
    qsizetype hidden = 0;
};
PairWindow keyValueWindow(qsizetype pairCount, int maxVisibleListItems, bool fullContent);

// The plan steps shown: every step in full content, else the host's limit (none: every step).
std::optional<int> planStepLimit(bool fullContent, std::optional<int> maxVisiblePlanSteps);

// Items of a list or table are selectable except in the one-line row size.
bool offersItemSelection(model::WidgetSize size, bool hostSelects);

// A to-do list offers its quick-add row whether or not the host saves what is typed.
bool offersQuickAdd(const model::Asset& asset);

// The list module's view draws a list only for an open world that switched it on, and never while
// the host annotates items (the module draws no item badges).
bool usesModuleList(const std::optional<QVariantMap>& worldFlags, bool hostAnnotates);

// The view configuration a 3-D camera change saves: the cell's own, or a 1×1 one, with the camera.
model::AssetViewConfig cameraConfig(const model::Asset& asset, const model::Camera3DConfig& camera);

// A view configuration as QML passes it around: widgetSize, widgetRows, sortOrder, hideTitle,
// interactive (absent keys: not set) and camera3D {azimuth, elevation, distance, targetX, targetY,
// targetZ}.
QVariantMap viewConfigMap(const model::AssetViewConfig& config);
model::AssetViewConfig viewConfigFromMap(const QVariantMap& map);

// The renderer's rules for QML: `AssetRendering.cameraConfig(asset, camera)` and the rest (what a
// cell's body is, whether it offers quick add, its placeholder line, its preview card and a rescued
// payload's kind are the cell's own properties; the status card has its own model).
class AssetRendering : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
  public:
    enum Body { Widget, Preview, Placeholder };
    Q_ENUM(Body)

    explicit AssetRendering(QObject* parent)
        : QObject(parent) {}
    static AssetRendering* create(QQmlEngine* engine, QJSEngine*);

    Q_INVOKABLE QVariantMap itemLabels(const QString& assetId, const QVariantMap& labels) const;
    // {shown, hidden}
    Q_INVOKABLE QVariantMap keyValueWindow(int pairCount, int maxVisibleListItems, bool fullContent) const;
    // A number, or null for no limit; `maxVisiblePlanSteps` null or negative means no limit.
    Q_INVOKABLE QVariant planStepLimit(bool fullContent, const QVariant& maxVisiblePlanSteps) const;
    Q_INVOKABLE bool offersItemSelection(int size, bool hostSelects) const;
    // `worldFlags`: the open world's feature flags, or null when no world is open.
    Q_INVOKABLE bool usesModuleList(const QVariant& worldFlags, bool hostAnnotates) const;
    // The view configuration to save for a camera the 3-D view reports (see viewConfigMap).
    Q_INVOKABLE QVariantMap cameraConfig(const tarvik::widgets::WidgetAsset& asset,
                                         const QVariantMap& camera) const;
};

} // namespace tarvik::widgets
