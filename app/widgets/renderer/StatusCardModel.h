#pragma once

#include "widgets/common/WidgetViewModel.h"
#include "widgets/renderer/RendererCards.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// The status card of a payload (statusCardLook), member by member for the card's bindings: a card
// handed another cell reads plain values and its details' rows read the list here, where a look
// made by a call in a binding left a method object, a copy of the look for every member read and a
// script sequence of the details for the collector. A payload of another kind has no status.
class StatusCardModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString message READ message NOTIFY changed)
    // The dot and the badge's text, and the badge's fill (the same colour, faint). Told only when
    // the colour changes: each read of a colour in script makes a copy of it for the collector.
    Q_PROPERTY(QColor color READ color NOTIFY colorChanged)
    Q_PROPERTY(QColor badgeFill READ badgeFill NOTIFY colorChanged)
    Q_PROPERTY(bool healthy READ healthy NOTIFY changed)
    Q_PROPERTY(QString badge READ badge NOTIFY changed)
    Q_PROPERTY(bool expired READ expired NOTIFY changed)
    // [{key, value}]
    Q_PROPERTY(QVariantList details READ details NOTIFY changed)

  public:
    explicit StatusCardModel(QObject* parent = nullptr);

    const StatusCardLook& look() const { return m_look; }
    QString message() const { return m_look.message; }
    QColor color() const;
    QColor badgeFill() const;
    bool healthy() const { return m_look.healthy; }
    QString badge() const { return m_look.badge; }
    bool expired() const { return m_look.expired; }
    QVariantList details() const { return m_look.detailRows(); }

  Q_SIGNALS:
    void colorChanged();

  protected:
    void readPayload(const WidgetPayload& payload) override;
    void recompute() override;

  private:
    StatusCardLook m_look;
    QString m_toldColorHex = m_look.colorHex;
};

} // namespace tarvik::widgets
