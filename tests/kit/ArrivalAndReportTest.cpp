/*
 * Checks the arrival banner, the report model and the report request. The banner tests feed
 * arrivals in and log the resulting callbacks as strings, so that order and arguments are compared
 * together. The model test replaces the sender with a lambda that fails on demand, while the
 * endpoint tests post through the fixture's service and read the request back as JSON. The note
 * passes through the model as typed and is trimmed only when the request is built.
 */
#include "api/APITestSupport.h"
#include "kit/arrival/ArrivalBannerModel.h"
#include "kit/report/ContentReport.h"
#include "kit/report/ReportContentModel.h"

#include <QSignalSpy>
#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <stdexcept>

namespace tarvik::kit {
namespace {

using namespace Qt::Literals::StringLiterals;
using api::test::finish;
using api::test::waitFor;
using tarvik::testing::Response;

// Names are the same in each arrival, so the ids alone tell them apart. Equal scene and world ids
// make an arrival that open() takes to the world instead of a scene.
api::Arrival scene(const char* sceneId, const char* worldId) {
    api::Arrival a;
    a.sceneId = QString::fromLatin1(sceneId);
    a.sceneName = u"Launch"_s;
    a.worldId = QString::fromLatin1(worldId);
    a.worldName = u"Northwind"_s;
    return a;
}

TEST(Arrivals, TheBannerShowsTheFirstAndCountsOtherWorlds) {
    ArrivalBannerModel banner;
    EXPECT_FALSE(banner.shown());
    // Worlds are counted, not arrivals: s2 shares w1 with the first and s3 adds w2, so the count
    // is 1 although two more arrivals wait.
    banner.setArrivals({scene("s1", "w1"), scene("s2", "w1"), scene("s3", "w2")});
    EXPECT_TRUE(banner.shown());
    EXPECT_EQ(banner.worldId(), u"w1"_s);
    EXPECT_EQ(banner.otherWorlds(), 1);
    EXPECT_EQ(banner.moreText(), u"+1 more"_s);
    banner.setArrivals({scene("s1", "w1"), scene("s2", "w1"), scene("s3", "w1")});
    EXPECT_EQ(banner.otherWorlds(), 0);
    EXPECT_TRUE(banner.moreText().isEmpty());
    auto named = scene("s1", "w1");
    named.addedByName = u" Maya "_s;
    banner.setArrivals({named});
    EXPECT_EQ(banner.message(), u"Maya added you to Launch in Northwind"_s);
}

TEST(Arrivals, OpenGoesThereThenAcknowledgesTheWorld) {
    ArrivalBannerModel banner;
    QStringList calls;
    // The actions go by position: open a scene, open a world, mark a world seen.
    banner.setActions({[&](const QString& s, const QString& w) { calls << u"scene "_s + s + u" "_s + w; },
                       [&](const QString& w) { calls << u"world "_s + w; },
                       [&](const QString& w) { calls << u"seen "_s + w; }});
    banner.setArrivals({scene("s1", "w1")});
    banner.open();
    banner.setArrivals({scene("w2", "w2")});
    banner.open();
    // open() marks w2 seen but leaves the arrival in the banner, so dismiss() marks it a second
    // time.
    banner.dismiss();
    EXPECT_EQ(calls,
              (QStringList{u"scene s1 w1"_s, u"seen w1"_s, u"world w2"_s, u"seen w2"_s, u"seen w2"_s}));
    banner.setArrivals({});
    banner.open(); // nothing shown: nothing happens
    EXPECT_EQ(calls.size(), 5);
}

TEST(Reports, SendingFailingAndRetrying) {
    ReportContentModel report;
    std::vector<ContentReport> sent;
    bool fail = true;
    report.setReporter([&](ContentReport r) -> QCoro::Task<void> {
        // Recorded before the throw, so the failed attempt counts too. The lambda never suspends,
        // which lets the checks follow send() without waiting.
        sent.push_back(r);
        if (fail)
            throw std::runtime_error("offline");
        co_return;
    });
    report.setSceneId(u"s1"_s);
    EXPECT_EQ(report.title(), u"Report Scene"_s);
    report.setJobIdText(u"j1"_s);
    EXPECT_EQ(report.title(), u"Report Job"_s);
    report.setReason(2);
    report.setNote(u"  spam again "_s);
    report.send();
    EXPECT_EQ(report.failure(), ReportContentModel::failureText());
    EXPECT_FALSE(report.isSending());
    EXPECT_FALSE(report.sent());
    // A failure keeps the reason and the note, so the retry below needs no new input.
    EXPECT_EQ(report.reason(), 2);
    EXPECT_EQ(report.note(), u"  spam again "_s);

    fail = false;
    report.send();
    EXPECT_TRUE(report.failure().isEmpty());
    EXPECT_TRUE(report.sent());
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].reason, u"Spam"_s);
    EXPECT_EQ(sent[1].note, u"  spam again "_s); // passed as typed
    EXPECT_EQ(sent[1].jobId, std::optional<QString>(u"j1"_s));
    report.send(); // sent is final
    EXPECT_EQ(sent.size(), 2u);
}

class ReportEndpoint : public api::test::APIServiceFixture {};

TEST_F(ReportEndpoint, PostsTheReport) {
    server.route("POST", u"/api/issues"_s, [](const auto&) { return Response::json({{"ok", true}}); });
    finish(reportContent(*service, {u"s1"_s, u"j9"_s, u"Spam"_s, u"  it repeats \n"_s}));
    auto request = server.waitForRequest("POST", u"/api/issues"_s);
    ASSERT_TRUE(request);
    const auto body = boost::json::parse(request->body.toStdString()).as_object();
    EXPECT_EQ(body.at("problem").as_string(), "Content report (Spam): it repeats");
    EXPECT_EQ(body.at("scene_id").as_string(), "s1");
    EXPECT_EQ(body.at("scope").as_string(), "platform");
    EXPECT_EQ(body.at("target").as_object().at("job_id").as_string(), "j9");
    EXPECT_TRUE(request->header("Authorization").has_value());

    // A blank note leaves out the colon as well, and without a job the body has no target key at
    // all.
    finish(reportContent(*service, {u"s1"_s, std::nullopt, u"Something else"_s, u"   "_s}));
    const auto second = server.requestsTo("POST", u"/api/issues"_s).last();
    const auto plain = boost::json::parse(second.body.toStdString()).as_object();
    EXPECT_EQ(plain.at("problem").as_string(), "Content report (Something else)");
    EXPECT_FALSE(plain.contains("target"));
}

TEST_F(ReportEndpoint, ARefusalThrows) {
    server.route("POST", u"/api/issues"_s, [](const auto&) {
        return Response::json(500, {{"error", "nope"}});
    });
    auto outcome = finish(reportContent(*service, {u"s1"_s, std::nullopt, u"Spam"_s, {}}));
    EXPECT_TRUE(outcome->error);
}

} // namespace
} // namespace tarvik::kit
