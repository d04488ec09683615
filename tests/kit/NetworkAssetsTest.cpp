/*
 * Checks how pictures and fonts are fetched over HTTP, kept and refused, against a fake server
 * that records what it was asked. The fixtures start the server and set its answers; a test then
 * runs a load to its end and looks at both the result and the recorded requests. Counting requests
 * is how the tests show that something was remembered or refused before it was fetched. The
 * cache's bounds and the font substitutes are tested without a server.
 */
#include "api/APITestSupport.h"
#include "kit/fonts/FontRegistry.h"
#include "kit/image/ImageCache.h"
#include "support/SolidPng.h"

#include <QFile>
#include <QImage>
#include <QNetworkAccessManager>
#include <gtest/gtest.h>

namespace tarvik::kit {
namespace {

using namespace Qt::Literals::StringLiterals;
using api::test::finish;
using tarvik::testing::FakeServer;
using tarvik::testing::Request;
using tarvik::testing::Response;

Response bytesResponse(QByteArray body, QByteArray type, int status = 200) {
    return Response::bytes(status, std::move(body), std::move(type));
}

class Images : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        server.respond("GET", u"/logo.png"_s,
                       bytesResponse(tarvik::testing::solidPng({4, 3}, Qt::red), "image/png"));
        // The error answer carries a body, so the load gets data that is not a picture and not
        // merely an empty reply.
        server.respond("GET", u"/missing.png"_s, bytesResponse("<html>Not here</html>", "text/html", 404));
    }
    QUrl url(const QString& path) const { return server.url(path); }
    FakeServer server;
    QNetworkAccessManager network;
    // Holds a pointer to the manager above, so it has to stay declared after it: members are
    // destroyed in reverse order, and the cache goes first.
    ImageCache cache{&network};
};

TEST_F(Images, ALoadedImageIsKeptAndSentWithoutAToken) {
    auto outcome = finish(cache.load(url(u"/logo.png"_s)));
    // The value is set once the load has finished; whether it found a picture is asked separately
    // with ok().
    ASSERT_TRUE(outcome->value);
    ASSERT_TRUE(outcome->value->ok());
    EXPECT_EQ(outcome->value->image.size(), QSize(4, 3));
    const auto requests = server.requestsTo("GET", u"/logo.png"_s);
    ASSERT_EQ(requests.size(), 1);
    // Picture addresses may lead to any host, so the request must carry no credentials.
    EXPECT_FALSE(requests[0].header("Authorization").has_value());
    EXPECT_FALSE(requests[0].header("Cookie").has_value());
    const auto hit = cache.lookup(url(u"/logo.png"_s));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->size(), QSize(4, 3));
}

TEST_F(Images, AnErrorPageIsInvalidDataAndNotKept) {
    auto outcome = finish(cache.load(url(u"/missing.png"_s)));
    ASSERT_TRUE(outcome->value);
    // The server did answer, which sets this apart from a transport failure.
    EXPECT_EQ(outcome->value->failure, ImageLoadResult::Failure::InvalidData);
    EXPECT_FALSE(cache.lookup(url(u"/missing.png"_s)));
}

