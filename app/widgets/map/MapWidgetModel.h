#pragma once

#include "widgets/common/WidgetViewModel.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <boost/json.hpp>

#include <optional>
#include <vector>

namespace tarvik::widgets {

// One pin of a map payload: its place ("lat"/"latitude", "lon"/"lng"/"longitude") and label
// ("title", "label" or "name") with an optional line under it. A pin without a place on Earth is
// left out.
struct MapPin {
    double latitude = 0;
    double longitude = 0;
    QString label;
    QString detail;
    static std::optional<MapPin> read(const boost::json::value& raw);
    // A map web page centred on the pin.
    QString placeUrl() const;
};

// The flat (Web Mercator) position of a place, both coordinates in 0…1, x eastward, y southward.
QPointF mercator(double latitude, double longitude);

// The automatic camera: the part of the flat map shown so that every pin fits in a `width` ×
// `height` view with `inset` points to spare on each side (a fifth of the side at most, for a small
// view), the same scale on both axes, and no closer than about a city block for a lone pin. Returns each
// pin's point in the view.
std::vector<QPointF> fitPins(const std::vector<MapPin>& pins, double width, double height, double inset);

// The map view's pins placed on a plain projection. The view hands its size over; a pin tapped
// opens its place on a map web page through the link opener.
class MapWidgetModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double viewWidth READ viewWidth WRITE setViewWidth NOTIFY changed)
    Q_PROPERTY(double viewHeight READ viewHeight WRITE setViewHeight NOTIFY changed)

    // Each a map: pinX, pinY (points in the view), label, detail.
    Q_PROPERTY(QVariantList pins READ pins NOTIFY changed)
    Q_PROPERTY(bool showsLabels READ showsLabels NOTIFY changed)
    Q_PROPERTY(QString mapUrl READ mapUrl NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)

  public:
    static constexpr double kInset = 24;

    explicit MapWidgetModel(QObject* parent = nullptr);

    double viewWidth() const { return m_width; }
    void setViewWidth(double width);
    double viewHeight() const { return m_height; }
    void setViewHeight(double height);

    QVariantList pins() const { return m_pinList; }
    const std::vector<MapPin>& pinValues() const { return m_pins; }
    bool showsLabels() const { return m_showsLabels; }
    QString mapUrl() const { return m_mapUrl; }
    bool isEmpty() const { return m_pins.empty(); }

    // Opens the pin's place (through WidgetOpener); false for no such pin.
    Q_INVOKABLE bool openPin(int index) const;

  private:
    void readPayload(const WidgetPayload& payload) override;
    void recompute() override;

    double m_width = 0;
    double m_height = 0;
    std::vector<MapPin> m_pins;
    QVariantList m_pinList;
    bool m_showsLabels = false;
    QString m_mapUrl;
};

} // namespace tarvik::widgets
