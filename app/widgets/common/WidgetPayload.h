#pragma once

#include "model/assets/AssetViewConfig.h"
#include "model/assets/WidgetData.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace tarvik::widgets {

// A widget cell's decoded payload as QML passes it around: a cheap, shared, read-only handle.
// Views read the typed record back with `as<T>()`; an empty handle (no payload, or one of another
// kind) draws each view's empty state.
class WidgetPayload {
    Q_GADGET
    QML_VALUE_TYPE(widgetPayload)
    // The payload kind as the wire names it ("table", "key_value", "scene_3d", ...), "fallback" for
    // an unknown kind rescued as a list or key-value payload, "unknown", or "" for no payload.
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(bool valid READ valid CONSTANT)

  public:
    WidgetPayload() = default;
    explicit WidgetPayload(model::WidgetData data);

    // A payload object as JSON text, read the way a cell's payload is read; an empty handle when it
    // does not read (fixtures and tests).
    static WidgetPayload fromJson(QByteArrayView json);

    bool valid() const { return m_data != nullptr; }
    QString kind() const;
    const model::WidgetData* data() const { return m_data.get(); }
    // The record of kind T; a rescued fallback gives the record it wraps. Null otherwise.
    template <class T> const T* as() const {
        const model::WidgetData* d = m_data.get();
        if (!d)
            return nullptr;
        if (const auto* f = d->as<model::WidgetDataFallback>())
            d = f->wrapped.get();
        return d->as<T>();
    }

    friend bool operator==(const WidgetPayload& a, const WidgetPayload& b) {
        return a.m_data == b.m_data || (a.m_data && b.m_data && *a.m_data == *b.m_data);
    }

  private:
    std::shared_ptr<const model::WidgetData> m_data;
};

// Payload helpers for QML: `WidgetPayloads.fromJson(text)`.
class WidgetPayloads : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
  public:
    explicit WidgetPayloads(QObject* parent)
        : QObject(parent) {}
    static WidgetPayloads* create(QQmlEngine* engine, QJSEngine*);
    Q_INVOKABLE tarvik::widgets::WidgetPayload fromJson(const QString& json) const;
};

// The size class a widget view draws in, for QML: `WidgetSize.Small`. Same order as model::WidgetSize.
class WidgetSizes : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(WidgetSize)
    QML_UNCREATABLE("an enumeration")
  public:
    enum Size { Icon, Row, Small, Medium, Large, Xlarge };
    Q_ENUM(Size)
};

// An int from QML to the model's size; out-of-range values are medium.
model::WidgetSize widgetSize(int size);

} // namespace tarvik::widgets

Q_DECLARE_METATYPE(tarvik::widgets::WidgetPayload)
