// The credential request sheet against the fake server, and the image viewer's zoom rules.
#include "api/APITestSupport.h"
#include "jobs/chat/CredentialRequestModel.h"
#include "jobs/chat/ImageZoomModel.h"
#include "model/coding/CodingJSON.h"
#include "support/WaitUntil.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarvik::jobs {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using testing::Response;

class CredentialSheet : public api::test::APIServiceFixture {
  protected:
    void serve(const char* json) {
        server.respond("GET", route, Response::json(model::parseJSON(std::string_view(json))));
    }
    std::unique_ptr<CredentialRequestModel> loaded(const char* json) {
        serve(json);
        auto sheet = std::make_unique<CredentialRequestModel>(u"tok"_s, *service);
        sheet->load();
        EXPECT_TRUE(testing::waitUntil([&] { return sheet->phase() != u"loading"; }, 10s));
        return sheet;
    }
    const QString route = u"/api/credential-requests/:id"_s;
};

TEST_F(CredentialSheet, TitlesLabelsAndStartValues) {
    auto one = loaded(R"({"status":"pending","why":"Needed","scene":{"id":"s","name":"Ops"},"forms":[
        {"kind":"fields","title":"GitHub","fields":[
          {"key":"user","label":"User","hidden":false,"required":true,"default":"me"},
          {"key":"pw","label":"Password","hidden":true,"required":true,"default":"secret","placeholder":"p"}]}]})");
    EXPECT_EQ(one->phase(), u"form"_s);
    EXPECT_EQ(one->title(), u"GitHub"_s);
    EXPECT_EQ(one->saveLabel(), u"Save"_s);
    EXPECT_EQ(one->sceneName(), u"Ops"_s);
    EXPECT_EQ(one->value(0, u"user"_s), u"me"_s);
    EXPECT_TRUE(one->value(0, u"pw"_s).isEmpty()); // hidden fields never start with a value
    EXPECT_FALSE(one->canSave());
    one->setValue(0, u"pw"_s, u"  \t"_s);
    EXPECT_FALSE(one->canSave());
    one->submitIfComplete();
    EXPECT_TRUE(server.requestsTo("POST", route).isEmpty());
    EXPECT_TRUE(one->forms()[0].toMap()[u"header"_s].toString().isEmpty());

    auto accounts = loaded(R"({"status":"pending","forms":[{"kind":"account","title":"A","fields":[]},
        {"kind":"account","title":"B","fields":[],"audience":"mine"}]})");
    EXPECT_EQ(accounts->title(), u"Credentials"_s);
    EXPECT_EQ(accounts->saveLabel(), u"Connect"_s);
    EXPECT_EQ(accounts->forms()[1].toMap()[u"header"_s].toString(), u"B"_s);
    EXPECT_EQ(accounts->audience(1), u"mine"_s);
    EXPECT_EQ(loaded(R"({"status":"pending","forms":[]})")->saveLabel(), u"Save"_s);
    EXPECT_EQ(loaded(R"({"status":"filled","forms":[]})")->phase(), u"filled"_s);
    EXPECT_EQ(loaded(R"({"status":"gone","forms":[]})")->phase(), u"expired"_s);

    server.respond("GET", route, Response::empty(404));
    auto failed = std::make_unique<CredentialRequestModel>(u"tok"_s, *service);
    failed->load();
    ASSERT_TRUE(testing::waitUntil([&] { return failed->phase() != u"loading"; }, 10s));
    EXPECT_EQ(failed->phase(), u"failed"_s);
    EXPECT_EQ(failed->message(), u"Could not load this request (status 404)"_s);
}

TEST_F(CredentialSheet, SavingSendsEveryFormAndAFailureKeepsTheValues) {
    auto sheet = loaded(R"({"status":"pending","forms":[
        {"kind":"fields","title":"A","fields":[{"key":"k","label":"K","hidden":true,"required":true}]},
        {"kind":"fields","title":"B","audience":"odd","fields":[]}]})");
    sheet->setValue(0, u"k"_s, u" v "_s);
    ASSERT_TRUE(sheet->canSave());
    server.respond("POST", route, Response::error(500, u"Vault locked"_s));
    QSignalSpy saved(sheet.get(), &CredentialRequestModel::saved);
    sheet->save();
    sheet->save(); // never overlaps the first
    ASSERT_TRUE(testing::waitUntil([&] { return !sheet->isSaving(); }, 10s));
    EXPECT_EQ(sheet->error(), u"Vault locked"_s);
    EXPECT_EQ(saved.count(), 0);
    const auto posts = server.requestsTo("POST", route);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(model::parseJSON(posts[0].body),
              model::parseJSON(std::string_view(R"({"values":[{"k":" v "},{}],"audiences":[null,"odd"]})")));
    EXPECT_TRUE(logs->matching(u" v "_s).empty());

    server.respond("POST", route, Response::empty(200));
    sheet->submitIfComplete();
    ASSERT_TRUE(saved.wait(10000));
    EXPECT_EQ(saved.at(0).at(0).toString(), u"tok"_s);
}

TEST(ImageZoom, PinchDragAndDoubleClick) {
    ImageZoomModel zoom;
    zoom.setImageSize({400, 300});
    zoom.setContainerSize({600, 500});
    zoom.pinchChanged(2);
    zoom.pinchChanged(8);
    EXPECT_DOUBLE_EQ(zoom.scale(), 6.0);
    zoom.pinchEnded();
    EXPECT_DOUBLE_EQ(zoom.scale(), 5.0);
    zoom.pinchChanged(0.1);
    EXPECT_DOUBLE_EQ(zoom.scale(), 0.8);
    zoom.pinchEnded();
    EXPECT_DOUBLE_EQ(zoom.scale(), 1.0);

    // At scale 1: a downward pull past 150 points closes, one short of it springs back.
    zoom.dragChanged(0, 151);
    EXPECT_TRUE(zoom.dragEnded());
    zoom.reset();
    zoom.dragChanged(0, 149);
    EXPECT_FALSE(zoom.dragEnded());
    EXPECT_DOUBLE_EQ(zoom.dismissOffset(), 0);
    zoom.dragChanged(100, 20); // sideways: nothing moves
    EXPECT_DOUBLE_EQ(zoom.dismissOffset(), 0);

    zoom.toggleZoom();
    EXPECT_DOUBLE_EQ(zoom.scale(), 2.5);
    zoom.dragChanged(1000, 1000);
    zoom.dragEnded();
    EXPECT_DOUBLE_EQ(zoom.offsetX(), (400 * 2.5 - 600) / 2);
    EXPECT_DOUBLE_EQ(zoom.offsetY(), (300 * 2.5 - 500) / 2);
    zoom.toggleZoom();
    EXPECT_DOUBLE_EQ(zoom.scale(), 1.0);
    EXPECT_DOUBLE_EQ(zoom.offsetX(), 0);
}

} // namespace
} // namespace tarvik::jobs
