// One fix of this computer's position: read by Qt's NMEA source from recorded files (a good fix, a
// receiver without one), and the system's refusal from a source that answers by hand.
#include "device/common/TaskProbe.h"

#include "device/location/LocationService.h"
#include "model/core/DescribedError.h"

#include <QGeoPositionInfoSource>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

namespace tarvik::device {
namespace {

using namespace Qt::Literals::StringLiterals;
using Status = LocationService::AuthorizationStatus;

// Builds Qt's NMEA source over a recorded file from the fixtures folder; LOCATION_FIXTURES must be
// a string literal set by the build. The source belongs to the parent passed in. Without the NMEA
// plugin createSource() gives null, so the tests that use this check for the plugin first and
// skip.
QGeoPositionInfoSource* nmeaReplay(const QString& file, QObject* parent) {
    const QString path = QStringLiteral(LOCATION_FIXTURES) + u"/"_s + file;
    QVariantMap parameters;
    // The plugin reads this parameter as a URL, so the plain path is turned into a file URL first.
    parameters.insert(u"nmea.source"_s, QUrl::fromLocalFile(path).toString());
    return QGeoPositionInfoSource::createSource(u"nmea"_s, parameters, parent);
}

// A position source that refuses the way the system does when the person said no.
class RefusingSource final : public QGeoPositionInfoSource {
  public:
    explicit RefusingSource(QObject* parent)
        : QGeoPositionInfoSource(parent) {}
    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return m_error; }
    void startUpdates() override {}
    void stopUpdates() override {}
    // The answer is queued, so it comes from the event loop after requestUpdate() has returned, as
    // a real source's would. error() already gives the refusal by then. With the source itself as
    // context, the queued call is dropped if the source is destroyed first.
    void requestUpdate(int) override {
        m_error = refusal;
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT errorOccurred(m_error); }, Qt::QueuedConnection);
    }
    // Read when an update is requested, so a test has to set it before that.
    Error refusal = AccessError;

  private:
    Error m_error = NoError;
};

// Holds either a fix, or an error kind with its message. An empty error means that no
// LocationError was thrown.
struct Attempt {
    std::optional<model::LocationAttachment> fix;
    std::optional<LocationError::Kind> error;
    QString message;
};

// Runs one request to its end, for at most 20 seconds, and turns a LocationError into plain values
// to compare. Another kind of exception passes through and fails the test.
Attempt locate(LocationService& service) {
    Attempt out;
    try {
        out.fix = testing::finish(service.getCurrentLocation(), std::chrono::seconds(20));
    } catch (const LocationError& e) {
        out.error = e.kind();
        out.message = e.errorDescription();
    }
    return out;
}

TEST(LocationService, AFixBecomesAGpsAttachmentWithoutAddress) {
    if (QGeoPositionInfoSource::availableSources().indexOf(u"nmea"_s) < 0)
        GTEST_SKIP() << "Qt's NMEA position plugin is not installed";
    LocationService service([](QObject* parent) { return nmeaReplay(u"fix.nmea"_s, parent); });
    // The spy has to exist before the request, or the change to "locating" would go uncounted.
    QSignalSpy locating(&service, &LocationService::isLocatingChanged);
    const Attempt got = locate(service);
    ASSERT_TRUE(got.fix) << got.message.toStdString();
    const model::LocationAttachment& fix = *got.fix;
    // NMEA writes degrees and minutes: 52 degrees 31 minutes is 52 + 31/60 = 52.51667, and 13
    // degrees 24 minutes is 13.4. The tolerances are about 11 m in latitude and 68 m in longitude
    // here.
    EXPECT_NEAR(fix.latitude, 52.516666, 1e-4);
    EXPECT_NEAR(fix.longitude, 13.4, 1e-3);
    ASSERT_TRUE(fix.altitude);
    EXPECT_NEAR(*fix.altitude, 45.3, 0.3);
    EXPECT_EQ(fix.source, model::LocationSource::gps);
    // The receiver's accuracy is unknown to the reader (NaN): absent, not a number JSON cannot hold.
    EXPECT_FALSE(fix.accuracy);
    EXPECT_FALSE(fix.name);
    EXPECT_FALSE(fix.placeId);
    EXPECT_FALSE(fix.address) << "no reverse geocoding here: the address stays absent";
    // 27 September 2026, 10:15:30 or the next second of the recording.
    const QDateTime at = fix.capturedAt.toDateTime().toUTC();
    EXPECT_EQ(at.date(), QDate(2026, 9, 27));
    EXPECT_GE(at.time(), QTime(10, 15, 30));
    EXPECT_LE(at.time(), QTime(10, 15, 31));

    EXPECT_EQ(service.authorizationStatus(), Status::authorized);
    EXPECT_FALSE(service.isDenied());
    EXPECT_FALSE(service.isLocating());
    EXPECT_EQ(locating.count(), 2); // on, then off
    ASSERT_TRUE(service.currentLocation());
    EXPECT_EQ(service.currentLocation()->latitude, fix.latitude);
    EXPECT_TRUE(service.errorText().isEmpty());
}

