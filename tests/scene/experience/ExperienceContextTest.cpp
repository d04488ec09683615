// The object an experience page is given, the message records it sends back, and the texts of the
// sizes and modes.
#include "model/coding/CodingJSON.h"
#include "scene/experience/ExperienceRecords.h"
#include "widgets/web/experience/ExperienceBridge.h"
#include "widgets/web/experience/ExperienceMessage.h"

#include <QJSEngine>

#include <gtest/gtest.h>

#include <limits>

namespace tarvik::scene::experience {
namespace {

using namespace Qt::Literals::StringLiterals;

// `extraFields` is pasted in after the last entry of "fields" and before the closing braces, so it
// must begin with a comma, as in `, "done": true`. The null "doneAt" sits inside the free-form
// fields on purpose: the test on nulls relies on it.
model::Asset todoAsset(const std::string& extraFields = {}) {
    return model::sharedJSONDecoder().decode<model::Asset>(
        R"({"id": "a-todo", "name": "Chores", "type": "tarvik/todolist", "createdAt": "2026-01-01T00:00:00.000Z",
            "updatedAt": "2026-01-02T00:00:00.000Z",
            "fields": {"content_updated_at": "x", "dueDate": "2026-02-01", "todos": [{"doneAt": null}])" +
        extraFields + "}}");
}

// Parsing throws on malformed text, which fails the test that called it.
boost::json::object parsed(const QByteArray& json) {
    return boost::json::parse(std::string_view(json.constData(), std::size_t(json.size()))).as_object();
}

// An empty `userId` stands for a member without an account, and a null `handle` leaves the GitHub
// name unset, which is not the same as an empty one.
model::SceneMember member(const char* id, const char* userId, const char* name,
                          const char* handle = nullptr) {
    model::SceneMember m;
    m.id = QString::fromUtf8(id);
    m.userId = QString::fromUtf8(userId);
    m.name = QString::fromUtf8(name);
    if (handle)
        m.githubUsername = QString::fromUtf8(handle);
    return m;
}

// Searches depth first through objects and arrays and stops at the first null. Empty containers
// and other plain values count as free of nulls.
bool anyNull(const boost::json::value& v) {
    if (v.is_null())
        return true;
    if (v.is_object()) {
        for (const auto& [k, x] : v.get_object())
            if (anyNull(x))
                return true;
    }
    if (v.is_array()) {
        for (const auto& x : v.get_array())
            if (anyNull(x))
                return true;
    }
    return false;
}

TEST(ExperienceContext, KeysInSnakeCaseFieldKeysAsStoredAndNoNulls) {
    model::User user;
    user.id = u"u-ada"_s;
    user.username = u"ada"_s;
    user.email = u"ada@tarvik.test"_s;
    ContextInputs in;
    in.asset = todoAsset();
    in.sceneId = u"s-home"_s;
    in.mode = ExperienceMode::edit;
    in.size = ExperienceSize::fullscreen;
    in.capabilities = experienceCapabilities(ExperienceMode::edit);
    in.dark = true;
    // The first member is listed under the user id; the second has none and falls back to the
    // membership id "m2". Without a handle its entry has no "handle" key at all, rather than a
    // null.
    in.members = joinedMembers({member("m1", "u-ada", "Ada", "ada-gh"), member("m2", "", "Guest")});
    in.user = user;
    const boost::json::object page = parsed(contextJson(makeContext(in)));

    EXPECT_EQ(page.at("scene_id"), "s-home");
    EXPECT_EQ(page.at("mode"), "edit");
    EXPECT_EQ(page.at("size"), "fullscreen");
    EXPECT_EQ(page.at("platform"), "macos");
    EXPECT_EQ(page.at("theme"), "dark");
    EXPECT_EQ(page.at("current_user_id"), "u-ada");
    EXPECT_EQ(page.at("capabilities"),
              boost::json::parse(R"(["readAsset","updateAsset","uploadFile","openUrl"])"));
    // The user has no name: the viewer's name is the user name.
    EXPECT_EQ(page.at("viewer"),
              boost::json::parse(R"({"id":"u-ada","name":"ada","handle":"ada","email":"ada@tarvik.test"})"));
    EXPECT_EQ(page.at("members"), boost::json::parse(R"([{"id":"u-ada","name":"Ada","handle":"ada-gh"},
                                                         {"id":"m2","name":"Guest"}])"));
    const auto& asset = page.at("asset").as_object();
    EXPECT_TRUE(asset.contains("updated_at"));
    EXPECT_TRUE(asset.at("updated_at").is_number()); // seconds since 2001
    EXPECT_FALSE(asset.contains("updatedAt"));
    const auto& fields = asset.at("fields").as_object();
    // "dueDate" would read "due_date" if the conversion to snake case also reached into the
    // free-form fields, as it does for the asset's own "updatedAt".
    EXPECT_TRUE(fields.contains("dueDate"));
    EXPECT_TRUE(fields.contains("content_updated_at"));
    // Nulls the asset holds inside its free-form fields are its own; nothing else is null.
    boost::json::object withoutFields = page;
    // Erases from a copy, so `page` and the references into it stay as they were.
    withoutFields["asset"].as_object().erase("fields");
    EXPECT_FALSE(anyNull(withoutFields));
}

// With no user set, both viewer keys are left out instead of being null, while "members" remains
// as an empty array. The theme is light because `dark` keeps its default, and preview mode grants
// two capabilities where edit mode grants four.
TEST(ExperienceContext, SignedOutHasNoViewerAndStillListsMembers) {
    ContextInputs in;
    in.asset = todoAsset();
    in.sceneId = u"s-home"_s;
    in.capabilities = experienceCapabilities(ExperienceMode::preview);
    const boost::json::object page = parsed(contextJson(makeContext(in)));
    EXPECT_FALSE(page.contains("current_user_id"));
    EXPECT_FALSE(page.contains("viewer"));
    EXPECT_EQ(page.at("members"), boost::json::array());
    EXPECT_EQ(page.at("theme"), "light");
    EXPECT_EQ(page.at("capabilities"), boost::json::parse(R"(["readAsset","openUrl"])"));
}

// (Free-form values hold no such number: reading one makes it null.)
TEST(ExperienceContext, ANumberThatIsNotFiniteMakesTheContextEmpty) {
    ContextInputs in;
    in.asset = todoAsset();
    in.asset.viewConfig.emplace();
    model::Camera3DConfig camera;
    // JSON cannot express NaN, and the camera is a typed value that keeps it until encoding. One
    // such number costs the whole context: the page gets "{}" and not a context with a gap.
    camera.azimuth = std::numeric_limits<double>::quiet_NaN();
    in.asset.viewConfig->camera3D = camera;
    EXPECT_EQ(contextJson(makeContext(in)), QByteArray("{}"));
}

// The key is the user id or, when that is empty, the membership id. The six records give u-grace,
// m-none, an empty key, m-invite, then u-grace and m-invite again. The record with the empty key
// is dropped and the two repeats are ignored, leaving three people in order of first appearance.
TEST(ExperienceContext, MembersAreListedOnceFirstRecordWinning) {
    const auto people = joinedMembers({
        member("m-scene", "u-grace", "Grace (scene)", "grace"),
        member("m-none", "", ""),          // neither a user nor a membership id: left out
        member("", "", "Nobody"),          // no key at all
        member("m-invite", "", "Charles"), // no account yet: keyed by the membership
        member("m-world", "u-grace", "Grace (world)", "g2"),
        member("m-invite", "", "Charles again"),
    });
    std::vector<QString> ids, names;
    for (const auto& p : people) {
        ids.push_back(p.id);
        names.push_back(p.name);
    }
    EXPECT_EQ(ids, (std::vector<QString>{u"u-grace"_s, u"m-none"_s, u"m-invite"_s}));
    EXPECT_EQ(names, (std::vector<QString>{u"Grace (scene)"_s, u""_s, u"Charles"_s}));
    // The handle comes from the same record as the name: "grace" from the first one, not "g2" from
    // the repeat.
    EXPECT_EQ(people[0].handle, u"grace"_s);
    EXPECT_FALSE(people[2].handle);
}

// Matching is case-sensitive and has no fallback: "Fullscreen", "Edit" and a null string give no
// value, so the caller has to choose a default.
TEST(ExperienceContext, SizesAndModesByTheirExactText) {
    EXPECT_EQ(sizeFromText(u"xlarge"_s), ExperienceSize::xlarge);
    EXPECT_EQ(sizeFromText(u"fullscreen"_s), ExperienceSize::fullscreen);
    EXPECT_FALSE(sizeFromText(u"Fullscreen"_s));
    EXPECT_FALSE(sizeFromText(QString()));
    EXPECT_EQ(modeFromText(u"detail"_s), ExperienceMode::detail);
    EXPECT_FALSE(modeFromText(u"Edit"_s));
    EXPECT_EQ(sizeText(ExperienceSize::icon), u"icon"_s);
    EXPECT_EQ(modeText(ExperienceMode::preview), u"preview"_s);
}

using widgets::web::readExperienceMessage;

TEST(ExperienceMessages, FieldsOfTheWrongKindAreEmptyAndMalformedMessagesDropped) {
    // `body` keeps the whole message, "type" included, so values without a member of their own,
    // such as "fields", are read from there.
    const auto change = readExperienceMessage(R"({"type":"change","height":240,"fields":{"a":1}})");
    ASSERT_TRUE(change);
    EXPECT_EQ(change->type, u"change"_s);
    EXPECT_EQ(change->height, 240.0);
    EXPECT_EQ(change->body.at("fields"), boost::json::parse(R"({"a":1})"));
    EXPECT_EQ(change->body.at("type"), "change");

    // The string "240" is not converted to a number, and the number 5 is not taken as a command.
    // Both are left empty, while the message itself is kept because its "type" is a string.
    const auto text =
        readExperienceMessage(R"({"type":"change","height":"240","command":5,"content":"# Hi"})");
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->height);
    EXPECT_FALSE(text->command);
    EXPECT_EQ(text->content, u"# Hi"_s);
    EXPECT_EQ(readExperienceMessage(R"({"type":"ready","height":12.5})")->height, 12.5);

    // None of these is an object with a string "type": a bare string, an empty object, a missing
    // type, a numeric type, an array and text that is not JSON.
    for (const char* bad : {R"("change")", "{}", R"({"height":1})", R"({"type":3})", "[1]", "not json"})
        EXPECT_FALSE(readExperienceMessage(bad)) << bad;
}

} // namespace
} // namespace tarvik::scene::experience

