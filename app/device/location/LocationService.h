#pragma once

#include "model/core/DescribedError.h"
#include "model/workspace/LocationAttachment.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class QGeoPositionInfoSource;

namespace tarvik::device {

// Why no location came.
class LocationError final : public model::DescribedError {
  public:
    enum class Kind { apiError, unknown, notAuthorized, locationUnavailable, geocodingFailed };

    static LocationError apiError(QString text) { return {Kind::apiError, std::move(text)}; }
    static LocationError unknown(QString text) { return {Kind::unknown, std::move(text)}; }
    static LocationError notAuthorized() { return {Kind::notAuthorized, {}}; }
    static LocationError locationUnavailable() { return {Kind::locationUnavailable, {}}; }
    static LocationError geocodingFailed() { return {Kind::geocodingFailed, {}}; }

    Kind kind() const { return m_kind; }
    // "Location permission not granted", "Unable to determine location", …, or the carried text.
    QString errorDescription() const override;

  private:
    LocationError(Kind kind, QString text)
        : m_kind(kind)
        , m_text(std::move(text)) {}
    Kind m_kind;
    QString m_text;
};

// One fix of this computer's position at a time, through Qt Positioning (GeoClue on the desktop).
// Access is known only once a fix was asked for: until the system refuses, the status is not
// determined; a refusal makes it denied. There is no reverse geocoding here, so fixes carry no
// address. GUI thread.
class LocationService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the location service")
    Q_PROPERTY(
        AuthorizationStatus authorizationStatus READ authorizationStatus NOTIFY authorizationStatusChanged)
    Q_PROPERTY(bool isDenied READ isDenied NOTIFY authorizationStatusChanged)
    Q_PROPERTY(bool isLocating READ isLocating NOTIFY isLocatingChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)

  public:
    enum class AuthorizationStatus { notDetermined, restricted, denied, authorized };
    Q_ENUM(AuthorizationStatus)

    // Makes the position source on first use (nullptr: no source on this system).
    using SourceFactory = std::function<QGeoPositionInfoSource*(QObject* parent)>;

    // How long one fix may take before it is "Unable to determine location".
    static constexpr int fixTimeoutMs = 30000;

    // The desktop's position service: GeoClue (its agent asks the person where the desktop has
    // one), else whatever source Qt finds.
    static QGeoPositionInfoSource* systemSource(QObject* parent);

    explicit LocationService(QObject* parent = nullptr);
    explicit LocationService(SourceFactory factory, QObject* parent = nullptr);
    ~LocationService() override;

    // The application's one instance, made on first use.
    static LocationService& shared();

    AuthorizationStatus authorizationStatus() const { return m_status; }
    // Denied or restricted (not while still undetermined).
    bool isDenied() const;
    bool isLocating() const { return m_isLocating; }
    QString errorText() const { return m_error ? m_error->errorDescription() : QString(); }
    const std::optional<model::LocationAttachment>& currentLocation() const { return m_currentLocation; }

    // How long the next fixes may take (the default is fixTimeoutMs).
    void setFixTimeout(int milliseconds) { m_fixTimeoutMs = milliseconds; }

    // One fix as a GPS location (no name, no place id, no address); throws LocationError.
    QCoro::Task<model::LocationAttachment> getCurrentLocation();

  Q_SIGNALS:
    void authorizationStatusChanged();
    void isLocatingChanged();
    void errorChanged();
    void currentLocationChanged();

  private:
    void setStatus(AuthorizationStatus status);
    void setLocating(bool locating);
    QGeoPositionInfoSource* source();

    SourceFactory m_factory;
    QGeoPositionInfoSource* m_source = nullptr;
    bool m_sourceMade = false;
    int m_fixTimeoutMs = fixTimeoutMs;
    AuthorizationStatus m_status = AuthorizationStatus::notDetermined;
    bool m_isLocating = false;
    std::optional<LocationError> m_error;
    std::optional<model::LocationAttachment> m_currentLocation;
};

} // namespace tarvik::device
