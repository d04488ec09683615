/*
 * Covers the payloads for documents, consoles, calendars, maps, images, videos, galleries and 3D
 * scenes, and the toolbar a cell may carry. Most cases check which fields are required and that a
 * decoded value survives being written and read again. Document text gets the closest look,
 * because it is stored as UTF-8 bytes yet must behave like a QString. Sessions, events and gallery
 * images stay raw JSON, so their members keep their spelling. The toolbar is the lenient case,
 * where an unreadable list becomes an empty one.
 */
#include "PayloadTesting.h"

#include "model/widgets/CalendarWidgetData.h"
#include "model/widgets/CellToolbar.h"
#include "model/widgets/ConsoleWidgetData.h"
#include "model/widgets/DocumentWidgetData.h"
#include "model/widgets/GalleryWidgetData.h"
#include "model/widgets/ImageWidgetData.h"
#include "model/widgets/MapWidgetData.h"
#include "model/widgets/Scene3DWidgetData.h"
#include "model/widgets/VideoWidgetData.h"

#include <gtest/gtest.h>

using namespace tarvik::model;
using namespace tarvik::model::test;

namespace {

TEST(DocumentWidgetData, EveryFieldOptionalAndKeptWhole) {
    // A payload with nothing but its type equals a default-made value, so no field gets an
    // invented default.
    EXPECT_EQ(decodeJSON<DocumentWidgetData>(R"({"type":"document"})"), DocumentWidgetData{});
    // Snake-case and camel-case keys are mixed on purpose: word_count and readingTimeMinutes are
    // both read from one payload.
    const auto d =
        decodeJSON<DocumentWidgetData>(R"({"content":"Hello","title":"T","subtitle":"S","word_count":1,
        "readingTimeMinutes":2,"tags":["a"],"source_url":"https://s","updatedAt":"2025-01-01T00:00:00Z","format":"markdown"})");
    EXPECT_EQ(d.wordCount, 1);
    EXPECT_EQ(d.sourceUrl, QStringLiteral("https://s"));
    EXPECT_EQ(roundTrip(d), d);
    // Optional does not mean lenient: a field that is present with the wrong type fails the
    // payload.
    EXPECT_FALSE(decodes<DocumentWidgetData>(R"({"wordCount":"1"})"));
    EXPECT_FALSE(decodes<DocumentWidgetData>(R"({"title":2})"));
    EXPECT_FALSE(decodes<DocumentWidgetData>(R"({"content":["Hello"]})"));
}

