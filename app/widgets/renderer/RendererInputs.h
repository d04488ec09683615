#pragma once

#include "widgets/common/WidgetPayload.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// What the widget renderer reads of its cell to choose and feed its view: the payload, its kind, what
// the renderer draws and whether it offers the quick-add row. Each is told only when it changes, so a
// tile handed a cell of the same kind re-runs no choice of view, and the renderer reads the cell once
// per handover where each of its bindings read it (every read of a value in script copies it).
class RendererInputs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tarvik::widgets::WidgetAsset asset READ asset WRITE setAsset NOTIFY assetChanged)
    Q_PROPERTY(tarvik::widgets::WidgetPayload payload READ payload NOTIFY payloadChanged)
    Q_PROPERTY(QString kind READ kind NOTIFY kindChanged)
    Q_PROPERTY(int body READ body NOTIFY bodyChanged)
    Q_PROPERTY(bool offersQuickAdd READ offersQuickAdd NOTIFY offersQuickAddChanged)

  public:
    explicit RendererInputs(QObject* parent = nullptr)
        : QObject(parent) {}

    const WidgetAsset& asset() const { return m_asset; }
    void setAsset(const WidgetAsset& asset);
    const WidgetPayload& payload() const { return m_payload; }
    const QString& kind() const { return m_kind; }
    int body() const { return m_body; }
    bool offersQuickAdd() const { return m_offersQuickAdd; }

  Q_SIGNALS:
    void assetChanged();
    void payloadChanged();
    void kindChanged();
    void bodyChanged();
    void offersQuickAddChanged();

  private:
    WidgetAsset m_asset;
    WidgetPayload m_payload;
    QString m_kind;
    // As an invalid handle gives them, until a cell is set.
    int m_body = WidgetAsset().body();
    bool m_offersQuickAdd = false;
};

} // namespace tarvik::widgets
