// Server records to application records, from small pieces of server JSON, and the converted
// records through the application's own JSON form and back.
#include "../APITestSupport.h"

#include "api/fetch/ServerConversion.h"

namespace tarvik::api::test {
namespace {

using model::TKDate;

// T can't be deduced from the bytes, so each call names the server record it wants. This is the
// shared decoder, which accepts snake_case keys beside camelCase ones, as the member records below
// rely on.
template <class T> T decode(const QByteArray& json) {
    return model::sharedJSONDecoder().decode<T>(json);
}

// A fixed "now" far from every date in the fixtures.
const TKDate kNow = TKDate::fromReference(900000000.0);

// For the literals in these tests: the parse result is dereferenced unchecked, so the text has to
// be a full time with a zone.
TKDate iso(const char* text) {
    return *model::parseISO8601Flexible(QString::fromUtf8(text));
}

TEST(ServerConversionTest, ParseDate) {
    struct Case {
        const char* text;
        std::optional<double> unix; // none: "now"
    };
    // A text counts as a time only with a date, a time and a zone. Offsets are worked in:
    // 14:30:05+02:00 is 12:30:05Z, and 12:30:05.5-01:00 is 13:30:05.5Z, 3600.5 seconds after the
    // second row. A bare date or a time without a zone would be a guess, so it gives the "now"
    // passed in, as unreadable text does.
    const Case cases[] = {
        {"2024-05-01T12:30:05.250Z", 1714566605.25},
        {"2024-05-01T12:30:05Z", 1714566605.0}, // a time without fraction is that time
        {"2024-05-01T14:30:05+02:00", 1714566605.0},
        {"2024-05-01T12:30:05.5-01:00", 1714570205.5},
        {"2024-05-01", std::nullopt},
        {"2024-05-01T12:30:05", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TKDate d = parseDate(QString::fromUtf8(c.text), kNow);
        if (c.unix)
            EXPECT_DOUBLE_EQ(d.unixSeconds(), *c.unix);
        else
            EXPECT_EQ(d, kNow);
    }
}

// The %1 before the closing brace is where world() puts further members.
const char* kWorld = R"({"id":"w1","name":"Studio","slug":"studio","isArchived":true,
    "featureFlags":{"debug_logging":true},"createdAt":"2024-05-01T12:00:00.000Z","updatedAt":"2024-05-02T12:00:00Z"%1})";

// `extra` is empty or starts with a comma, since it follows the last member of the record.
QByteArray world(const char* extra) {
    return QString::fromUtf8(kWorld).arg(QString::fromUtf8(extra)).toUtf8();
}

TEST(ServerConversionTest, WorldKeepsWhatTheServerSays) {
    const auto plain = sceneFromOrganization(decode<ServerOrganization>(world("")), kNow);
    EXPECT_EQ(plain.id, QStringLiteral("w1"));
    // A world is the top of the tree, so it has neither a parent nor a root. The optional fields
    // the record leaves out stay empty, while those checked next get a default: the icon "cube"
    // and true for approval, visibility and notification.
    EXPECT_FALSE(plain.parentId || plain.rootSceneId || plain.lastAgentId || plain.metadata ||
                 plain.lastActivityAt);
    EXPECT_EQ(plain.iconName, QStringLiteral("cube"));
    EXPECT_TRUE(plain.isArchived);
    EXPECT_TRUE(plain.requireApproval);
    EXPECT_TRUE(plain.isVisibleToOrg);
    EXPECT_TRUE(plain.notifyOnComplete);
    EXPECT_FALSE(plain.hooks || plain.theme);
    // The flag's name is data, not a field name, so it keeps its underscore through a decoder that
    // understands snake_case keys.
    EXPECT_EQ(plain.featureFlags.flags, (std::map<QString, bool>{{QStringLiteral("debug_logging"), true}}));
    EXPECT_EQ(plain.createdAt, iso("2024-05-01T12:00:00Z"));
    EXPECT_EQ(plain.updatedAt, iso("2024-05-02T12:00:00Z"));
    EXPECT_TRUE(plain.description.isEmpty());
    EXPECT_TRUE(plain.accountId.isEmpty());

    // The same fields, now sent. An empty iconName is a value and isn't replaced by "cube", and an
    // empty hook list stays apart from a hook that isn't named: on_job_failed is a list with
    // nothing in it, on_job_completed is absent.
    const auto set = sceneFromOrganization(
        decode<ServerOrganization>(world(R"(,"iconName":"","isVisibleToOrg":false,"notifyOnComplete":false,
            "description":"Design studio",
            "settings":{"requireApproval":false,"theme":"dusk","hooks":{"on_job_failed":[]}})")),
        kNow);
    EXPECT_EQ(set.iconName, QString());
    EXPECT_EQ(set.description, QStringLiteral("Design studio"));
    EXPECT_FALSE(set.requireApproval);
    EXPECT_FALSE(set.isVisibleToOrg);
    EXPECT_FALSE(set.notifyOnComplete);
    EXPECT_EQ(set.theme, QStringLiteral("dusk"));
    ASSERT_TRUE(set.hooks);
    EXPECT_EQ(set.hooks->on_job_failed, std::vector<QString>{});
    EXPECT_FALSE(set.hooks->on_job_completed);
    EXPECT_EQ(set.sortOrder, 0);

    // The full record needs its scene and member lists, so they are put in before `extra`. The
    // temporary byte array lives until the whole return expression is done, so the pointer that
    // world() gets from it is good for that call.
    const auto full = [](const char* extra) {
        return sceneFromFullOrganization(
            decode<ServerOrganizationFull>(
                world(QByteArray(QByteArray(R"(,"scenes":[],"members":[])") + extra).constData())),
            kNow);
    };
    EXPECT_EQ(full("").sortOrder, 0);
    EXPECT_FALSE(full("").lastActivityAt);
    EXPECT_EQ(full(R"(,"sortOrder":7)").sortOrder, 7);
    EXPECT_EQ(full(R"(,"lastActivityAt":"2024-05-03T00:00:00Z")").lastActivityAt,
              iso("2024-05-03T00:00:00Z"));
    // Absent and unreadable differ: without the key there is no last activity, but with a text
    // that can't be read there was some, and its time is taken as "now".
    EXPECT_EQ(full(R"(,"lastActivityAt":"soon")").lastActivityAt, kNow);
}

// A world the store holds keeps its own value wherever the record it is listed again with carries
// none, and takes every value the record does carry.
TEST(ServerConversionTest, AHeldWorldKeepsWhatTheRecordLeavesOut) {
    // Starts from a converted world and then changes fields away from what the conversion gives
    // for a bare record, such as "star" for "cube" and false for true. A field that wasn't kept
    // would fall back to the default and be seen.
    model::TKScene held = sceneFromOrganization(decode<ServerOrganization>(world("")), kNow);
    held.description = QStringLiteral("Design studio");
    held.iconName = QStringLiteral("star");
    held.isVisibleToOrg = false;
    held.notifyOnComplete = false;
    held.requireApproval = false;
    held.approvalRules = {model::ApprovalRule{}};
    held.lastAgentId = QStringLiteral("agent-1");
    held.sortOrder = 3;
    held.theme = QStringLiteral("dusk");
    held.guestCount = 2;
    held.isMine = true;

    const auto bare = decode<ServerOrganizationSummary>(world(""));
    // Conversion fills gaps with defaults, and afterwards a "cube" from the server looks like a
    // "cube" filled in. carriedValues therefore reads the server record itself, and keepHeldValues
    // uses its answer to choose, field by field, between the new scene and the held one.
    const model::TKScene kept =
        keepHeldValues(sceneFromOrganizationSummary(bare, kNow), carriedValues(bare), held);
    EXPECT_EQ(kept.description, QStringLiteral("Design studio"));
    EXPECT_EQ(kept.iconName, QStringLiteral("star"));
    EXPECT_FALSE(kept.isVisibleToOrg);
    EXPECT_FALSE(kept.notifyOnComplete);
    EXPECT_FALSE(kept.requireApproval);
    EXPECT_EQ(kept.approvalRules.size(), 1u);
    EXPECT_EQ(kept.lastAgentId, QStringLiteral("agent-1"));
    EXPECT_EQ(kept.sortOrder, 3);
    EXPECT_EQ(kept.theme, QStringLiteral("dusk"));
    EXPECT_EQ(kept.guestCount, 2);
    EXPECT_TRUE(kept.isMine);
    EXPECT_TRUE(kept.isArchived) << "the record's own value";

    // Nearly every value sent here equals the conversion's default, such as "cube", true and 0.
    // The held values still have to give way, which shows that the choice goes by whether a field
    // was sent and not by whether it differs from the default.
    const auto sent = decode<ServerOrganizationSummary>(
        world(R"(,"description":"","iconName":"cube","isVisibleToOrg":true,"notifyOnComplete":true,
            "sortOrder":0,"settings":{"requireApproval":true})"));
    const model::TKScene taken =
        keepHeldValues(sceneFromOrganizationSummary(sent, kNow), carriedValues(sent), held);
    EXPECT_EQ(taken.description, QString()) << "an empty description is a value";
    EXPECT_EQ(taken.iconName, QStringLiteral("cube"));
    EXPECT_TRUE(taken.isVisibleToOrg);
    EXPECT_TRUE(taken.notifyOnComplete);
    EXPECT_TRUE(taken.requireApproval);
    EXPECT_EQ(taken.sortOrder, 0);
    // The settings count as one piece. Once the record carries them, a theme they don't name is
    // gone and the held "dusk" isn't kept, whereas the bare record above, without settings, left
    // it alone.
    EXPECT_FALSE(taken.theme) << "settings without a theme have none";
    EXPECT_EQ(taken.approvalRules.size(), 1u) << "no record carries the rules";
}

TEST(ServerConversionTest, SceneRowsMapAlike) {
    const QByteArray shared =
        R"({"id":"s1","parentId":"w1","rootSceneId":"w1","name":"Launch","description":"d",
        "tint":"#fff","isArchived":false,"notifyOnComplete":false,"settings":{"requireApproval":false},
        "metadata":{"k_1":"v"},"lastAgentId":"ag","sortOrder":3,"createdAt":"2024-05-01T12:00:00Z",
        "updatedAt":"bad","guestCount":2,"guest":true,"mine":true})";
    // One JSON text read as three record types must give the same scene, so that it doesn't matter
    // which answer a scene arrived in. The text leaves out icon, slug and visibility to test the
    // defaults, and its updatedAt is unreadable, so it becomes "now".
    const model::TKScene scenes[] = {
        sceneFromServer(decode<ServerScene>(shared), kNow),
        sceneFromServerSummary(decode<ServerSceneSummary>(shared), kNow),
        sceneFromServerFull(decode<ServerSceneFull>(shared), kNow),
    };
    for (const auto& s : scenes) {
        EXPECT_EQ(s.parentId, QStringLiteral("w1"));
        EXPECT_EQ(s.iconName, QStringLiteral("cube"));
        EXPECT_EQ(s.slug, QString());
        EXPECT_TRUE(s.isVisibleToOrg);
        EXPECT_FALSE(s.notifyOnComplete);
        EXPECT_FALSE(s.requireApproval);
        EXPECT_EQ(s.sortOrder, 3);
        EXPECT_EQ(s.createdAt, iso("2024-05-01T12:00:00Z"));
        EXPECT_EQ(s.updatedAt, kNow);
        EXPECT_FALSE(s.lastActivityAt);
        EXPECT_EQ(s.guestCount, 2);
        EXPECT_TRUE(s.viewerIsGuest);
        EXPECT_TRUE(s.isMine);
        ASSERT_TRUE(s.metadata);
        // Like a feature flag's name, a metadata key is data and keeps its underscore.
        EXPECT_TRUE(s.metadata->contains(QStringLiteral("k_1")));
        EXPECT_TRUE(s.featureFlags.flags.empty());
    }
}

TEST(ServerConversionTest, Jobs) {
    // `extra` goes into the middle of the record, so each piece has to end with a comma, the other
    // way round from world(). The record names the scene "other" and the status "done"; neither is
    // taken over. The scene is the one passed in, and the status follows from isDone.
    const auto job = [](const char* extra) {
        const QByteArray json = QByteArray(R"({"id":"j1","sceneId":"other","status":"done",)") + extra +
                                R"("createdAt":"2024-05-01T12:00:00.5Z","updatedAt":"x"})";
        return jobFromConversation(decode<ServerConversation>(json), QStringLiteral("s1"), kNow);
    };
    const char* threeMessages =
        R"("messages":[{"role":"user","content":"a"},{"role":"user","content":"b"},{"role":"user","content":"c"}],)";

    const auto bare = job("");
    EXPECT_EQ(bare.sceneId, QStringLiteral("s1"));
    // A missing title becomes "Untitled", but an empty one that was sent stays empty, as checked
    // below.
    EXPECT_EQ(bare.title, QStringLiteral("Untitled"));
    EXPECT_EQ(bare.status, model::JobStatus::active); // the status text is not read
    EXPECT_EQ(bare.messageCount, 0);
    EXPECT_FALSE(bare.autoApprove || bare.isArchived);
    EXPECT_FALSE(bare.nextRunAt || bare.origin || bare.layerId || bare.promotedAt || bare.promotedBy);
    EXPECT_DOUBLE_EQ(bare.createdAt.unixSeconds(), 1714564800.5);
    EXPECT_EQ(bare.updatedAt, kNow);

    EXPECT_EQ(job(R"("title":"",)").title, QString());
    EXPECT_EQ(job(threeMessages).messageCount, 3);
    // A count that is sent wins over the length of the message list, even a count of 0 beside
    // three messages. The list is counted only when there is no messageCount.
    EXPECT_EQ(job(QByteArray(QByteArray(threeMessages) + R"("messageCount":0,)").constData()).messageCount,
              0);
    EXPECT_EQ(job(R"("messages":[],)").messageCount, 0);
    EXPECT_EQ(job(R"("isDone":true,)").status, model::JobStatus::done);
    EXPECT_EQ(job(R"("isDone":false,)").status, model::JobStatus::active);
    // The short user name is preferred for display, and the full name is used when there is none.
    EXPECT_EQ(job(R"("userName":"Ada L","userUsername":"ada",)").userName, QStringLiteral("ada"));
    EXPECT_EQ(job(R"("userName":"Ada L",)").userName, QStringLiteral("Ada L"));
    EXPECT_EQ(job(R"("nextRunAt":"2024-06-01T00:00:00Z",)").nextRunAt, iso("2024-06-01T00:00:00Z"));

    const auto rich =
        job(R"("runStatus":"running","parentJobId":"p","agentId":"a","autoApprove":true,"isArchived":true,
        "prompt":"go","assetIds":["c1"],"affectedAssetIds":[],"lastMessage":"m","userId":"u","userAvatarUrl":"av",
        "agentIcon":"i","agentColor":"c","agentName":"n",)");
    EXPECT_EQ(rich.runStatus, QStringLiteral("running"));
    EXPECT_TRUE(rich.autoApprove && rich.isArchived);
    EXPECT_EQ(rich.assetIds, std::vector<QString>{QStringLiteral("c1")});
    // A list that was sent empty stays a list and isn't turned into an absent one.
    EXPECT_EQ(rich.affectedAssetIds, std::vector<QString>{});
    EXPECT_EQ(rich.agentName, QStringLiteral("n"));
}

TEST(ServerConversionTest, Members) {
    struct Case {
        const char* role;
        model::MemberRole expected;
    };
    // Roles are matched by exact spelling, and whatever isn't known becomes member. So "Admin"
    // with a capital gives no admin rights, and an unknown word doesn't fail the record.
    const Case roles[] = {{"owner", model::MemberRole::owner},   {"admin", model::MemberRole::admin},
                          {"member", model::MemberRole::member}, {"viewer", model::MemberRole::viewer},
                          {"Admin", model::MemberRole::member},  {"guest", model::MemberRole::member}};
    for (const auto& c : roles) {
        SCOPED_TRACE(c.role);
        // The values follow the order in which the record declares its fields, so a field added or
        // moved there has to be matched here.
        ServerSceneMember m{QStringLiteral("m"),
                            QStringLiteral("s"),
                            std::nullopt,
                            QString::fromUtf8(c.role),
                            QStringLiteral("2024-05-01T12:00:00Z"),
                            std::nullopt,
                            std::nullopt,
                            std::nullopt,
                            QStringLiteral("N"),
                            std::nullopt,
                            std::nullopt};
        EXPECT_EQ(memberFromServer(m, kNow).role, c.expected);
    }

    // Snake_case and camelCase keys are mixed on purpose, as in scene_id beside invitedAt; both
    // have to reach the same fields. `extra` starts with a comma.
    const auto member = [](const char* extra) {
        return memberFromServer(
            decode<ServerSceneMember>(QByteArray(R"({"id":"m1","scene_id":"s1","role":"admin",
            "invitedAt":"2024-05-01T12:00:00Z","name":"Grace","github_id":"g1","githubUsername":"grace",
            "email":"g@x","avatar_url":"https://a/b")") +
                                      extra + "}"),
            kNow);
    };
    // Without a userId and a join time the member has been invited but hasn't joined. The missing
    // id becomes an empty string, while the missing time stays absent.
    const auto pending = member("");
    EXPECT_EQ(pending.userId, QString());
    EXPECT_FALSE(pending.joinedAt);
    EXPECT_EQ(pending.sceneId, QStringLiteral("s1"));
    EXPECT_EQ(pending.githubId, QStringLiteral("g1"));
    EXPECT_EQ(pending.avatarUrl, QStringLiteral("https://a/b"));
    EXPECT_EQ(pending.invitedAt, iso("2024-05-01T12:00:00Z"));
    EXPECT_EQ(member(R"(,"userId":"u1","joinedAt":"2024-05-02T00:00:00.000Z")").joinedAt,
              iso("2024-05-02T00:00:00Z"));
    // An unreadable join time still says that the member joined, so it becomes "now". Leaving it
    // empty would turn the member back into a pending one.
    EXPECT_EQ(member(R"(,"joinedAt":"not a time")").joinedAt, kNow);
    EXPECT_EQ(member(R"(,"invitedAt":"later")").invitedAt, kNow);
}

TEST(ServerConversionTest, Cells) {
    // The smallest cell that reads. Absent fields are treated in three ways: description and
    // externalId become empty strings, the latter inside a filled optional; createdAt becomes
    // "now"; the other times, the type and the payload stay absent.
    const auto bare = assetFromServer(decode<ServerAsset>(R"({"id":"c1","name":"N"})"), kNow);
    EXPECT_EQ(bare.description, QString());
    ASSERT_TRUE(bare.externalId);
    EXPECT_EQ(*bare.externalId, QString());
    EXPECT_EQ(bare.createdAt, kNow);
    EXPECT_FALSE(bare.refreshedAt || bare.updatedAt || bare.type || bare.widgetData);

    // The log sink is shared by the whole process, so it is taken off again right after the
    // conversion; otherwise later tests would write into this capture.
    auto capture = std::make_shared<LogCapture>();
    model::setLogSink(capture);
    const auto rich = assetFromServer(decode<ServerAsset>(R"({"id":"c2","name":"Build","type":"tarvik/metric",
        "description":"d","externalId":"e","externalUrl":"https://x","accountId":"acc","sceneOwnerId":"o",
        "createdAt":"nope","orgId":"w","userId":"u","updatedAt":"2024-05-01T12:00:00Z",
        "refreshedAt":"2024-05-01T12:00:00.125Z","icon":"hammer","color":"#000","group":"g","layerId":"l",
        "layerSlug":"ls","layerValue":"lv","is_managed":true,"is_infrastructure":true,"linkShared":true,
        "viewConfig":{"widget_size":2,"widget_rows":1},
        "widgetData":{"type":"metric","label":"L","selfTitled":true,"toolbar":[{"id":"t","title":"T"}],
                      "availableViews":[{"id":"v"}]}})"),
                                      kNow);
    model::setLogSink(nullptr);
    // The payload without "value" is reported once, although other parts are still read out of the
    // same widgetData.
    EXPECT_EQ(capture->entries().size(), 1u);
    EXPECT_EQ(rich.createdAt, kNow);
    EXPECT_EQ(rich.updatedAt, iso("2024-05-01T12:00:00Z"));
    EXPECT_EQ(rich.refreshedAt, iso("2024-05-01T12:00:00.125Z"));
    EXPECT_FALSE(rich.widgetData); // rejected: no "value"
    // The title flag and the toolbar are read apart from the payload and outlive its rejection.
    // The view list, whose one entry has nothing but an id, isn't usable and stays absent.
    EXPECT_TRUE(rich.selfTitled);
    ASSERT_EQ(rich.toolbarActions.size(), 1u);
    EXPECT_FALSE(rich.availableViews);
    // The record sends true for both of these, but the converted cell keeps them false.
    EXPECT_FALSE(rich.isInfrastructure);
    EXPECT_FALSE(rich.linkShared);
    EXPECT_EQ(rich.type, QStringLiteral("tarvik/metric"));
    EXPECT_EQ(rich.externalUrl, QStringLiteral("https://x"));
    EXPECT_EQ(rich.sceneOwnerId, QStringLiteral("o"));
    EXPECT_EQ(rich.layerValue, QStringLiteral("lv"));
    ASSERT_TRUE(rich.viewConfig);
}

