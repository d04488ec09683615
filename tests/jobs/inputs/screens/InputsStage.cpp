/*
 * Supplies the composer's input screens and tests with fixed data: a place search answered from a
 * canned list, position fixes with a constant timestamp and a ready set of chat attachments. The
 * backend starts its server before it builds the client on the server's address, and takes both
 * down in reverse order. The attachments come from one small factory, and the location entry gets
 * its coordinates afterwards.
 */
#include "InputsStage.h"

#include <QImage>
#include <QPainter>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using jobs::inputs::AttachmentType;
using jobs::inputs::ChatAttachment;
using jobs::inputs::UploadStatus;

// The timestamp is a constant, so a fix does not depend on when the test runs. Without an accuracy
// the attribute stays unset, which a receiver can tell apart from an accuracy of 0.
void ScriptedPositionSource::fix(double lat, double lon, std::optional<double> accuracy) {
    QGeoPositionInfo info(QGeoCoordinate(lat, lon), QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
    if (accuracy)
        info.setAttribute(QGeoPositionInfo::HorizontalAccuracy, *accuracy);
    Q_EMIT positionUpdated(info);
}

InputsBackend::InputsBackend() {
    server.start();
    // The address is read after start() and stored before the client is built on this environment.
    environment.serverURL = server.baseUrl().toString();
    server.route("GET", u"/api/location/search"_s, [](const Request& r) {
        const QString query = r.queryValue(u"query"_s).value_or(QString());
        boost::json::array results;
        // The match is case-sensitive: "coffee shop" gives three places, while "Coffee" or a
        // missing query gives an empty results array.
        if (query.contains(u"coffee"_s))
            results = {
                {{"placeId", "p1"}, {"name", "Blue Door Coffee"}, {"address", "14 Harbour Street, Leith"}},
                {{"placeId", "p2"}, {"name", "Coffee Corner"}, {"address", "2 Station Road, Portobello"}},
                {{"placeId", "p3"},
                 {"name", "The Roastery at the Old Mill, Waterside"},
                 {"address", "Unit 4, The Old Mill, Waterside Lane, Canonmills, Edinburgh EH3 5AL"}}};
        return Response::json({{"results", results}});
    });
    api = std::make_unique<api::APIService>(environment, clock);
    uploads = std::make_unique<services::UploadService>(*api);
}

InputsBackend::~InputsBackend() {
    // The upload service was built on *api, so it goes first; the server stops once no client is
    // left.
    uploads.reset();
    api.reset();
    server.stop();
}

namespace {

QImage photo() {
    QImage image(64, 48, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 64, 48);
    g.setColorAt(0, QColor(u"#3E7CB1"_s));
    g.setColorAt(1, QColor(u"#F4A259"_s));
    p.fillRect(image.rect(), g);
    return image;
}

ChatAttachment make(AttachmentType type, const QString& name, UploadStatus status, qint64 bytes = 0,
                    bool picture = false) {
    ChatAttachment a;
    a.type = type;
    a.filename = name;
    a.uploadStatus = status;
    // The bytes are filler that gives the attachment its size and do not decode as a picture,
    // which is why the thumbnail is painted separately. With 0 bytes the data stays as
    // constructed.
    if (bytes > 0)
        a.data = QByteArray(int(bytes), 'x');
    if (picture)
        a.thumbnail = photo();
    return a;
}

} // namespace

std::vector<ChatAttachment> chipFixtureAttachments() {
    std::vector<ChatAttachment> out;
    out.push_back(make(AttachmentType::file, u"brief.pdf"_s, UploadStatus::pending(), 2048));
    out.push_back(make(AttachmentType::image, u"Image-1.jpg"_s, UploadStatus::uploading(0), 2097152, true));
    out.push_back(make(AttachmentType::file, u"dataset.csv"_s, UploadStatus::uploading(0.5), 2097152));
    out.push_back(make(AttachmentType::camera, u"Photo.jpg"_s, UploadStatus::failed(u"Not authenticated"_s),
                       4000, true));
    out.push_back(make(AttachmentType::image, u"Image-2.jpg"_s, UploadStatus::uploaded(), 4000, true));
    ChatAttachment place = make(AttachmentType::location, u"Blue Door Coffee"_s, UploadStatus::uploaded());
    model::LocationAttachment where;
    where.latitude = 55.97;
    where.longitude = -3.17;
    where.name = u"Blue Door Coffee"_s;
    // make() knows nothing of places, so the coordinates are attached here, before the copy goes
    // into the list.
    place.locationAttachment = where;
    out.push_back(place);
    out.push_back(make(AttachmentType::file, u"Standup.m4a"_s, UploadStatus::uploaded(), 900000));
    out.push_back(
        make(AttachmentType::drawing, u"drawing-1700000000.png"_s, UploadStatus::uploaded(), 100, true));
    return out;
}

} // namespace tarvik::testing