TEST(DocumentWidgetData, TheTextReadsAsWrittenAndComparesAsTextsInRecordsDo) {
    // The text is kept as its bytes: it must read back whole, also past ASCII, and written again.
    const auto d = decodeJSON<DocumentWidgetData>(
        R"({"content":"# Caf\u00e9 \ud83d\ude80\nZ\u00fcrich, \u65e5\u672c\u8a9e","title":"T"})");
    ASSERT_TRUE(d.content);
    EXPECT_EQ(d.content->text(), QStringLiteral("# Café 🚀\nZürich, 日本語"));
    EXPECT_EQ(roundTrip(d), d);
    EXPECT_EQ(decodeJSON<DocumentWidgetData>(R"({"content":""})").content->text(), QString());
    // Checked apart from the line above, because a null QString compares equal to an empty one.
    EXPECT_FALSE(decodeJSON<DocumentWidgetData>(R"({"content":""})").content->text().isNull());
    // Canonically equivalent texts are equal and hash alike, as a record's QStrings do; others differ.
    const auto note = [](const QString& text) {
        DocumentWidgetData n;
        n.content = Utf8Text(text);
        return n;
    };
    const auto composed = note(QStringLiteral("caf\u00e9"));
    const auto decomposed = note(QStringLiteral("cafe\u0301"));
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(hashOf(composed), hashOf(decomposed));
    EXPECT_NE(composed, note(QStringLiteral("cafe")));
    // A text that is present must differ from no content at all.
    EXPECT_NE(composed, DocumentWidgetData{});
}

TEST(DocumentWidgetData, AByteOrderMarkAtTheTextsStartReadsAsItAlwaysHas) {
    // A text read from the bytes has always dropped a byte order mark at their start (one, not a
    // second), and a text that begins with that character has kept it. Kept as bytes, each must read,
    // compare, tell its emptiness and be written as that text does.
    const QChar mark(0xFEFF);
    // One leading mark is dropped on decoding, so two leave one, and a mark alone leaves an empty
    // text. A mark further in is ordinary text and stays.
    const struct {
        const char* json;
        QString text;
    } read[] = {
        {R"({"content":"\ufeffabc"})", QStringLiteral("abc")},
        {R"({"content":"\ufeff\ufeffabc"})", mark + QStringLiteral("abc")},
        {R"({"content":"\ufeff"})", QString()},
        {R"({"content":"a\ufeffb"})", QStringLiteral("a") + mark + QStringLiteral("b")},
    };
    for (const auto& c : read) {
        const auto d = decodeJSON<DocumentWidgetData>(c.json);
        ASSERT_TRUE(d.content) << c.json;
        EXPECT_EQ(d.content->text(), c.text) << c.json;
        EXPECT_EQ(d.content->isEmpty(), c.text.isEmpty()) << c.json;
        // The same text made in code, where nothing is dropped. In the second row the decoded
        // value began with two marks and this one with one, yet both read as one mark and "abc",
        // so they must be equal, hash alike and be written alike.
        DocumentWidgetData made;
        made.content = Utf8Text(c.text);
        EXPECT_EQ(made.content->text(), c.text) << c.json;
        EXPECT_EQ(d, made) << c.json;
        EXPECT_EQ(hashOf(d), hashOf(made)) << c.json;
        EXPECT_EQ(encodeObject(d), encodeObject(made)) << c.json;
        // Written and read again as a text field is: a character at the start that reads as a mark goes.
        EXPECT_EQ(roundTrip(d).content->text(), QString::fromUtf8(c.text.toUtf8())) << c.json;
    }
}

TEST(ConsoleWidgetData, SessionsAreKeptUntouched) {
    const auto d = decodeJSON<ConsoleWidgetData>(
        R"({"type":"console","sessions":[{"session_id":"s1","lines":[{"text":"$ ls"}]},{"name":"two"}]})");
    ASSERT_EQ(d.sessions.size(), 2u);
    // The key keeps its snake-case spelling, as members of a session are not mapped to fields.
    EXPECT_TRUE(d.sessions[0].members.json().as_object().contains("session_id"));
    // A list of sessions writes on its own as an array of objects, members as they came.
    const auto array = sharedJSONEncoder().encodeValue(d.sessions);
    EXPECT_EQ(array, parseJSON(std::string_view(
                         R"([{"session_id":"s1","lines":[{"text":"$ ls"}]},{"name":"two"}])")));
    EXPECT_EQ(roundTrip(d), d);
    EXPECT_TRUE(decodeJSON<ConsoleWidgetData>(R"({})").sessions.empty());
    // A session's members are free, but each session must itself be an object.
    EXPECT_FALSE(decodes<ConsoleWidgetData>(R"({"sessions":["not an object"]})"));
}

TEST(TimePlaceMediaPayloads, RequiredUrlsAndRoundTrips) {
    // Image and 3D scene cannot do without a url, and null does not count as one. A video decodes
    // even from an empty object.
    EXPECT_FALSE(decodes<ImageWidgetData>(R"({"title":"no url"})"));
    EXPECT_FALSE(decodes<Scene3DWidgetData>(R"({"url":null})"));
    EXPECT_TRUE(decodes<VideoWidgetData>(R"({})"));
    EXPECT_TRUE(decodes<GalleryWidgetData>(R"({"items":[1,2]})"));

    // The bare 2 among the events is accepted and counted, since events are not interpreted on
    // reading.
    const auto cal = decodeJSON<CalendarWidgetData>(
        R"({"title":"Week","events":[{"start":"x","Title":"Standup"},2],"url":"u"})");
    EXPECT_EQ(cal.events.size(), 2u);
    EXPECT_EQ(roundTrip(cal), cal);
    EXPECT_EQ(encodeObject(cal).at("events").as_array()[0].as_object().count("Title"),
              1u); // raw members stay raw
    EXPECT_TRUE(decodeJSON<CalendarWidgetData>(R"({})").events.empty());
    // The elements are free, but the container is not: events must be an array, and so must the
    // gallery's images further down.
    EXPECT_FALSE(decodes<CalendarWidgetData>(R"({"events":{}})"));

    const auto map = decodeJSON<MapWidgetData>(R"({"pins":[{"lat":1.5,"lon":2}],"url":"https://m"})");
    EXPECT_EQ(roundTrip(map), map);
    const auto img = decodeJSON<ImageWidgetData>(R"({"url":"https://i","title":"Pic"})");
    EXPECT_EQ(roundTrip(img), img);
    const auto video = decodeJSON<VideoWidgetData>(
        R"({"title":"Talk","author":"Ada","url":"https://v/t.mp4","thumbnail_url":"https://v/t.png"})");
    // The snake-case key lands in the camel-case field.
    EXPECT_EQ(video.thumbnailUrl, QStringLiteral("https://v/t.png"));
    EXPECT_EQ(roundTrip(video), video);
    const auto gallery =
        decodeJSON<GalleryWidgetData>(R"({"images":["https://i/1.png",{"url":"https://i/2.png"},3]})");
    EXPECT_EQ(gallery.images.size(), 3u); // raw until the gallery view reads them
    EXPECT_EQ(roundTrip(gallery), gallery);
    EXPECT_FALSE(decodes<GalleryWidgetData>(R"({"images":"https://i/1.png"})"));
    const auto scene = decodeJSON<Scene3DWidgetData>(R"({"url":"https://s.glb"})");
    EXPECT_EQ(roundTrip(scene), scene);
}

TEST(CellToolbar, PeekDropsAnUnreadableList) {
    // One bad action empties the toolbar: in the fourth row "a" is complete, but "b" has no title,
    // so the result is 0, not 1. A toolbar that is missing, null or not a list also gives 0.
    struct Case {
        const char* json;
        std::size_t actions;
    } cases[] = {
        {R"({})", 0},
        {R"({"toolbar":null})", 0},
        {R"({"toolbar":"x"})", 0},
        {R"({"toolbar":[{"id":"a","title":"A"},{"id":"b"}]})", 0},
        {R"({"toolbar":[{"id":"a","title":"A","destructive":"yes"}]})", 0},
        {R"({"toolbar":[{"id":"a","title":"A","icon":"i","confirm":"c","destructive":true},{"id":"b","title":"B"}]})",
         2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeJSON<CellToolbarPeek>(c.json).actions.size(), c.actions) << c.json;
    // The leniency covers the toolbar member alone; a payload that is not an object still fails.
    EXPECT_FALSE(decodes<CellToolbarPeek>("3"));

    const auto a = decodeJSON<CellToolbarAction>(R"({"id":"a","title":"A","confirm":"Sure?"})");
    // Icon and destructive were not sent and stay out of the output, so an unset flag is not
    // written as false.
    EXPECT_EQ(keysOf(encodeObject(a)), (std::vector<std::string>{"id", "title", "confirm"}));
    EXPECT_EQ(roundTrip(a), a);
}

} // namespace
