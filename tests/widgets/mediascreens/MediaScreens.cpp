/*
 * Registers gallery screens that show a media widget view on a board of tile sizes, in a light and
 * a dark variant. addWidgetMediaScreens walks the shared fixtures, picks the view for a kind with
 * viewOf and passes one payload per state to addBoard, then adds boards for notes and full-content
 * mode. Registration hands over a callback; the payload, the frame list and the pictures are made
 * inside it, on the stage it is given. The pictures go into the installed kit services' image
 * cache, so those services must exist when the callback runs.
 */
#include "support/screens/ScreenRegistry.h"

#include "kit/KitServices.h"
#include "kit/image/ImageCache.h"
#include "widgets/fixtures/MediaFixtures.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using widgets::testing::kindFixtures;
using widgets::testing::payload;
using widgets::testing::tileFrames;

namespace {

// Fixture pictures, put straight into the image cache so no network is needed.
void seedPictures() {
    const struct {
        const char* url;
        QColor top, bottom;
    } pictures[] = {
        {"https://fixture.example/photo.png", QColor(0x2B, 0x4C, 0x7E), QColor(0xF2, 0x9E, 0x4C)},
        {"https://fixture.example/photo2.png", QColor(0x1F, 0x6E, 0x43), QColor(0xC8, 0xE6, 0xC9)},
        {"https://fixture.example/photo3.png", QColor(0x6A, 0x1B, 0x9A), QColor(0xF8, 0xBB, 0xD0)},
    };
    for (const auto& p : pictures) {
        // A new QImage holds uninitialised pixels. The gradient below covers the whole rectangle
        // with opaque colour, which gives each pixel a defined value before the translucent shapes
        // are blended over it.
        QImage image(480, 320, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 0, 320);
        sky.setColorAt(0, p.top);
        sky.setColorAt(1, p.bottom);
        painter.fillRect(image.rect(), sky);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(360, 90), 36, 36);
        painter.setBrush(QColor(0, 0, 0, 90));
        painter.drawRect(QRectF(0, 250, 480, 70));
        // Painting ends before the image is handed over, so the cache receives a finished picture
        // that no painter is still active on.
        painter.end();
        kit::KitServices::installed().images().setImage(QUrl(QString::fromUtf8(p.url)), image);
    }
}

// Turns the tile frames into maps that QML can read by key. A note takes the size without a header
// and its own block limit; the other boards take the size with a header and the document's limit.
QVariantList frames(bool note) {
    QVariantList list;
    for (const auto& f : tileFrames()) {
        const QSize size = note ? f.withoutHeader : f.withHeader;
        list.push_back(QVariantMap{{u"name"_s, QString::fromUtf8(f.name)},
                                   {u"size"_s, f.size},
                                   {u"width"_s, size.width()},
                                   {u"height"_s, size.height()},
                                   {u"blocks"_s, note ? f.noteBlocks : f.documentBlocks}});
    }
    return list;
}

const char* viewOf(std::string_view kind) {
    if (kind == "document")
        return "DocumentWidgetView";
    if (kind == "console")
        return "ConsoleWidgetView";
    if (kind == "calendar")
        return "CalendarWidgetView";
    if (kind == "image")
        return "ImageWidgetView";
    if (kind == "map")
        return "MapWidgetView";
    if (kind == "video")
        return "VideoWidgetView";
    if (kind == "gallery")
        return "GalleryWidgetView";
    // Any kind not matched above lands here, not just the 3-D one, so a new kind in the fixtures
    // needs its own branch or its board shows the 3-D view.
    return "Scene3DWidgetView";
}

void addBoard(ScreenRegistry& registry, const QString& name, const QString& summary, const char* json,
              const QString& view, const QString& assetType, bool fullContent, bool note) {
    const QSize window(1140, note ? 1140 : 1040);
    for (bool dark : {false, true}) {
        // The callback copies the strings but only the pointer in json, so the payload text must
        // live as long as the registered screen.
        registry.add({name + (dark ? u"-dark"_s : u"-light"_s), summary + (dark ? u", dark"_s : u", light"_s),
                      window, [=](ScreenStage& stage) {
                          // The appearance and the cached pictures are set before the load, so the
                          // views are created with both already in place.
                          stage.setDark(dark);
                          seedPictures();
                          stage.load(QUrl(u"qrc:/qt/qml/Tarvik/WidgetMediaScreens/SizeBoard.qml"_s),
                                     {{u"payload"_s, payload(json)},
                                      {u"view"_s, view},
                                      {u"frames"_s, frames(note)},
                                      {u"assetType"_s, assetType},
                                      {u"fullContent"_s, fullContent}});
                      }});
    }
}

} // namespace

void addWidgetMediaScreens(ScreenRegistry& registry) {
    for (const auto& f : kindFixtures()) {
        const QString kind = QString::fromUtf8(f.kind);
        const QString view = QString::fromUtf8(viewOf(f.kind));
        // The state is the last part of the name before the appearance: the longer payload of the
        // map gives widgets-map-long-light and widgets-map-long-dark.
        const std::pair<const char*, const char*> states[] = {
            {"typical", f.typical}, {"empty", f.empty}, {"long", f.longer}};
        for (const auto& [state, json] : states)
            addBoard(registry, u"widgets-"_s + kind + u'-' + QString::fromUtf8(state),
                     u"The "_s + kind + u" view at every tile size, "_s + QString::fromUtf8(state) +
                         u" payload"_s,
                     json, view, {}, false, false);
    }
    // Fixtures are taken by position here and for the full map below: the document must stay first
    // and the map at index 4, or these boards pair a view with another kind's payload.
    const auto& document = kindFixtures()[0];
    addBoard(registry, u"widgets-note-typical"_s, u"A note tile at every size"_s, document.typical,
             u"DocumentWidgetView"_s, u"tarvik/note"_s, false, true);
    addBoard(registry, u"widgets-note-long"_s, u"A long note tile at every size"_s, document.longer,
             u"DocumentWidgetView"_s, u"tarvik/note"_s, false, true);
    addBoard(registry, u"widgets-document-full"_s, u"A document in full-content mode"_s, document.typical,
             u"DocumentWidgetView"_s, {}, true, false);
    addBoard(registry, u"widgets-map-full"_s, u"A map in full-content mode"_s, kindFixtures()[4].typical,
             u"MapWidgetView"_s, {}, true, false);
}

} // namespace tarvik::testing
