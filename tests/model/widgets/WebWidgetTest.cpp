/*
 * Covers the web payload: which JSON it accepts, how its list of pages and its starting page are
 * worked out, when it is drawn as a browser cell, and what it writes back. The page tests decode
 * first and then change a field directly to reach further cases.
 */
#include "PayloadTesting.h"

#include "model/widgets/WebWidgetData.h"

#include <gtest/gtest.h>

using namespace tarvik::model;
using namespace tarvik::model::test;

namespace {

// The url must be present and a string, though it may be empty. The initial page must be a whole
// number, and one bad entry in pages or items fails the whole payload.
TEST(WebWidgetData, DecodingRules) {
    struct Case {
        const char* json;
        bool ok;
    } cases[] = {
        {R"({"type":"web","url":""})", true},
        {R"({"type":"web"})", false},
        {R"({"url":null})", false},
        {R"({"url":3})", false},
        {R"({"url":"u","initialPage":1.5})", false},
        {R"({"url":"u","initialPage":2})", true},
        {R"({"url":"u","browser":"true"})", false},
        {R"({"url":"u","pages":[{"title":"no url"}]})", false},
        {R"({"url":"u","pages":[{"url":"p","title":null}]})", true},
        {R"({"url":"u","items":[{"subtitle":"no title"}]})", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodes<WebWidgetData>(c.json), c.ok) << c.json;
}

TEST(WebWidgetData, PageListAndInitialPage) {
    // With an empty or absent page list, the payload's own url and title serve as the single page.
    const auto single = decodeJSON<WebWidgetData>(R"({"url":"https://a","title":"A","pages":[]})");
    ASSERT_EQ(single.pageList().size(), 1u);
    EXPECT_EQ(single.pageList()[0], (WebWidgetPage{QStringLiteral("https://a"), QStringLiteral("A")}));
    EXPECT_EQ(decodeJSON<WebWidgetData>(R"({"url":"https://a"})").pageList().size(), 1u);

    auto paged =
        decodeJSON<WebWidgetData>(R"({"url":"https://own","pages":[{"url":"1"},{"url":"2"},{"url":"3"}]})");
    const auto pages = paged.pageList();
    ASSERT_EQ(pages.size(), 3u);
    // Once pages are given, the payload's own url is not added to them.
    EXPECT_EQ(pages[0].url, QStringLiteral("1"));

    // The index is clamped to the list: with three pages, -2 gives 0 and 7 gives 2, the last one.
    struct Case {
        std::optional<qint64> initial;
        qint64 index;
    } cases[] = {{std::nullopt, 0}, {-2, 0}, {1, 1}, {7, 2}};
    for (const auto& c : cases) {
        paged.initialPage = c.initial;
        EXPECT_EQ(paged.initialPageIndex(pages), c.index);
    }
}

TEST(WebWidgetData, BrowserFlagAndRoundTrip) {
    EXPECT_FALSE(decodeJSON<WebWidgetData>(R"({"url":"u"})").drawsAsBrowserCell());
    EXPECT_FALSE(decodeJSON<WebWidgetData>(R"({"url":"u","browser":false})").drawsAsBrowserCell());
    EXPECT_TRUE(decodeJSON<WebWidgetData>(R"({"url":"u","browser":true})").drawsAsBrowserCell());

    const auto nulls = decodeJSON<WebWidgetData>(R"({"url":"u","title":null,"shareUrl":"s"})");
    EXPECT_EQ(keysOf(plainJSONEncoder().encodeValue(nulls).as_object()),
              (std::vector<std::string>{"url", "shareUrl"}));

    const auto full = decodeJSON<WebWidgetData>(R"({"url":"u","shareUrl":"s","title":"t","subtitle":"st",
        "pages":[{"url":"p","title":"pt"}],"initialPage":0,"showPageIndicator":true,"browser":false,"userAgent":"ua",
        "items":[{"title":"i"}]})");
    EXPECT_EQ(roundTrip(full), full);
    // Equality has to take in the indicator flag, or a change to it alone would go unnoticed.
    auto other = full;
    other.showPageIndicator = false;
    EXPECT_NE(other, full);
}

} // namespace
