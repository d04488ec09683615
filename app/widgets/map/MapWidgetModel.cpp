/*
 * Reads the pins of a map payload, projects them onto a flat map and scales them into the view.
 * readPayload() fills m_pins and m_mapUrl, and recompute() derives m_pinList from m_pins and the
 * view's size, so it has to run after either changes. Both lists keep the same order, which lets
 * openPin() take an index from the view and find the pin. Opening goes through the installed
 * WidgetOpener and so through its link rule.
 */
#include "widgets/map/MapWidgetModel.h"

#include "model/widgets/MapWidgetData.h"
#include "widgets/links/WidgetLinks.h"
#include "widgets/links/WidgetOpener.h"
#include "widgets/payload/RawFields.h"

#include <QUrlQuery>
#include <QVariantMap>

#include <cmath>
#include <numbers>

namespace tarvik::widgets {

namespace {
// Web Mercator ends at about ±85.05°; beyond it the projection runs off to infinity.
constexpr double kMaxLatitude = 85.05112878;
// The smallest stretch of flat map shown: about 600 m at the equator.
constexpr double kMinimumSpan = 1.5e-5;
// At most this share of each side is kept as the margin around the pins.
constexpr double kInsetShare = 0.2;
} // namespace

std::optional<MapPin> MapPin::read(const boost::json::value& raw) {
    const auto fields = RawFields::of(raw);
    if (!fields)
        return std::nullopt;
    const auto lat = fields->number({"lat", "latitude"});
    const auto lon = fields->number({"lon", "lng", "longitude"});
    // The limits themselves count as valid, so a pin at a pole is kept; mercator() later pulls it
    // to the edge of the map.
    if (!lat || !lon || std::abs(*lat) > 90 || std::abs(*lon) > 180)
        return std::nullopt;
    MapPin pin;
    pin.latitude = *lat;
    pin.longitude = *lon;
    pin.label = fields->text({"title", "label", "name"}).trimmed();
    pin.detail = fields->text({"subtitle", "address", "description"}).trimmed();
    return pin;
}

QString MapPin::placeUrl() const {
    // Fixed notation with six decimals avoids exponents for tiny values. Latitude 52.5 and
    // longitude 13.4 give mlat=52.500000, mlon=13.400000 and the fragment
    // map=16/52.500000/13.400000.
    const QString lat = QString::number(latitude, 'f', 6);
    const QString lon = QString::number(longitude, 'f', 6);
    QUrl url(QStringLiteral("https://www.openstreetmap.org/"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("mlat"), lat);
    query.addQueryItem(QStringLiteral("mlon"), lon);
    url.setQuery(query);
    url.setFragment(u"map=16/" + lat + u'/' + lon);
    return url.toString(QUrl::FullyEncoded);
}

QPointF mercator(double latitude, double longitude) {
    const double lat = std::clamp(latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180.0;
    const double x = (longitude + 180.0) / 360.0;
    // The logarithm is subtracted because y grows southward. At latitude 0 the tangent is 1 and
    // its logarithm 0, so y is 0.5; the northern limit comes out near 0 and the southern near 1.
    const double y = 0.5 - std::log(std::tan(std::numbers::pi / 4 + lat / 2)) / (2 * std::numbers::pi);
    return {x, y};
}

std::vector<QPointF> fitPins(const std::vector<MapPin>& pins, double width, double height, double inset) {
    std::vector<QPointF> flat;
    flat.reserve(pins.size());
    for (const auto& p : pins)
        flat.push_back(mercator(p.latitude, p.longitude));
    // The bounds below start from flat[0], which needs at least one pin.
    if (flat.empty())
        return flat;
    double minX = flat[0].x(), maxX = minX, minY = flat[0].y(), maxY = minY;
    for (const auto& f : flat) {
        minX = std::min(minX, f.x());
        maxX = std::max(maxX, f.x());
        minY = std::min(minY, f.y());
        maxY = std::max(maxY, f.y());
    }
    // The margin shrinks with a small view (a row tile is a few dozen points high): a fixed one
    // would leave no room at all, and every pin would stand on one spot.
    const double insetX = std::min(inset, width * kInsetShare);
    // With an inset of 24, a height of 60 allows only 12 on each side and leaves 36 usable, while
    // a width of 300 keeps the full 24 and leaves 252.
    const double insetY = std::min(inset, height * kInsetShare);
    // At least one point stays usable, so a view that has no size yet still gets a positive scale.
    const double usableW = std::max(width - 2 * insetX, 1.0);
    const double usableH = std::max(height - 2 * insetY, 1.0);
    // A lone pin, or several on one spot, has a span of 0; the minimum prevents a division by zero
    // and limits how far the map zooms in.
    const double spanX = std::max(maxX - minX, kMinimumSpan);
    const double spanY = std::max(maxY - minY, kMinimumSpan);
    // The smaller scale lets both axes fit. Spans of 0.5 and 0.1 in 252 by 36 points allow 504 and
    // 360; with 360 the pins cover 180 by 36.
    const double scale = std::min(usableW / spanX, usableH / spanY);
    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    std::vector<QPointF> out;
    out.reserve(flat.size());
    // The middle of the bounds lands on the centre of the view, so a lone pin stands exactly
    // there.
    for (const auto& f : flat)
        out.emplace_back(width / 2 + (f.x() - cx) * scale, height / 2 + (f.y() - cy) * scale);
    return out;
}

MapWidgetModel::MapWidgetModel(QObject* parent)
    : WidgetViewModel(parent) {
    // The base constructor cannot reach this class's override, so the derived values are first
    // computed here.
    recompute();
}

void MapWidgetModel::setViewWidth(double width) {
    assign(m_width, width);
}

void MapWidgetModel::setViewHeight(double height) {
    assign(m_height, height);
}

bool MapWidgetModel::openPin(int index) const {
    // The index comes from QML, so it is checked, negatives first, before the cast to an unsigned
    // type.
    if (index < 0 || index >= static_cast<int>(m_pins.size()))
        return false;
    return WidgetOpener::installed().open(m_pins[static_cast<std::size_t>(index)].placeUrl());
}

void MapWidgetModel::readPayload(const WidgetPayload& payload) {
    // Clearing first means that a payload of another kind leaves an empty map instead of the old
    // pins.
    m_pins.clear();
    m_mapUrl.clear();
    if (const auto* record = payload.as<model::MapWidgetData>()) {
        // Unreadable pins are skipped, so a pin's index here can be lower than in the record.
        for (const auto& raw : record->pins)
            if (auto pin = MapPin::read(raw.json()))
                m_pins.push_back(std::move(*pin));
        const QString url = record->url.value_or(QString()).trimmed();
        if (WidgetLinks::openable(url))
            m_mapUrl = url;
    }
}

void MapWidgetModel::recompute() {
    // The comparison relies on WidgetSize being declared in ascending order of size.
    m_showsLabels = fullContent() || widgetSize(size()) >= model::WidgetSize::small;
    const auto points = fitPins(m_pins, m_width, m_height, kInset);
    m_pinList.clear();
    // fitPins() returns one point for each pin in the same order, so points[i] belongs to
    // m_pins[i].
    for (std::size_t i = 0; i < m_pins.size(); ++i) {
        QVariantMap map;
        map[QStringLiteral("pinX")] = points[i].x();
        map[QStringLiteral("pinY")] = points[i].y();
        map[QStringLiteral("label")] = m_pins[i].label;
        map[QStringLiteral("detail")] = m_pins[i].detail;
        m_pinList.push_back(map);
    }
}

} // namespace tarvik::widgets
