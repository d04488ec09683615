// The placeholder sheet drawn offscreen: it opens when shown and reports its closing.
#include "kit/KitFixture.h"
#include "support/WaitUntil.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::providers::testing {
namespace {

// Loads the sheet inside a small host item and drives it only through its shown property, reading
// back visible and opened. The host counts the dismissed signals in dismissals, which is how the
// test sees the closing. Neither opening nor closing is taken to be finished when shown changes,
// so both are waited for.
TEST(ProviderPlaceholderSheetTest, OpensWhenShownAndSaysWhenItCloses) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml;
    QQuickItem* root = qml.create(u"import QtQuick\nimport QtQuick.Controls\nimport Tarvik.Providers\n"
                                  "Item { id: host; width: 600; height: 500\n"
                                  "property int dismissals: 0\n"
                                  "property alias sheet: sheet\n"
                                  "ProviderPlaceholderSheet { id: sheet; title: 'New Connection'\n"
                                  "onDismissed: host.dismissals++ } }"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    // The host's alias is the way from the root item to the sheet, which is not the root itself.
    auto* sheet = root->property("sheet").value<QObject*>();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->property("visible").toBool());
    sheet->setProperty("shown", true);
    EXPECT_TRUE(tarvik::testing::waitUntil([&] { return sheet->property("opened").toBool(); }));
    qml.render();
    sheet->setProperty("shown", false);
    EXPECT_TRUE(tarvik::testing::waitUntil([&] { return root->property("dismissals").toInt() == 1; }));
    EXPECT_FALSE(sheet->property("visible").toBool());
    // Checked last, so that warnings from loading, opening and closing all count.
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::providers::testing