TEST_F(Images, OnlyWebAddressesAreFetched) {
    for (const QString& text : {u"file:///etc/passwd"_s, u"ftp://127.0.0.1/x.png"_s,
                                u"data:image/png;base64,AA"_s, u"/relative.png"_s}) {
        auto outcome = finish(cache.load(QUrl(text)));
        ASSERT_TRUE(outcome->value);
        EXPECT_EQ(outcome->value->failure, ImageLoadResult::Failure::UnsupportedScheme) << text.toStdString();
    }
    // The refusal comes before any request is made; the relative address is refused too, as it has
    // no scheme.
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(Images, ATransportFailureIsReported) {
    // Nothing is expected to listen on port 1, so the connection itself fails and no HTTP answer
    // arrives.
    const QUrl closed(u"http://127.0.0.1:1/x.png"_s);
    auto outcome = finish(cache.load(closed));
    ASSERT_TRUE(outcome->value);
    EXPECT_EQ(outcome->value->failure, ImageLoadResult::Failure::Transport);
}

TEST(ImageCacheBounds, LeastRecentlyUsedGoesFirst) {
    // Room for two pictures and 1,000,000 bytes. Three pictures of 10 * 10 * 4 = 400 bytes stay
    // far below the byte bound, so only the count can push one out. No network manager is needed,
    // as nothing is loaded.
    ImageCache cache(nullptr, 2, 1'000'000);
    QImage small(10, 10, QImage::Format_ARGB32);
    const QUrl a(u"https://x.example/a"_s), b(u"https://x.example/b"_s), c(u"https://x.example/c"_s);
    cache.setImage(a, small);
    cache.setImage(b, small);
    // The lookup itself changes the order: without it a would be the oldest and would go when c
    // comes in, instead of b.
    ASSERT_TRUE(cache.lookup(a)); // a is now the most recently used
    cache.setImage(c, small);
    EXPECT_TRUE(cache.lookup(a));
    EXPECT_FALSE(cache.lookup(b));
    EXPECT_TRUE(cache.lookup(c));
    EXPECT_EQ(cache.count(), 2);
}

TEST(ImageCacheBounds, TheByteBoundCountsBitmapBytes) {
    const qint64 oneImage = 100 * 100 * 4;
    // The count bound of 200 is out of reach here, so the bytes decide: each picture takes 40,000
    // of 80,000, and two of the five remain.
    ImageCache cache(nullptr, 200, oneImage * 2);
    QImage image(100, 100, QImage::Format_ARGB32);
    for (int i = 0; i < 5; ++i)
        cache.setImage(QUrl(u"https://x.example/"_s + QString::number(i)), image);
    EXPECT_EQ(cache.count(), 2);
    EXPECT_LE(cache.totalCost(), oneImage * 2);
    // an image larger than the whole bound is not kept
    cache.setImage(QUrl(u"https://x.example/huge"_s), QImage(200, 200, QImage::Format_ARGB32));
    // It would take 200 * 200 * 4 = 160,000 bytes.
    EXPECT_FALSE(cache.lookup(QUrl(u"https://x.example/huge"_s)));
    // replacing an entry does not count it twice
    ImageCache one(nullptr, 200, oneImage);
    // The bound is exactly one picture, which still fits. Were the old entry's bytes not taken
    // off, the second call would bring the total to 80,000.
    one.setImage(QUrl(u"https://x.example/0"_s), image);
    one.setImage(QUrl(u"https://x.example/0"_s), image);
    EXPECT_EQ(one.count(), 1);
    EXPECT_EQ(one.totalCost(), oneImage);
}

// Gives empty bytes when the file cannot be opened; SetUp turns that into a failure with a hint.
QByteArray fontFile() {
    QFile f(u"/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"_s);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Serves a stylesheet and the font file it names. A test changes css or the file's answer before
// it asks the registry for a family.
class Fonts : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        font = fontFile();
        ASSERT_FALSE(font.isEmpty()) << "the icon font of scripts/setup is missing";
        // A route, not a fixed answer: css is read when the request arrives, so a test can still
        // replace it after SetUp.
        server.route("GET", u"/_fonts/css2"_s,
                     [this](const Request&) { return bytesResponse(css, "text/css"); });
        server.respond("GET", u"/files/face.ttf"_s, bytesResponse(font, "font/ttf"));
    }
    FakeServer server;
    QNetworkAccessManager network;
    QByteArray font;
    // Both addresses are relative to the server. The second has no answer set up, and the tests
    // count that it is not asked for.
    QByteArray css = "@font-face { src: url(/files/face.ttf) format('truetype'); }\n"
                     "@font-face { src: url(/files/other.ttf); }";
};

TEST_F(Fonts, OneFetchPerFamilyAndTheFirstAddressOnly) {
    FontRegistry fonts(&network, [this] { return server.baseUrl().toString(); });
    auto first = finish(fonts.ensureRegistered(u"Space Grotesk"_s));
    ASSERT_TRUE(first->value);
    // The outer value says that the call finished, the inner one whether a font was registered and
    // under which name.
    ASSERT_TRUE(first->value->has_value());
    EXPECT_FALSE((*first->value)->isEmpty());
    auto again = finish(fonts.ensureRegistered(u"Space Grotesk"_s));
    // The same name comes back, and the counts below show that no second fetch was made for it.
    EXPECT_EQ(*again->value, *first->value);

    const auto cssRequests = server.requestsTo("GET", u"/_fonts/css2"_s);
    ASSERT_EQ(cssRequests.size(), 1);
    EXPECT_TRUE(cssRequests[0].target.endsWith("?family=Space+Grotesk"))
        << cssRequests[0].target.toStdString();
    // Font services can choose the file format by the browser named here, so a changed header may
    // bring back a format other than the one expected.
    EXPECT_TRUE(cssRequests[0].header("User-Agent").value_or(QByteArray()).contains("Version/5.0.5 Safari"));
    EXPECT_EQ(server.requestsTo("GET", u"/files/face.ttf"_s).size(), 1);
    EXPECT_EQ(server.requestsTo("GET", u"/files/other.ttf"_s).size(), 0);
}

