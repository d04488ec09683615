/*
 * Checks the orbit camera's arithmetic and the model behind a 3-D cell. The camera tests turn
 * saved angles into a position and back without any server. The fetch tests hand the model a
 * payload, wait for it to leave Loading, and then look at its phase, error text and local file,
 * with a fake server counting the requests. The last test calls the camera methods directly, since
 * initial camera, loaded bounds and user moves need no download.
 */
#include "widgets/scene3d/Scene3DWidgetModel.h"

#include "model/assets/WidgetData.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using tarvik::model::Camera3DConfig;
using tarvik::model::Scene3DWidgetData;
using tarvik::model::WidgetData;
using tarvik::widgets::OrbitCamera;
using tarvik::widgets::Scene3DWidgetModel;
using Phase = Scene3DWidgetModel::Phase;

QString q(const char* s) {
    return QString::fromUtf8(s);
}

// A binary model with nothing in it but its asset record.
QByteArray smallestGlb() {
    // The text is 27 characters and the trailing space makes it 28, as a GLB chunk has to end on a
    // four-byte boundary.
    const QByteArray json = R"({"asset":{"version":"2.0"}} )"; // padded to four bytes
    const auto le = [](quint32 v) {
        QByteArray out(4, '\0');
        qToLittleEndian<quint32>(v, out.data());
        return out;
    };
    // Header fields in order: magic, container version 2, total length, then the JSON chunk's
    // length and type. The 20 is the 12-byte file header plus the 8-byte chunk header, so the
    // total here is 20 + 28 = 48.
    return QByteArray("glTF") + le(2) + le(quint32(20 + json.size())) + le(quint32(json.size())) +
           QByteArray("JSON") + json;
}

// Compares with a tolerance because a camera rebuilt from its position has been through
// trigonometry and rounding. The name tells which table row failed.
void expectNear(const Camera3DConfig& a, const Camera3DConfig& b, const char* name) {
    EXPECT_NEAR(a.azimuth, b.azimuth, 1e-3) << name;
    EXPECT_NEAR(a.elevation, b.elevation, 1e-3) << name;
    EXPECT_NEAR(a.distance, b.distance, 1e-3) << name;
    EXPECT_NEAR(a.targetX, b.targetX, 1e-3) << name;
    EXPECT_NEAR(a.targetY, b.targetY, 1e-3) << name;
    EXPECT_NEAR(a.targetZ, b.targetZ, 1e-3) << name;
}

