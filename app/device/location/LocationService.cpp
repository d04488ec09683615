/*
 * Gets one position fix per call from Qt Positioning and turns it into a LocationAttachment.
 * getCurrentLocation() takes the lazily made source, ties a FixRequest to its signals, waits for
 * the first fix or error, and publishes the outcome through the status, error, location and
 * locating members. Their signals let QML bindings follow. A failure is thrown as a LocationError
 * and also kept in m_error until a later call clears it.
 */
#include "LocationService.h"

#include "model/async/Signals.h"

#include <QGeoPositionInfoSource>
#include <QPointer>

#include <cmath>

namespace tarvik::device {

using namespace Qt::Literals::StringLiterals;

// Only apiError and unknown carry their own text; the factories of the other kinds pass none, so
// their wording is fixed here.
QString LocationError::errorDescription() const {
    switch (m_kind) {
    case Kind::apiError:
    case Kind::unknown:
        return m_text;
    case Kind::notAuthorized:
        return u"Location permission not granted"_s;
    case Kind::locationUnavailable:
        return u"Unable to determine location"_s;
    case Kind::geocodingFailed:
        return u"Unable to get address for location"_s;
    }
    return m_text;
}

namespace {

// Holds the outcome of one request until the waiting task takes it.
class FixRequest final : public QObject {
    Q_OBJECT
  public:
    // At most one of the two is set, and both empty means still pending: the handlers test both
    // before writing, so the first outcome wins.
    std::optional<QGeoPositionInfo> fix;
    std::optional<QGeoPositionInfoSource::Error> error;
  Q_SIGNALS:
    void finished();
};

} // namespace

LocationService::LocationService(QObject* parent)
    : LocationService(&LocationService::systemSource, parent) {}

QGeoPositionInfoSource* LocationService::systemSource(QObject* parent) {
    // GeoClue knows the program by its desktop file ("tarvik.desktop").
    QVariantMap parameters;
    parameters.insert(u"desktopId"_s, u"tarvik"_s);
    // createSource() gives nullptr when the geoclue2 plugin cannot be used, and the default source
    // is then tried.
    if (auto* geoclue = QGeoPositionInfoSource::createSource(u"geoclue2"_s, parameters, parent))
        return geoclue;
    return QGeoPositionInfoSource::createDefaultSource(parent);
}

LocationService::LocationService(SourceFactory factory, QObject* parent)
    : QObject(parent)
    , m_factory(std::move(factory)) {}

LocationService::~LocationService() = default;

LocationService& LocationService::shared() {
    // Never deleted and without a parent, so it is not torn down during static destruction, after
    // the application object has gone.
    static LocationService* instance = new LocationService();
    return *instance;
}

bool LocationService::isDenied() const {
    return m_status == AuthorizationStatus::denied || m_status == AuthorizationStatus::restricted;
}

void LocationService::setStatus(AuthorizationStatus status) {
    if (m_status == status)
        return;
    // Stored before the signal, so that a slot reading authorizationStatus or isDenied sees the
    // new value.
    m_status = status;
    Q_EMIT authorizationStatusChanged();
}

void LocationService::setLocating(bool locating) {
    if (m_isLocating == locating)
        return;
    m_isLocating = locating;
    Q_EMIT isLocatingChanged();
}

QGeoPositionInfoSource* LocationService::source() {
    // A flag of its own, because nullptr is a valid outcome: a factory that gave no source is not
    // asked again on the next call.
    if (!m_sourceMade) {
        m_sourceMade = true;
        m_source = m_factory ? m_factory(this) : nullptr;
        if (m_source)
            m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
    }
    return m_source;
}

QCoro::Task<model::LocationAttachment> LocationService::getCurrentLocation() {
    // The service may be deleted while the coroutine waits; this pointer tells afterwards whether
    // members may still be touched.
    QPointer<LocationService> self(this);
    // A refusal is asked again each time: the system has no way to tell this program of a later grant.
    setLocating(true);
    if (m_error) {
        m_error.reset();
        Q_EMIT errorChanged();
    }
    // Records the failure and hands the error back for throwing. m_error is set before locating
    // ends, so a slot on isLocatingChanged already finds it.
    auto fail = [this](LocationError error) {
        m_error = error;
        Q_EMIT errorChanged();
        setLocating(false);
        return error;
    };
    QGeoPositionInfoSource* positions = source();
    if (!positions)
        throw fail(LocationError::locationUnavailable());

    // The request has no parent and lives until deleteLater() below. It is the context of the
    // three connections, so its end also cuts them.
    auto* request = new FixRequest();
    QPointer<FixRequest> guard(request);
    connect(positions, &QGeoPositionInfoSource::positionUpdated, request,
            [request](const QGeoPositionInfo& info) {
                // The source is shared, so an update asked for by one call also reaches other
                // waiting requests; each keeps only its first outcome.
                if (request->fix || request->error)
                    return;
                request->fix = info;
                Q_EMIT request->finished();
            });
    connect(positions, &QGeoPositionInfoSource::errorOccurred, request,
            [request](QGeoPositionInfoSource::Error error) {
                if (request->fix || request->error || error == QGeoPositionInfoSource::NoError)
                    return;
                request->error = error;
                Q_EMIT request->finished();
            });
    // The source going away ends the wait too.
    connect(positions, &QObject::destroyed, request, [request] {
        if (!request->fix && !request->error) {
            request->error = QGeoPositionInfoSource::ClosedError;
            Q_EMIT request->finished();
        }
    });
    // Asked for only after the connections stand, since a source may report from inside this call.
    positions->requestUpdate(m_fixTimeoutMs);
    auto finished = model::signalOrGone(request, &FixRequest::finished);
    // With an outcome already stored, finished() has been emitted before the wait began, and
    // waiting would miss it.
    if (!request->fix && !request->error)
        co_await finished;
    // Copied out of the request, which may have gone during the wait; a missing request counts as
    // a closed source.
    const std::optional<QGeoPositionInfo> fix = guard ? request->fix : std::nullopt;
    const std::optional<QGeoPositionInfoSource::Error> error =
        guard ? request->error : std::optional(QGeoPositionInfoSource::ClosedError);
    // Deleted later, not at once: this code may be running inside the request's own finished()
    // signal.
    if (guard)
        request->deleteLater();
    // Thrown without fail(), which would write to members of a deleted service.
    if (!self)
        throw LocationError::locationUnavailable();
    if (!fix) {
        // Only AccessError changes the status. A timeout, for example, arrives as
        // UpdateTimeoutError, gives "Unable to determine location" and leaves the status as it
        // was.
        switch (error.value_or(QGeoPositionInfoSource::UnknownSourceError)) {
        case QGeoPositionInfoSource::AccessError:
            setStatus(AuthorizationStatus::denied);
            throw fail(LocationError::notAuthorized());
        case QGeoPositionInfoSource::ClosedError:
        case QGeoPositionInfoSource::UpdateTimeoutError:
            throw fail(LocationError::locationUnavailable());
        default:
            throw fail(LocationError::unknown(u"The position source failed"_s));
        }
    }
    // A fix proves that access was granted, so an earlier denied is replaced here.
    setStatus(AuthorizationStatus::authorized);
    model::LocationAttachment attachment;
    const QGeoCoordinate c = fix->coordinate();
    attachment.latitude = c.latitude();
    attachment.longitude = c.longitude();
    // Sources report an unknown accuracy as NaN (Qt's NMEA reader without a range error, say): such a
    // value is absent, never a number that cannot be written to JSON.
    if (fix->hasAttribute(QGeoPositionInfo::HorizontalAccuracy)) {
        const double accuracy = fix->attribute(QGeoPositionInfo::HorizontalAccuracy);
        if (std::isfinite(accuracy) && accuracy >= 0)
            attachment.accuracy = accuracy;
    }
    // A 2D coordinate has no altitude, and the field then stays unset.
    if (c.type() == QGeoCoordinate::Coordinate3D && std::isfinite(c.altitude()))
        attachment.altitude = c.altitude();
    attachment.source = model::LocationSource::gps;
    attachment.capturedAt = model::TKDate::fromDateTime(fix->timestamp());
    m_currentLocation = attachment;
    Q_EMIT currentLocationChanged();
    setLocating(false);
    co_return attachment;
}

} // namespace tarvik::device

#include "LocationService.moc"