// Converted records go to the disk cache in the application's own JSON form; reading them back
// must give the same records.
TEST(ServerConversionTest, ConvertedRecordsSurviveTheirOwnJSONForm) {
    const auto& encoder = model::sharedJSONEncoder();
    const auto& decoder = model::sharedJSONDecoder();

    // The creation time has a fraction of a quarter second, so a form that wrote whole seconds
    // would fail the comparison.
    const auto job =
        jobFromConversation(decode<ServerConversation>(R"({"id":"j1","title":"Plan","isDone":true,
        "runStatus":"completed","assetIds":["c1","c2"],"userUsername":"ada","messageCount":4,
        "nextRunAt":"2024-06-01T08:00:00Z","createdAt":"2024-05-01T12:00:00.250Z","updatedAt":"2024-05-01T13:00:00Z"})"),
                            QStringLiteral("s1"), kNow);
    EXPECT_EQ(decoder.decode<model::Job>(encoder.encode(job)), job);

    const auto member = memberFromServer(decode<ServerSceneMember>(R"({"id":"m1","sceneId":"s1","userId":"u1",
        "role":"viewer","invitedAt":"2024-05-01T12:00:00Z","joinedAt":"2024-05-01T12:05:00Z","name":"Ada",
        "email":"a@x"})"),
                                         kNow);
    EXPECT_EQ(decoder.decode<model::SceneMember>(encoder.encode(member)), member);

    const auto cell = assetFromServer(decode<ServerAsset>(R"({"id":"c1","name":"Build","type":"tarvik/metric",
        "createdAt":"2024-05-01T12:00:00Z","widgetData":{"type":"metric","value":"42","label":"Runs",
        "toolbar":[{"id":"t","title":"T"}],"selfTitled":true}})"),
                                      kNow);
    // Without this check a dropped payload would go unnoticed: two cells without one would still
    // be equal after the round trip.
    ASSERT_TRUE(cell.widgetData);
    const auto cellBack = decoder.decode<model::Asset>(encoder.encode(cell));
    EXPECT_EQ(cellBack, cell);

    // Icon, visibility and approval are set away from their defaults. A key lost on the way would
    // come back as "cube" or true and be seen in the field checks below.
    const auto scene = sceneFromServerFull(decode<ServerSceneFull>(R"({"id":"s1","parentId":"w1","name":"S",
        "description":"d","iconName":"flag","slug":"s","isArchived":false,"isVisibleToOrg":false,
        "settings":{"requireApproval":false,"theme":"t","hooks":{"on_call_failed":["h"]}},"sortOrder":2,
        "createdAt":"2024-05-01T12:00:00Z","updatedAt":"2024-05-01T12:00:00Z","guestCount":1,"mine":true})"),
                                           kNow);
    const auto sceneBack = decoder.decode<model::TKScene>(encoder.encode(scene));
    EXPECT_EQ(sceneBack.parentId, scene.parentId);
    EXPECT_EQ(sceneBack.iconName, scene.iconName);
    EXPECT_EQ(sceneBack.isVisibleToOrg, scene.isVisibleToOrg);
    EXPECT_EQ(sceneBack.requireApproval, scene.requireApproval);
    EXPECT_EQ(sceneBack.hooks, scene.hooks);
    EXPECT_EQ(sceneBack.theme, scene.theme);
    EXPECT_EQ(sceneBack.sortOrder, scene.sortOrder);
    EXPECT_EQ(sceneBack.createdAt, scene.createdAt);
    EXPECT_EQ(sceneBack.guestCount, scene.guestCount);
    EXPECT_EQ(sceneBack.isMine, scene.isMine);

    // The server's member record is also written back with its own keys.
    const auto wire = decode<ServerSceneMember>(R"({"id":"m1","sceneId":"s1","role":"guest","invitedAt":"t",
        "name":"N","githubUsername":"g"})");
    // The plain encoder and decoder are used here because the keys are the server's. The
    // invitation time "t" is no date and still survives, since the server record holds its times
    // as text and they are parsed only on conversion.
    EXPECT_EQ(model::plainJSONDecoder().decode<ServerSceneMember>(model::plainJSONEncoder().encode(wire)),
              wire);
}

} // namespace
} // namespace tarvik::api::test