TEST(OrbitCamera, SavedCameraRoundTripsThroughItsPosition) {
    struct Case {
        const char* name;
        Camera3DConfig saved;
        Camera3DConfig expected; // after the camera is placed and read back
    } cases[] = {
        {"in range", {30, 20, 5, 1, 2, 3}, {30, 20, 5, 1, 2, 3}},
        {"looking from behind", {-150, -40, 12, 0, 0, 0}, {-150, -40, 12, 0, 0, 0}},
        {"azimuth past a turn", {390, 10, 4, 0, 0, 0}, {30, 10, 4, 0, 0, 0}},
        {"azimuth at -180 reads as 180", {-180, 0, 3, 0, 0, 0}, {180, 0, 3, 0, 0, 0}},
        {"elevation held short of the pole", {0, 120, 3, 0, 1, 0}, {0, 89, 3, 0, 1, 0}},
        {"no distance keeps the fitted one", {10, 10, 0, 0, 0, 0}, {10, 10, 7, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The 7 is the fitted distance, used only where the saved one is 0. Azimuth is wrapped by
        // whole turns (390 - 360 = 30) and elevation is clamped (120 becomes 89).
        const OrbitCamera placed = OrbitCamera::fromConfig(c.saved, 7);
        expectNear(placed.config(), c.expected, c.name);
        // Rebuilds the camera from nothing but its position and target. Directly above the target
        // the position would no longer determine the azimuth, which is why the elevation has to
        // stop short of 90.
        expectNear(OrbitCamera::looking(placed.position(), placed.target).config(), c.expected, c.name);
    }
}

TEST(OrbitCamera, AFittedCameraLooksAtTheMiddleOfTheModel) {
    const auto fit = OrbitCamera::fitting(QVector3D(-1, 0, -1), QVector3D(1, 2, 1));
    EXPECT_EQ(fit.target, QVector3D(0, 1, 0));
    // The box is 2 on each side, so its half diagonal is the square root of 3, about 1.73; the
    // bound is that radius rounded down.
    EXPECT_GT(fit.distance, 1.7); // outside a sphere around the model
}

class Scene3DModelTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so no test goes on without a server.
    void SetUp() override { ASSERT_TRUE(server.start()); }
    // The path needs its leading slash, as it is simply appended to the base address.
    QString at(const char* path) const { return server.baseUrl().toString() + q(path); }
    tarvik::testing::FakeServer server;
    QNetworkAccessManager network;
};

TEST_F(Scene3DModelTest, FetchesTheModelIntoALocalFile) {
    server.respond("GET", q("/m.glb"),
                   tarvik::testing::Response::bytes(200, smallestGlb(), "model/gltf-binary"));
    Scene3DWidgetModel m;
    m.setNetwork(&network);
    m.setPayload(tarvik::widgets::WidgetPayload(WidgetData(Scene3DWidgetData{at("/m.glb"), q("Chair")})));
    // Loading is visible as soon as the payload is set; the answer can only arrive once waitUntil
    // lets events run.
    EXPECT_EQ(m.phase(), Phase::Loading);
    // Waits for the end of Loading rather than for Ready, so a failed fetch stops the wait at once
    // and the next line prints its error text.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return m.phase() != Phase::Loading; }));
    ASSERT_EQ(m.phase(), Phase::Ready) << m.errorText().toStdString();
    EXPECT_TRUE(m.localSource().isLocalFile());
    EXPECT_TRUE(m.localSource().path().endsWith(q(".glb")));
    EXPECT_EQ(m.title(), q("Chair"));
    // One payload leads to one request, and that request carries no authorization header to the
    // address named by the cell.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_FALSE(server.requests()[0].header("authorization").has_value());
}

TEST_F(Scene3DModelTest, RefusedAddressesAndBadAnswersFail) {
    server.respond("GET", q("/missing.glb"), tarvik::testing::Response::empty(404));
    server.respond("GET", q("/page.glb"), tarvik::testing::Response::html(200, "<html>"));
    // Two addresses fail on their scheme, one on its 404, and the last although its status is 200,
    // because it answers with HTML.
    const QString cases[] = {q("file:///etc/passwd"), q("javascript:1"), at("/missing.glb"), at("/page.glb")};
    for (const QString& address : cases) {
        Scene3DWidgetModel m;
        m.setNetwork(&network);
        m.setPayload(tarvik::widgets::WidgetPayload(WidgetData(Scene3DWidgetData{address, {}})));
        ASSERT_TRUE(tarvik::testing::waitUntil([&] { return m.phase() != Phase::Loading; }))
            << address.toStdString();
        EXPECT_EQ(m.phase(), Phase::Failed) << address.toStdString();
        EXPECT_FALSE(m.errorText().isEmpty());
        EXPECT_TRUE(m.localSource().isEmpty());
    }
    EXPECT_EQ(server.requests().size(), 2u); // nothing was fetched for the refused schemes
}

// A model past the bounds never reaches the loader: a node tree 10,000 deep took the importer, and
// the program with it, down.
TEST_F(Scene3DModelTest, AModelPastItsBoundsIsRefusedBeforeTheLoader) {
    std::string nodes = "[";
    // Node i has node i + 1 as its only child and node 9999 is empty, so the nodes form a single
    // chain: [{"children":[1]},{"children":[2]}, ... ,{}].
    for (int i = 0; i < 10000; ++i)
        nodes +=
            (i > 0 ? "," : "") + (i + 1 < 10000 ? R"({"children":[)" + std::to_string(i + 1) + "]}" : "{}");
    nodes += "]";
    const QByteArray deep = QByteArray::fromStdString(
        R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":)" + nodes + "}");
    const QByteArray external =
        R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":4,"uri":"/etc/passwd"}]})";
    server.respond("GET", q("/deep.gltf"), tarvik::testing::Response::bytes(200, deep, "model/gltf+json"));
    server.respond("GET", q("/outside.gltf"),
                   tarvik::testing::Response::bytes(200, external, "model/gltf+json"));
    const std::pair<const char*, QString> cases[] = {
        {"/deep.gltf", q("This model is too complex to show.")},
        {"/outside.gltf", q("This model needs files from outside it, which are not shown.")},
    };
    for (const auto& [path, error] : cases) {
        Scene3DWidgetModel m;
        m.setNetwork(&network);
        m.setPayload(tarvik::widgets::WidgetPayload(WidgetData(Scene3DWidgetData{at(path), {}})));
        ASSERT_TRUE(tarvik::testing::waitUntil([&] { return m.phase() != Phase::Loading; })) << path;
        EXPECT_EQ(m.phase(), Phase::Failed) << path;
        // The exact text matters: both cases end in Failed, and only the message shows that each
        // was refused for its own reason and not for a failed download.
        EXPECT_EQ(m.errorText(), error) << path;
        EXPECT_TRUE(m.localSource().isEmpty()) << path;
    }
}

TEST(Scene3DCamera, StartsFromTheSavedCameraAndReportsUserMoves) {
    Scene3DWidgetModel m;
    QSignalSpy changes(&m, &Scene3DWidgetModel::cameraChange);
    // The renderer hands the saved camera over as a map.
    m.setInitialCamera(
        QVariantMap{{q("azimuth"), 45}, {q("elevation"), 10}, {q("distance"), 6}, {q("targetY"), 1}});
    m.modelLoaded(QVector3D(-1, -1, -1), QVector3D(1, 1, 1)); // the saved camera wins over the fit
    EXPECT_DOUBLE_EQ(m.azimuth(), 45);
    EXPECT_DOUBLE_EQ(m.distance(), 6);
    EXPECT_EQ(changes.count(), 0); // nothing is reported until the user moves

    // Ending a move that never began must not report a camera, or merely touching the view would
    // save one.
    m.finishMove();
    EXPECT_EQ(changes.count(), 0);
    // Azimuth goes from 45 to 55; elevation would reach 110 and stops at 89. The zoom factor
    // multiplies the distance, 6 × 0.5 = 3, and a negative factor leaves it there.
    m.orbit(10, 100);
    m.zoom(0.5);
    m.zoom(-1); // ignored
    m.finishMove();
    // The orbit and the zoom add up to one report, sent by finishMove.
    ASSERT_EQ(changes.count(), 1);
    const QVariantMap saved = changes[0][0].toMap();
    const auto number = [&](const char* key) { return saved.value(q(key)).toDouble(); };
    expectNear(Camera3DConfig{number("azimuth"), number("elevation"), number("distance"), number("targetX"),
                              number("targetY"), number("targetZ")},
               Camera3DConfig{55, 89, 3, 0, 1, 0}, "moved");

    Scene3DWidgetModel fresh; // no saved camera: the view fits the model
    fresh.modelLoaded(QVector3D(0, 0, 0), QVector3D(2, 2, 2));
    EXPECT_EQ(fresh.target(), QVector3D(1, 1, 1));
}

} // namespace
