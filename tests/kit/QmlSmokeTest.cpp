#include "KitFixture.h"

#include "kit/theme/Theme.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace tarvik::kit {
namespace {

using namespace Qt::Literals::StringLiterals;

// Each kit component loads offscreen, with fixture values, draws a frame and says nothing.
struct SmokeCase {
    const char* name;
    const char* source; // the body after "import Tarvik.Kit"
};

void PrintTo(const SmokeCase& c, std::ostream* os) { *os << c.name; }

class KitSmoke : public ::testing::TestWithParam<SmokeCase> {};

TEST_P(KitSmoke, LoadsAndDrawsWithoutWarnings) {
    testing::KitFixture kit;
    for (bool dark : {false, true}) {
        kit.services.theme().setAppearance(dark ? Theme::Appearance::Dark : Theme::Appearance::Light);
        tarvik::testing::QmlHarness qml(QSize(720, 560));
        const QString source = u"import QtQuick\nimport QtQuick.Controls\nimport Tarvik.Kit\n"_s +
                               QString::fromUtf8(GetParam().source);
        QQuickItem* item = qml.create(source);
        ASSERT_TRUE(item) << qml.errors().toStdString();
        qml.settle();
        const QImage frame = qml.render();
        EXPECT_FALSE(frame.isNull());
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Components, KitSmoke,
    ::testing::Values(SmokeCase{"SymbolIcon", "SymbolIcon { name: 'sparkles'; size: 22 }"},
                      SmokeCase{"SymbolIconUnknown", "SymbolIcon { name: 'no.such.symbol' }"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvik::kit
