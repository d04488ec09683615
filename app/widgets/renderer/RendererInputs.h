#pragma once

#include "widgets/common/WidgetPayload.h"
#include "widgets/renderer/CellSource.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// What the widget renderer reads of its cell to choose and feed its view: the payload, its kind, what
// the renderer draws and whether it offers the quick-add row. Each is told only when it changes, so a
// tile handed a cell of the same kind re-runs no choice of view, and the renderer reads the cell once
// per handover where each of its bindings read it (every read of a value in script copies it).
// Given a `source`, the cell is taken from it in C++ and a written `asset` is ignored: a grid tile
// hands its renderer the cell that way, with no copy of it in script at all.
class RendererInputs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tarvik::widgets::WidgetAsset asset READ asset WRITE setAsset NOTIFY assetChanged)
    Q_PROPERTY(tarvik::widgets::CellSource* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(tarvik::widgets::WidgetPayload payload READ payload NOTIFY payloadChanged)
    Q_PROPERTY(QString kind READ kind NOTIFY kindChanged)
    Q_PROPERTY(int body READ body NOTIFY bodyChanged)
    Q_PROPERTY(bool offersQuickAdd READ offersQuickAdd NOTIFY offersQuickAddChanged)
    // The line drawn for a cell with nothing else to draw (placeholderText), read only by a
    // renderer that draws it.
    Q_PROPERTY(QString placeholderText READ placeholderText NOTIFY assetChanged)
    Q_PROPERTY(bool placeholderIsDescription READ placeholderIsDescription NOTIFY assetChanged)

  public:
    explicit RendererInputs(QObject* parent = nullptr)
        : QObject(parent) {}

    const WidgetAsset& asset() const { return m_asset; }
    void setAsset(const WidgetAsset& asset);
    CellSource* source() const { return m_source; }
    void setSource(CellSource* source);
    const WidgetPayload& payload() const { return m_payload; }
    const QString& kind() const { return m_kind; }
    int body() const { return m_body; }
    bool offersQuickAdd() const { return m_offersQuickAdd; }
    QString placeholderText() const { return m_asset.placeholder().text; }
    bool placeholderIsDescription() const { return m_asset.placeholder().isDescription; }

  Q_SIGNALS:
    void assetChanged();
    void sourceChanged();
    void payloadChanged();
    void kindChanged();
    void bodyChanged();
    void offersQuickAddChanged();

  private:
    void take(const WidgetAsset& asset);

    QPointer<CellSource> m_source;
    QMetaObject::Connection m_sourceFollow;
    WidgetAsset m_asset;
    WidgetPayload m_payload;
    QString m_kind;
    // As an invalid handle gives them, until a cell is set.
    int m_body = WidgetAsset().body();
    bool m_offersQuickAdd = false;
};

} // namespace tarvik::widgets
