#pragma once

#include "widgets/common/PayloadSource.h"
#include "widgets/common/WidgetPayload.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// What every widget view model takes: the payload, the cell's size and full-content mode (the view
// fills a detail sheet rather than a tile). A subclass reads its record from the payload in
// readPayload(); every input change runs recompute() (for a view model that keeps derived values)
// and then emits changed(), which all of a view model's derived properties notify with.
// Given a `payloadSource`, the payload is taken from it in C++ and a written `payload` is ignored:
// a widget renderer hands its view's model the payload that way, with no copy of it in script. A
// model declared in a view stops following once the view is taken out of the scene (a renderer
// dropping it for a cell of another kind), so a view being thrown away takes in no payload it
// cannot draw.
class WidgetViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(tarvik::widgets::WidgetPayload payload READ payload WRITE setPayload NOTIFY changed)
    Q_PROPERTY(tarvik::widgets::PayloadSource* payloadSource READ payloadSource WRITE setPayloadSource NOTIFY
                   payloadSourceChanged)
    Q_PROPERTY(int size READ size WRITE setSize NOTIFY changed)
    Q_PROPERTY(bool small READ small NOTIFY changed)
    Q_PROPERTY(bool fullContent READ fullContent WRITE setFullContent NOTIFY changed)

  public:
    WidgetPayload payload() const { return m_payload; }
    void setPayload(const WidgetPayload& payload);
    PayloadSource* payloadSource() const { return m_payloadSource; }
    void setPayloadSource(PayloadSource* source);
    int size() const { return m_size; }
    void setSize(int size);
    bool small() const { return widgetSize(m_size) == model::WidgetSize::small; }
    model::WidgetSize widgetSizeClass() const { return widgetSize(m_size); }
    bool fullContent() const { return m_fullContent; }
    void setFullContent(bool on);

  Q_SIGNALS:
    void changed();
    void payloadSourceChanged();

  protected:
    explicit WidgetViewModel(QObject* parent)
        : QObject(parent) {}
    // Reads the subclass's record from the payload; an empty record when it holds another kind.
    virtual void readPayload(const WidgetPayload& payload) = 0;
    // Derives what the view shows from the inputs; runs before every changed().
    virtual void recompute() {}
    // An input changed: recompute() and emit changed().
    void notifyChanged();
    // For setData(): the record came without a payload handle.
    void recordSet();
    template <class T> void assign(T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        notifyChanged();
    }
    // An input that a derived value reads only at times: changed() only when `read` says one
    // reads it now. True when the field took a new value.
    template <class T> bool assign(T& field, const T& value, bool read) {
        if (field == value)
            return false;
        field = value;
        if (read)
            notifyChanged();
        return true;
    }
    template <class T> static T recordOf(const WidgetPayload& payload) {
        const T* record = payload.as<T>();
        return record ? *record : T{};
    }

  private:
    void takePayload(const WidgetPayload& payload);
    void stopFollowing();

    WidgetPayload m_payload;
    QPointer<PayloadSource> m_payloadSource;
    QMetaObject::Connection m_payloadFollow;
    QMetaObject::Connection m_viewDropped;
    int m_size = int(model::WidgetSize::medium);
    bool m_fullContent = false;
};

} // namespace tarvik::widgets
