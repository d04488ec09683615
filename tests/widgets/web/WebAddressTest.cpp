// Page addresses: typed or stored text to a URL, and the query items of tile and chrome pages.
#include "widgets/web/page/WebAddress.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace tarvik::widgets::web;

namespace {

// Runs tables of texts and URLs through the address helpers and compares exact results, with no
// engine or server. normalizedURL turns typed text into a URL or nothing, and isLoadableWebURL
// judges a URL by its scheme. The query helpers add an item only while its key is absent.
TEST(NormalizedURL, TrimsAndAddsHttpsOnlyWhereThereIsNoScheme) {
    struct Case {
        QString text;
        std::optional<QString> expected;
    } cases[] = {
        {u"  example.com/path \n"_s, u"https://example.com/path"_s},
        {u"\t\u2028example.com\u00a0"_s, u"https://example.com"_s},
        {u"https://example.com/a?b=1"_s, u"https://example.com/a?b=1"_s},
        {u"file:///etc/passwd"_s, u"file:///etc/passwd"_s}, // kept: callers load http(s) only
        {u"mailto:a@b.example"_s, u"mailto:a@b.example"_s},
        {u"localhost:8080/x"_s, u"https://localhost:8080/x"_s}, // a host and a port, not a scheme
        {u""_s, std::nullopt},
        {u" \n\t "_s, std::nullopt},
        {u"not a url"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto url = normalizedURL(c.text);
        // A refused text becomes nullopt on this side too, so one comparison covers a wrong
        // address, a refusal where an address was due, and the reverse.
        EXPECT_EQ(url ? std::optional(url->toString()) : std::nullopt, c.expected) << c.text.toStdString();
    }
}

TEST(LoadableWebURL, HttpAndHttpsOnly) {
    EXPECT_TRUE(isLoadableWebURL(QUrl(u"https://a.example/x"_s)));
    // QUrl lowercases the scheme as it parses, so capitals make no difference.
    EXPECT_TRUE(isLoadableWebURL(QUrl(u"HTTP://a.example"_s)));
    for (const auto& bad :
         {u"file:///tmp/x"_s, u"javascript:alert(1)"_s, u"data:text/html,x"_s, u"mailto:a@b"_s, u""_s})
        EXPECT_FALSE(isLoadableWebURL(QUrl(bad))) << bad.toStdString();
}

TEST(TileAndChromeURLs, AddTheirItemOnce) {
    auto tile = [](const char* u) { return tileRenderURL(QUrl(QString::fromUtf8(u))).toString(); };
    EXPECT_EQ(tile("https://s.example/api/widgets/w1/render"),
              u"https://s.example/api/widgets/w1/render?cell=tile"_s);
    // A cell item already there stands: full is not replaced by tile, and no second item is added.
    EXPECT_EQ(tile("https://s.example/api/widgets/w1/render?cell=full"),
              u"https://s.example/api/widgets/w1/render?cell=full"_s);
    EXPECT_EQ(tile("https://s.example/view/abc"), u"https://s.example/view/abc"_s);
    EXPECT_EQ(settingQueryItem(QUrl(u"https://s.example/view/a?x=1"_s), u"chrome"_s, u"host"_s).toString(),
              u"https://s.example/view/a?x=1&chrome=host"_s);
    // The key alone decides: chrome=no stays and host is not written over it.
    EXPECT_EQ(
        settingQueryItem(QUrl(u"https://s.example/view/a?chrome=no"_s), u"chrome"_s, u"host"_s).toString(),
        u"https://s.example/view/a?chrome=no"_s);
}

} // namespace
