/*
 * Exposes a status record to QML as read-only properties, with canReconnect as the one writable
 * input. The record arrives through readPayload() or setData(), and the properties share the
 * `changed` signal, so one emission refreshes them together.
 */
#pragma once

#include "widgets/common/WidgetViewModel.h"

#include "model/widgets/StatusWidgetData.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// A status cell: the state's dot, the state and message, the detail pairs, and "Reconnect" for an
// expired state when the owner can reconnect.
class StatusViewModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool canReconnect READ canReconnect WRITE setCanReconnect NOTIFY changed)
    Q_PROPERTY(QString stateText READ stateText NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QColor dotColor READ dotColor NOTIFY changed)
    Q_PROPERTY(QVariantList details READ details NOTIFY changed)
    Q_PROPERTY(bool showsReconnect READ showsReconnect NOTIFY changed)

  public:
    explicit StatusViewModel(QObject* parent = nullptr);

    // Sets the record directly, without a payload.
    void setData(model::StatusWidgetData data);
    bool canReconnect() const { return m_canReconnect; }
    void setCanReconnect(bool can);

    QString stateText() const { return m_data.state; }
    QString message() const { return m_data.message; }
    QColor dotColor() const;
    QVariantList details() const;
    bool showsReconnect() const;

  protected:
    void readPayload(const WidgetPayload& payload) override;

  private:
    // Matches the fallback in readPayload(), so a cell looks the same before its first payload as
    // after an unusable one.
    model::StatusWidgetData m_data{QStringLiteral("unknown"), QStringLiteral("No status"), {}, {}};
    // Until this is set, even an expired state shows no reconnect button.
    bool m_canReconnect = false;
};

} // namespace tarvik::widgets
