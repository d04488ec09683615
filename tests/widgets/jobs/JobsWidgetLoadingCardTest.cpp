#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <chrono>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

// A loading card's band stands still for its first moment on screen (a load that ends by then
// draws no sweep), then sweeps for as long as the card shows; a card that has swept once sweeps
// again at once when it shows again.
TEST(JobsWidgetLoadingCard, TheBandSweepsOnlyAfterTheCardHasShownAWhile) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(400, 300));
    QQuickItem* card =
        qml.create(u"import QtQuick\nimport Tarvik.Widgets\n"
                   u"JobsWidgetLoadingCard { width: 200; sweepDelay: 300; reduceMotion: false }"_s);
    ASSERT_TRUE(card) << qml.errors().toStdString();
    auto* band = card->findChild<QQuickItem*>(u"loadingCardSweep"_s);
    ASSERT_TRUE(band);
    const auto offset = [&] { return band->property("offset").toReal(); };
    const qreal resting = offset();

    qml.settle(150ms);
    EXPECT_EQ(offset(), resting) << "the band moved before the card had shown a while";
    qml.settle(400ms);
    EXPECT_NE(offset(), resting) << "the band never set off";

    card->setVisible(false);
    qml.settle(50ms);
    const qreal hidden = offset();
    qml.settle(100ms);
    EXPECT_EQ(offset(), hidden) << "a hidden card kept sweeping";
    card->setVisible(true);
    qml.settle(100ms);
    EXPECT_NE(offset(), hidden);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::widgets