TEST(LocationService, NoFixInTimeIsUnableToDetermineLocation) {
    if (QGeoPositionInfoSource::availableSources().indexOf(u"nmea"_s) < 0)
        GTEST_SKIP() << "Qt's NMEA position plugin is not installed";
    LocationService service([](QObject* parent) { return nmeaReplay(u"nofix.nmea"_s, parent); });
    // The service's own limit has to run out before the 20 seconds that locate() allows; otherwise
    // the helper's limit would end the wait and no LocationError would be seen.
    service.setFixTimeout(300);
    const Attempt got = locate(service);
    ASSERT_FALSE(got.fix);
    // An empty optional equals no kind, so this also proves that an error was caught.
    EXPECT_EQ(got.error, LocationError::Kind::locationUnavailable);
    EXPECT_EQ(got.message, u"Unable to determine location"_s);
    EXPECT_EQ(service.errorText(), u"Unable to determine location"_s);
    EXPECT_FALSE(service.isLocating());
    EXPECT_FALSE(service.isDenied()) << "a receiver without a fix says nothing about access";
}

TEST(LocationService, TheSystemsRefusalIsNotAuthorizedAndDenied) {
    struct Case {
        QGeoPositionInfoSource::Error error;
        LocationError::Kind kind;
        const char* message;
        bool denied;
    };
    // Of the three source errors only AccessError counts as a denial. A closed source is reported
    // like a missing fix, and an unknown failure has a kind and message of its own.
    for (const Case& c : {Case{QGeoPositionInfoSource::AccessError, LocationError::Kind::notAuthorized,
                               "Location permission not granted", true},
                          Case{QGeoPositionInfoSource::ClosedError, LocationError::Kind::locationUnavailable,
                               "Unable to determine location", false},
                          Case{QGeoPositionInfoSource::UnknownSourceError, LocationError::Kind::unknown,
                               "The position source failed", false}}) {
        SCOPED_TRACE(c.message);
        // Taking the case by reference works because the service lives within one round of the
        // loop.
        LocationService service([&c](QObject* parent) {
            auto* source = new RefusingSource(parent);
            source->refusal = c.error;
            return source;
        });
        QSignalSpy status(&service, &LocationService::authorizationStatusChanged);
        const Attempt got = locate(service);
        EXPECT_FALSE(got.fix);
        EXPECT_EQ(got.error, c.kind);
        EXPECT_EQ(got.message, QString::fromUtf8(c.message));
        EXPECT_EQ(service.errorText(), QString::fromUtf8(c.message));
        EXPECT_EQ(service.isDenied(), c.denied);
        // A denial changes the status exactly once; the other errors must leave it as it was,
        // since they tell nothing about permission.
        EXPECT_EQ(status.count(), c.denied ? 1 : 0);
        EXPECT_FALSE(service.isLocating());
    }
}

TEST(LocationService, NoPositionSourceIsUnableToDetermineLocation) {
    // A factory may give null. That has to end as an ordinary error, of the same kind as a fix
    // that never comes, with the locating state switched off again.
    LocationService service([](QObject*) -> QGeoPositionInfoSource* { return nullptr; });
    const Attempt got = locate(service);
    EXPECT_EQ(got.error, LocationError::Kind::locationUnavailable);
    EXPECT_FALSE(service.isLocating());
}

} // namespace
} // namespace tarvik::device
