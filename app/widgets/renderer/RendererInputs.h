#pragma once

#include "widgets/common/PayloadSource.h"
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
// hands its renderer the cell that way, with no copy of it in script at all. The renderer's views
// follow the payload here in C++ in the same way.
class RendererInputs : public PayloadSource {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tarvik::widgets::WidgetAsset asset READ asset WRITE setAsset NOTIFY assetChanged)
    Q_PROPERTY(tarvik::widgets::CellSource* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QString kind READ kind NOTIFY kindChanged)
    Q_PROPERTY(int body READ body NOTIFY bodyChanged)
    Q_PROPERTY(bool offersQuickAdd READ offersQuickAdd NOTIFY offersQuickAddChanged)
    // The cell's id, and for a rescued payload the kind drawn and the type named: read as plain
    // texts, where a read of `asset` in script copies the whole cell first.
    Q_PROPERTY(QString assetId READ assetId NOTIFY assetChanged)
    Q_PROPERTY(QString drawnKind READ drawnKind NOTIFY drawnKindChanged)
    Q_PROPERTY(QString fallbackType READ fallbackType NOTIFY fallbackTypeChanged)
    // The line drawn for a cell with nothing else to draw (placeholderText), read only by a
    // renderer that draws it.
    Q_PROPERTY(QString placeholderText READ placeholderText NOTIFY assetChanged)
    Q_PROPERTY(bool placeholderIsDescription READ placeholderIsDescription NOTIFY assetChanged)

  public:
    explicit RendererInputs(QObject* parent = nullptr)
        : PayloadSource(parent) {}

    const WidgetAsset& asset() const { return m_asset; }
    void setAsset(const WidgetAsset& asset);
    CellSource* source() const { return m_source; }
    void setSource(CellSource* source);
    const QString& kind() const { return m_kind; }
    int body() const { return m_body; }
    bool offersQuickAdd() const { return m_offersQuickAdd; }
    QString assetId() const { return m_asset.id(); }
    const QString& drawnKind() const { return m_drawnKind; }
    const QString& fallbackType() const { return m_fallbackType; }
    QString placeholderText() const { return m_asset.placeholder().text; }
    bool placeholderIsDescription() const { return m_asset.placeholder().isDescription; }

  Q_SIGNALS:
    void assetChanged();
    void sourceChanged();
    void kindChanged();
    void bodyChanged();
    void offersQuickAddChanged();
    void drawnKindChanged();
    void fallbackTypeChanged();

  private:
    void take(const WidgetAsset& asset);

    QPointer<CellSource> m_source;
    QMetaObject::Connection m_sourceFollow;
    WidgetAsset m_asset;
    QString m_kind;
    QString m_drawnKind;
    QString m_fallbackType;
    // As an invalid handle gives them, until a cell is set.
    int m_body = WidgetAsset().body();
    bool m_offersQuickAdd = false;
};

} // namespace tarvik::widgets
