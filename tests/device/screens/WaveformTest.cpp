// The dictation waveform loads without a QML warning and its bars follow the level.
#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {
namespace {

// The bars, left to right: the rectangles in the waveform's row.
std::vector<double> barHeights(QQuickItem* waveform) {
    std::vector<double> out;
    for (QQuickItem* row : waveform->childItems())
        for (QQuickItem* item : row->childItems())
            if (item->inherits("QQuickRectangle"))
                out.push_back(item->height());
    return out;
}

TEST(VoiceWaveform, BarsFollowTheLevelAndTheMiddleIsTallest) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml{QSize(240, 96)};
    QQuickItem* root =
        qml.load(QUrl(u"qrc:/qt/qml/Tarvik/DeviceScreens/WaveformScreen.qml"_s), {{u"level"_s, 0.0}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.render();
    auto* waveform = root->findChild<QQuickItem*>(u"waveform"_s);
    ASSERT_TRUE(waveform);
    const std::vector<double> silent = barHeights(waveform);
    ASSERT_EQ(silent.size(), 7u);
    // Silence is a row of dots, all alike.
    for (double h : silent)
        EXPECT_EQ(h, silent.front());

    for (double level : {0.5, 1.0, 3.0}) {
        root->setProperty("level", level);
        qml.settle(std::chrono::milliseconds(200));
        const std::vector<double> bars = barHeights(waveform);
        ASSERT_EQ(bars.size(), 7u);
        EXPECT_GT(bars[3], silent[3]);
        EXPECT_LE(bars[3], 32.0) << "a level above 1 stays inside the frame";
        EXPECT_GT(bars[3], bars[0]);
        EXPECT_EQ(bars[0], bars[6]);
        EXPECT_EQ(bars[1], bars[5]);
    }
    root->setProperty("level", 1.0);
    qml.settle(std::chrono::milliseconds(200));
    EXPECT_DOUBLE_EQ(barHeights(waveform)[3], 32.0);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::device