TEST_F(Fonts, KnownFamiliesSendTheirOwnParameter) {
    // A listed family asks for fixed axis values; the others send just their name, with spaces as
    // plus signs.
    EXPECT_EQ(FontRegistry::familyParameter(u"Inter"_s), u"Inter:wght@600"_s);
    EXPECT_EQ(FontRegistry::familyParameter(u"Archivo"_s), u"Archivo:wdth,wght@118,760"_s);
    EXPECT_EQ(FontRegistry::familyParameter(u"Instrument Serif"_s), u"Instrument+Serif"_s);
    EXPECT_EQ(FontRegistry::familyParameter(u"Space Grotesk"_s), u"Space+Grotesk"_s);
}

TEST_F(Fonts, AFailureIsRememberedForTheRun) {
    css = "<html><body>No font proxy here</body></html>";
    FontRegistry fonts(&network, [this] { return server.baseUrl().toString(); });
    auto first = finish(fonts.ensureRegistered(u"Fraunces"_s));
    ASSERT_TRUE(first->value);
    EXPECT_FALSE(first->value->has_value());
    // Known means that the family was tried, not that it has a font. The second call therefore
    // ends without another request.
    EXPECT_TRUE(fonts.isKnown(u"Fraunces"_s));
    finish(fonts.ensureRegistered(u"Fraunces"_s));
    EXPECT_EQ(server.requestsTo("GET", u"/_fonts/css2"_s).size(), 1);
}

TEST_F(Fonts, AFontOnAnotherOriginIsRefused) {
    FakeServer other;
    ASSERT_TRUE(other.start());
    // The other server offers a valid font, so the refusal can only come from its address. Two
    // servers running at once differ at least in port, and that makes another origin.
    other.respond("GET", u"/face.ttf"_s, bytesResponse(font, "font/ttf"));
    css = "@font-face { src: url(" + other.url(u"/face.ttf"_s).toString().toUtf8() + "); }";
    FontRegistry fonts(&network, [this] { return server.baseUrl().toString(); });
    auto outcome = finish(fonts.ensureRegistered(u"Archivo"_s));
    ASSERT_TRUE(outcome->value);
    EXPECT_FALSE(outcome->value->has_value());
    // The address is refused before it is fetched, not after.
    EXPECT_EQ(other.requestCount(), 0);
}

TEST_F(Fonts, NotAFontGivesNoName) {
    // Takes the place of the answer from SetUp: the stylesheet is still good, and the failure
    // comes only when the file's bytes are read as a font.
    server.respond("GET", u"/files/face.ttf"_s, bytesResponse("not a font", "font/ttf"));
    FontRegistry fonts(&network, [this] { return server.baseUrl().toString(); });
    auto outcome = finish(fonts.ensureRegistered(u"Inter"_s));
    ASSERT_TRUE(outcome->value);
    EXPECT_FALSE(outcome->value->has_value());
}

TEST(FontSubstitutes, ByFamily) {
    EXPECT_EQ(FontRegistry::substituteFont(u"Archivo"_s, 20).weight(), QFont::Black);
    // stretch() returns an int, hence the cast of the enum value.
    EXPECT_EQ(FontRegistry::substituteFont(u"Instrument Serif"_s, 20).stretch(), int(QFont::Condensed));
    EXPECT_EQ(FontRegistry::substituteFont(u"Inter"_s, 20).weight(), QFont::DemiBold);
    EXPECT_EQ(FontRegistry::substituteFont(u"Fraunces"_s, 20).styleHint(), QFont::Serif);
}

} // namespace
} // namespace tarvik::kit
