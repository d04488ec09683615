/*
 * Runs sharecache::removeServer against a table of stored lists and compares what is stored
 * afterwards. A row gets its own temporary directory and Settings, so nothing carries over between
 * rows. The rows mix readable, unreadable and missing lists to show that the two lists are treated
 * separately: one that can't be read doesn't stop the other from being filtered.
 */
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "services/auth/ShareCaches.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace tarvik::services;
using tarvik::model::Settings;

namespace {

const QByteArray kWorlds = R"([{"id":"wa","name":"A","serverURL":"https://a.example"},)"
                           R"({"id":"wb","name":"B","serverURL":"https://b.example"}])";
const QByteArray kWorldsLeft = R"([{"id":"wb","name":"B","serverURL":"https://b.example"}])";
const QByteArray kScenes = R"([{"id":"sa","name":"S","icon":"i","orgId":"wa","orgName":"A",)"
                           R"("serverURL":"https://a.example"}])";
// The single scene belongs to the removed server, so filtering leaves an empty array stored, not a
// missing key.
const QByteArray kNoScenes = "[]";
// A list of records missing a required key, and data that is not a list.
const QByteArray kForeignWorlds = R"([{"id":"wa","serverURL":"https://a.example"}])";
const QByteArray kForeignScenes = R"({"scenes":[]})";

} // namespace

TEST(ShareCacheTest, RemovingAServerLeavesUnreadableListsAsStored) {
    struct Case {
        const char* name;
        std::optional<QByteArray> worlds, scenes;           // stored before
        std::optional<QByteArray> worldsAfter, scenesAfter; // stored after
        // Whether a timestamp exists afterwards: true as soon as one of the two lists could be
        // filtered, false when neither could.
        bool stamped;
    };
    const Case cases[] = {
        {"both readable", kWorlds, kScenes, kWorldsLeft, kNoScenes, true},
        {"worlds unreadable", kForeignWorlds, kScenes, kForeignWorlds, kNoScenes, true},
        {"scenes unreadable", kWorlds, kForeignScenes, kWorldsLeft, kForeignScenes, true},
        {"both unreadable", kForeignWorlds, kForeignScenes, kForeignWorlds, kForeignScenes, false},
        {"scenes missing", kWorlds, std::nullopt, kWorldsLeft, std::nullopt, true},
        {"nothing stored", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        Settings shared(dir.path(), Settings::Kind::shared);
        tarvik::model::ManualClock clock;
        // An absent value leaves its key unset, which keeps "missing" apart from "stored but
        // unreadable".
        if (c.worlds)
            shared.setData(sharecache::kOrgsKey, *c.worlds);
        if (c.scenes)
            shared.setData(sharecache::kScenesKey, *c.scenes);

        sharecache::removeServer(shared, QStringLiteral("https://a.example"), clock);
        EXPECT_EQ(shared.data(sharecache::kOrgsKey), c.worldsAfter);
        EXPECT_EQ(shared.data(sharecache::kScenesKey), c.scenesAfter);
        EXPECT_EQ(shared.contains(sharecache::kTimestampKey), c.stamped);
    }
}