namespace tarvik::scene::experience {
namespace {

using namespace Qt::Literals::StringLiterals;

// The note page gets its Markdown as one string, quotes, backslashes and line breaks intact; a page
// without "setMarkdown" is left alone.
TEST(ExperienceMarkdown, TheScriptHandsTheTextOverIntact) {
    // Holds what tends to break a string pasted into a script: a line break, quotes, backslashes,
    // a closing script tag and U+2028, which JavaScript treats as a line terminator.
    const QString markdown = u"# Title\n\"quoted\" \\ back\\slash </script>\u2028end"_s;
    QJSEngine engine;
    // A plain global object plays the browser's window, and its `setMarkdown` stores the argument
    // so the test can read it back.
    engine.evaluate(u"var window = {tarvikExperience: {setMarkdown: function (t) { window.got = t; }}};"_s);
    const QJSValue run = engine.evaluate(widgets::web::experienceMarkdownScript(markdown));
    // The engine returns a thrown exception as the result of `evaluate`, so a script that failed
    // to parse or run shows up here.
    ASSERT_FALSE(run.isError()) << run.toString().toStdString();
    EXPECT_EQ(engine.evaluate(u"window.got"_s).toString(), markdown);

    // Here `window` has no `tarvikExperience`, so a script that called `setMarkdown` without
    // checking would end in a TypeError.
    QJSEngine bare;
    bare.evaluate(u"var window = {};"_s);
    EXPECT_FALSE(bare.evaluate(widgets::web::experienceMarkdownScript(markdown)).isError());
}

} // namespace
} // namespace tarvik::scene::experience
