// Script texts run in widget pages and the URL keys of the widget bridge.
#include "widgets/web/page/WidgetPageScripts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace tarvik::widgets::web;

namespace {

// requestIdentity drops the ws item and keeps the others; with ws alone the question mark goes
// too. pageKey is coarser: it ignores the query and the fragment, so x=1#f and x=2 share a key,
// while the paths a and b do not.
TEST(RequestIdentity, IgnoresOnlyTheWsItem) {
    auto id = [](const char* u) { return requestIdentity(QUrl(QString::fromUtf8(u))); };
    EXPECT_EQ(id("https://s.example/view/a?ws=1"), id("https://s.example/view/a?ws=2"));
    EXPECT_EQ(id("https://s.example/view/a?ws=1"), u"https://s.example/view/a"_s);
    EXPECT_EQ(id("https://s.example/view/a?x=1&ws=9"), u"https://s.example/view/a?x=1"_s);
    EXPECT_NE(id("https://s.example/view/a?x=1"), id("https://s.example/view/a?x=2"));
    EXPECT_EQ(pageKey(QUrl(u"https://s.example/view/a?x=1#f"_s)),
              pageKey(QUrl(u"https://s.example/view/a?x=2"_s)));
    EXPECT_NE(pageKey(QUrl(u"https://s.example/view/a"_s)), pageKey(QUrl(u"https://s.example/view/b"_s)));
}

TEST(PageScripts, PassValuesAsSingleArguments) {
    EXPECT_EQ(
        selectionScript(false, {}),
        u"if (window.tarvikSelection) { tarvikSelection.setMode(false); tarvikSelection.setSelected([]); }"_s);
    // The quote inside the anchor comes out escaped as in JSON, so it cannot end the string it
    // stands in.
    EXPECT_EQ(selectionScript(true, {{u"a\"1"_s, u"Label"_s}}),
              u"if (window.tarvikSelection) { tarvikSelection.setMode(true); "
              "tarvikSelection.setSelected([{\"anchor\":\"a\\\"1\",\"label\":\"Label\"}]); }"_s);
    EXPECT_EQ(translationScript(std::nullopt),
              u"if (window.tarvikTranslate) { tarvikTranslate.setLanguage(null); }"_s);
    // A quote in a code stays inside one string argument.
    EXPECT_EQ(translationScript(u"de\");alert(1);(\""_s),
              u"if (window.tarvikTranslate) { tarvikTranslate.setLanguage(\"de\\\");alert(1);(\\\"\"); }"_s);
    // A missing session is sent as JSON null, not as an empty string or a left-out key.
    EXPECT_EQ(sessionMessage(std::nullopt), u"{\"type\":\"session\",\"session\":null}"_s);
    EXPECT_EQ(sessionMessage(u"s-1"_s), u"{\"type\":\"session\",\"session\":\"s-1\"}"_s);
    EXPECT_EQ(sessionReceiveScript(u"{}"_s), u"window.tarvikSession && window.tarvikSession.receive({});"_s);
    const MapCamera camera{1.5, -2, 3, 0, 0};
    const QString initial = initialCameraScript(camera);
    ASSERT_TRUE(initial.startsWith(u"window.__tarvik_initial_camera = "_s) && initial.endsWith(u';'));
    // The prefix checked above is 33 characters long, and chopped(1) removes the closing
    // semicolon; what is left must decode to the same camera.
    EXPECT_EQ(decodeCamera(initial.mid(33).chopped(1).toUtf8()), camera);
    EXPECT_TRUE(applyCameraScript(camera).startsWith(
        u"if (window.__tarvik_apply_camera) window.__tarvik_apply_camera({"_s));
}

} // namespace
