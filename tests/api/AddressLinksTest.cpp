/*
 * Follows a link from its classification to the navigation it causes: isAddressLink decides
 * whether a URL is one of the server's addresses, addressRef turns it into the text a resolver is
 * asked with, and open resolves that text and steers a navigator. The open tests replace both
 * ends, with a resolver that has a canned answer and a navigator that writes its calls down as
 * text. finish runs each open to its end before the checks read what was recorded. The last test
 * decodes the resolver's answer type from JSON.
 */
#include "APITestSupport.h"

#include "api/AddressLinks.h"

namespace tarvik::api::test {
namespace {

namespace AL = AddressLinks;

const QString kServer = QStringLiteral("https://work.example");

TEST(AddressLinksTest, WhichLinksAreAddressLinks) {
    // Only "w" is a known world, which is why /w/s@main/name passes and /x/s/name does not, while
    // a colon address such as /q:x passes for a world outside the set.
    const QSet<QString> worlds{QStringLiteral("w")};
    struct Case {
        const char* link;
        bool expected;
    };
    const Case cases[] = {
        // host, port and scheme
        {"https://other.example/ast_Ab12", false},
        {"https://work.example:8443/ast_Ab12", false},
        {"https://work.example:443/ast_Ab12", false}, // an explicit default port is not the server's
        {"http://work.example/ast_Ab12", true},       // the scheme plays no part
        // id links
        {"https://work.example/ast_Ab12", true},
        {"https://work.example/scn_x9/", true},
        {"https://work.example/ast_", false},
        {"https://work.example/ast_a/b", false},
        {"https://work.example/ast_Ab12?x=1#frag", true},
        // colon addresses, whatever the world
        {"https://work.example/w/s:x", true},
        {"https://work.example/q:x", true},
        {"https://work.example/q/s@v2:x", true},
        {"https://work.example/q:", false},
        // slug paths of known worlds
        {"https://work.example/w/scene/name", true},
        {"https://work.example/w/name", false},
        {"https://work.example/w/first_name", true},
        {"https://work.example/w/share/name", false},
        {"https://work.example/w/s/mcp", false},
        {"https://work.example/w/s/Name", false},
        {"https://work.example/x/s/name", false},
        {"https://work.example/w/s@main/name", true},
        {"https://work.example/w/s/name/anything/after", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AL::isAddressLink(QUrl(QString::fromUtf8(c.link)), kServer, worlds), c.expected) << c.link;
    // A server text of "::" gives no usable host to compare with, so even an id link that passes
    // above is refused.
    EXPECT_FALSE(AL::isAddressLink(QUrl(QStringLiteral("https://work.example/ast_Ab12")),
                                   QStringLiteral("::"), worlds));
}

TEST(AddressLinksTest, ReferenceText) {
    struct Case {
        const char* link;
        const char* ref;
    };
    // The query stays in the reference and the fragment goes. A bare "?" leaves nothing behind,
    // and leading slashes are cut, so ///ast_x becomes ast_x and a lone slash becomes an empty
    // text.
    const Case cases[] = {
        {"https://work.example/w/s/name?a=1", "w/s/name?a=1"},
        {"https://work.example/w/s/name?", "w/s/name"},
        {"https://work.example/w/s/name#frag", "w/s/name"},
        {"https://work.example///ast_x", "ast_x"},
        {"https://work.example/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AL::addressRef(QUrl(QString::fromUtf8(c.link))), QString::fromUtf8(c.ref)) << c.link;
}

TEST(AddressLinksTest, UrlWithFragment) {
    const QUrl page(QStringLiteral("https://work.example/page#old"));
    EXPECT_EQ(AL::urlWithFragment(page, QStringLiteral("new")).toString(),
              QStringLiteral("https://work.example/page#new"));
    // A null string and an absent value both mean that there is no new fragment: the page keeps
    // #old instead of having it cleared.
    EXPECT_EQ(AL::urlWithFragment(page, QString()), page);
    EXPECT_EQ(AL::urlWithFragment(page, std::nullopt), page);
}

class RecordingNavigator final : public AddressNavigator {
  public:
    std::vector<QString> calls;
    std::optional<std::optional<ViewFragment>> pending; // outer: was it set at all
    void navigateToScene(const QString& sceneId, const QString& worldId) override {
        calls.push_back(QStringLiteral("scene %1 in %2").arg(sceneId, worldId));
    }
    void navigateToAsset(const QString& assetId, const QString& sceneId, const QString& worldId) override {
        calls.push_back(QStringLiteral("asset %1 in %2 of %3").arg(assetId, sceneId, worldId));
    }
    // Assigning the inner optional engages the outer one even when the fragment is empty, so a
    // call that clears the fragment can be told from no call at all.
    void setPendingViewFragment(const std::optional<ViewFragment>& fragment) override { pending = fragment; }
};

// Builds a resolver that gives the same address for any reference and writes the reference into
// asked, which is shared so that the test can read it after the call.
AL::AddressResolver answering(OpenedAddress address, std::shared_ptr<QString> asked) {
    return [address, asked](const QString& ref) -> QCoro::Task<OpenedAddress> {
        *asked = ref;
        co_return address;
    };
}

TEST(AddressLinksTest, OpeningNavigatesToWhatTheServerNames) {
    auto asked = std::make_shared<QString>();
    OpenedAddress cell;
    cell.sceneId = QStringLiteral("scn_1");
    cell.worldId = QStringLiteral("wld_1");
    cell.assetId = QStringLiteral("ast_1");

    RecordingNavigator withFragment;
    finish(AL::open(QUrl(QStringLiteral("https://work.example/w/s/name?v=2#sec-3")), withFragment,
                    answering(cell, asked)));
    EXPECT_EQ(*asked, QStringLiteral("w/s/name?v=2"));
    EXPECT_EQ(withFragment.calls, (std::vector<QString>{QStringLiteral("asset ast_1 in scn_1 of wld_1")}));
    ASSERT_TRUE(withFragment.pending);
    // The fragment is paired with the asset id from the answer; the link's own path names no id
    // here.
    EXPECT_EQ(*withFragment.pending, (ViewFragment{QStringLiteral("ast_1"), QStringLiteral("sec-3")}));

    RecordingNavigator withoutFragment;
    withoutFragment.pending = ViewFragment{QStringLiteral("old"), QStringLiteral("x")};
    finish(AL::open(QUrl(QStringLiteral("https://work.example/ast_1")), withoutFragment,
                    answering(cell, asked)));
    ASSERT_TRUE(withoutFragment.pending);
    EXPECT_FALSE(*withoutFragment.pending) << "an older fragment must not survive";

    // With no asset id the scene branch is taken, and the scene id serves as the world too, so
    // wld_9 appears twice in the recorded call.
    OpenedAddress world;
    world.sceneId = QStringLiteral("wld_9"); // a world names itself; no worldId
    RecordingNavigator scene;
    finish(AL::open(QUrl(QStringLiteral("https://work.example/w/x:y")), scene, answering(world, asked)));
    EXPECT_EQ(scene.calls, (std::vector<QString>{QStringLiteral("scene wld_9 in wld_9")}));
    EXPECT_FALSE(scene.pending);
}

TEST(AddressLinksTest, AFailedResolutionIsLoggedAndOpensNothing) {
    auto logs = std::make_shared<LogCapture>();
    model::setLogSink(logs);
    RecordingNavigator navigator;
    auto out = finish(AL::open(QUrl(QStringLiteral("https://work.example/w/s/name")), navigator,
                               [](const QString&) -> QCoro::Task<OpenedAddress> {
                                   // The co_return after the throw makes this lambda a coroutine,
                                   // so the exception is kept in the task and surfaces when the
                                   // task is awaited, not from the call itself.
                                   throw APIError::invalidResponse();
                                   co_return OpenedAddress{};
                               }));
    // The sink is taken off before the checks, so an ASSERT that returns early cannot leave the
    // capture installed for later tests.
    model::setLogSink(nullptr);
    EXPECT_FALSE(out->error);
    EXPECT_TRUE(navigator.calls.empty());
    EXPECT_FALSE(navigator.pending);
    ASSERT_EQ(logs->entries().size(), 1u);
    EXPECT_EQ(
        logs->entries()[0].message,
        QStringLiteral(
            "[AddressLinks] Address link opened nothing: /w/s/name \u2014 Invalid response from server"));
    EXPECT_EQ(logs->entries()[0].level, model::LogLevel::warn);
    EXPECT_EQ(logs->entries()[0].source, QStringLiteral("AddressLinks"));
}

TEST(OpenedAddressTest, ReadsSnakeCaseKeysAndNeedsASceneId) {
    const auto a = model::sharedJSONDecoder().decode<OpenedAddress>(
        QByteArray(R"({"scene_id":"s","world_id":"w","asset_id":"a","at":"main"})"));
    EXPECT_EQ(a.sceneId, QStringLiteral("s"));
    EXPECT_EQ(a.worldId, QStringLiteral("w"));
    EXPECT_EQ(a.assetId, QStringLiteral("a"));
    EXPECT_EQ(a.at, QStringLiteral("main"));
    EXPECT_THROW(model::sharedJSONDecoder().decode<OpenedAddress>(QByteArray(R"({"worldId":"w"})")),
                 model::DecodingError);
}

} // namespace
} // namespace tarvik::api::test
