#pragma once

#include "widgets/common/WidgetPayload.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// A payload that view models follow from C++: the one a widget renderer draws, handed another as
// its tile is handed another cell. A view model given one reads the payload here and is told when
// it changes; a binding passing the payload to the view and on to its model would copy it in script
// at each step of the way and at every handover.
class PayloadSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the owner of the payload")
    Q_PROPERTY(tarvik::widgets::WidgetPayload payload READ payload NOTIFY payloadChanged)

  public:
    const WidgetPayload& payload() const { return m_payload; }

  Q_SIGNALS:
    void payloadChanged();

  protected:
    explicit PayloadSource(QObject* parent = nullptr)
        : QObject(parent) {}

    // Keeps `payload`; true when it is another handle (the owner then tells payloadChanged, once
    // the rest of its state agrees with it).
    bool keepPayload(const WidgetPayload& payload) {
        if (payload.data() == m_payload.data())
            return false;
        m_payload = payload;
        return true;
    }

  private:
    WidgetPayload m_payload;
};

} // namespace tarvik::widgets
