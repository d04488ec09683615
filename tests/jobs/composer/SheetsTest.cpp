// The plus menu's sheets: photos chosen become attachments, and a place from the location sheet
// becomes a location attachment, offered only where the world turns it on.
#include "ComposerFixture.h"

#include "device/location/LocationService.h"
#include "jobs/inputs/LocationPickerModel.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace tarvik::jobs::composer::test {
namespace {

using tarvik::testing::Response;

// Checks what the composer's sheets hand back: a place or photos that become attachments, and a
// picture chosen for annotation. A location sheet needs two things, a location service and a
// current world whose flag is on, and the tests vary one while the other is held. Those that want
// the service set location before make(), and switch the world afterwards through worldFlag().
// Searches, place details and photos arrive asynchronously, so their results are waited for.
class SheetsTest : public ComposerTest {
  protected:
    // No position source: the sheet's search still works.
    device::LocationService here{[](QObject*) { return nullptr; }};

    void worldFlag(std::optional<bool> value) {
        auto world = store::testing::worldRecord("w1", accountOf("u1"));
        // With no value the key is left out altogether, which is a different case from a flag
        // stored as false.
        if (value)
            world.featureFlags.flags[u"locationAttachments"_s] = *value;
        store->setCurrentOrganization(world);
    }
};

TEST_F(SheetsTest, LocationIsOfferedOnlyWhereTheWorldTurnsItOn) {
    location = &here;
    auto& c = make();
    struct Case {
        std::optional<bool> flag;
        bool offered;
    };
    for (const Case& k : {Case{std::nullopt, false}, Case{false, false}, Case{true, true}}) {
        // The world changes after the composer was built, so the offer has to follow the store's
        // current world and cannot be fixed at construction. The picker is null exactly when
        // nothing is offered.
        worldFlag(k.flag);
        EXPECT_EQ(c.offersLocation(), k.offered) << (k.flag ? int(*k.flag) : -1);
        EXPECT_EQ(c.makeLocationPicker(&c) != nullptr, k.offered);
    }
    store->setCurrentOrganization(std::nullopt);
    EXPECT_FALSE(c.offersLocation()) << "no current world";
}

TEST_F(SheetsTest, WithoutAPositionServiceThereIsNoLocationSheet) {
    auto& c = make();
    // The flag is on, so only the missing service can turn the offer down.
    worldFlag(true);
    EXPECT_FALSE(c.offersLocation());
}

TEST_F(SheetsTest, APlaceFromTheSheetIsAttachedWithoutAnUpload) {
    location = &here;
    auto& c = make();
    worldFlag(true);
    server.route("GET", u"/api/location/search"_s, [](const auto&) {
        return Response::json(
            {{"results",
              boost::json::array{{{"placeId", "p1"}, {"name", "Cafe One"}, {"address", "1 Main St"}}}}});
    });
    // The search results hold no coordinates; this second answer, fetched for the chosen place,
    // brings them.
    server.route("GET", u"/api/location/place/:id"_s, [](const auto&) {
        return Response::json({{"placeId", "p1"},
                               {"name", "Cafe One"},
                               {"address", "1 Main St"},
                               {"latitude", 48.1},
                               {"longitude", 11.5}});
    });
    auto* picker = c.makeLocationPicker(&c);
    ASSERT_TRUE(picker);
    picker->setSearchText(u"cafe"_s);
    // The search starts only after a pause in typing, measured on the fake clock, so the clock has
    // to be moved on by that delay.
    clock.advance(inputs::LocationPickerModel::searchDelay);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return picker->searchResults().size() == 1; }));
    picker->selectPlace(0);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.attachments()->count() == 1; }));
    const auto& place = c.attachments()->attachments().front();
    EXPECT_EQ(place.type, inputs::AttachmentType::location);
    EXPECT_EQ(place.filename, u"Cafe One"_s);
    // The place counts as uploaded from the start. Any other state would make the send checks
    // treat it as an attachment that still has to finish.
    EXPECT_EQ(place.uploadStatus, inputs::UploadStatus::uploaded());
    EXPECT_TRUE(server.requestsTo("POST", u"/api/uploads/presign"_s).empty()) << "a place is never uploaded";
    // A new job's message carries no place: alone it is nothing to send; with text it goes.
    EXPECT_FALSE(c.canSend()) << "a place alone starts an empty job";
    c.setInputText(u"Meet here"_s);
    EXPECT_TRUE(c.canSend());
}

TEST_F(SheetsTest, ChosenPhotosBecomeAttachmentsAndTheChoiceEmpties) {
    auto& c = make();
    // The directory deletes its files when it goes out of scope, so it lives in the test body and
    // outlasts the loading of the photos.
    QTemporaryDir folder;
    const auto picture = [&](const QString& name) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = QDir(folder.path()).filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return QUrl::fromLocalFile(path);
    };
    c.addPhotos({});
    EXPECT_EQ(c.attachments()->count(), 0) << "a cancelled sheet adds nothing";
    c.addPhotos({picture(u"a.png"_s), picture(u"b.png"_s)});
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return c.attachments()->count() == 2; }));
    // Names come from the position in the choice and not from the files: a.png becomes Image-1.jpg
    // and b.png becomes Image-2.jpg.
    EXPECT_EQ(c.attachments()->attachments()[0].filename, u"Image-1.jpg"_s);
    EXPECT_EQ(c.attachments()->attachments()[1].filename, u"Image-2.jpg"_s);
    EXPECT_TRUE(tarvik::testing::waitUntil([&] { return c.attachments()->selectedPhotos().isEmpty(); }));
}

} // namespace
} // namespace tarvik::jobs::composer::test

namespace tarvik::jobs::composer::test {
namespace {

TEST_F(SheetsTest, TheAnnotationSheetDrawsOnlyOverAnAttachmentWithAPictureThatIsStillThere) {
    auto& c = make();
    inputs::ChatAttachment picture;
    picture.type = inputs::AttachmentType::camera;
    picture.thumbnail = QImage(8, 6, QImage::Format_RGB32);
    picture.thumbnail.fill(Qt::red);
    inputs::ChatAttachment file;
    file.filename = u"notes.txt"_s;
    c.attachments()->setAttachments({picture, file});
    QSignalSpy changes(&c, &JobComposerModel::annotationChanged);
    struct Case {
        int index;
        int shown;
        bool picture;
    };
    // An index that no longer points at a picture opens an empty sheet rather than failing.
    for (const Case& k : {Case{0, 0, true}, Case{1, 1, false}, Case{5, 5, false}, Case{-1, -1, false}}) {
        c.endAnnotation();
        // The index is kept as given even when it is out of range: with two attachments, 5 is
        // reported as 5 but has no picture. Ending the previous annotation first lets each case
        // start from a closed sheet.
        c.annotateAttachment(k.index);
        EXPECT_EQ(c.annotatingAttachmentIndex(), k.shown) << k.index;
        EXPECT_EQ(c.annotationHasPicture(), k.picture) << k.index;
    }
    c.annotateAttachment(0);
    // The text file moves up to index 0, which the open sheet still points at. The picture
    // therefore has to be looked up again on each question; an answer remembered from opening
    // would still be true.
    c.attachments()->removeAt(0); // the picture went while the sheet was open
    EXPECT_FALSE(c.annotationHasPicture());
    c.endAnnotation();
    EXPECT_EQ(c.annotatingAttachmentIndex(), -1);
    EXPECT_GT(changes.count(), 0);
}

} // namespace
} // namespace tarvik::jobs::composer::test
