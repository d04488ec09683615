// The connection sheets drawn offscreen with fixture providers: each opens when shown, draws its
// phases without a warning and reports its closing.
#include "support/SheetFixtures.h"

#include "kit/KitFixture.h"
#include "support/WaitUntil.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::providers::testing {
namespace {

// The type is the QML element name and extra is pasted into the source as it stands, so both must
// be valid QML. The provider is handed over as a value and needs no quoting.
struct Case {
    const char* type;
    QVariantMap provider;
    const char* extra; // more QML properties
};

TEST(ConnectionSheetsQmlTest, EverySheetOpensAndClosesWithoutAWarning) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml;
    const Case cases[] = {
        {"ProviderOAuthSheet", driveProvider(), "orgId: 'w1'"},
        {"DeviceAuthSheet", notionProvider(), "orgId: 'w1'"},
        {"QRScanSheet", einkProvider(), "sceneId: 's1'"},
        {"AddConnectionSheet", linearProvider(), "orgId: 'w1'"},
        {"AddConnectionSheet", localProvider(), "orgId: 'w1'"},
    };
    for (const auto& c : cases) {
        // The alias lets the test reach the sheet from the root item, and dismissals counts its
        // closing signals. The record comes in through create(). The line break before onDismissed
        // separates it from the pasted properties.
        const QString source =
            u"import QtQuick\nimport Tarvik.Providers\nItem { id: host; width: 600; height: 640\n"
            "property int dismissals: 0\nproperty var record\nproperty alias sheet: sheet\n"_s +
            QString::fromLatin1(c.type) + u" { id: sheet; provider: host.record; "_s +
            QString::fromLatin1(c.extra) + u"\nonDismissed: host.dismissals++ } }"_s;
        QQuickItem* root = qml.create(source, {{u"record"_s, c.provider}});
        ASSERT_TRUE(root) << c.type << qml.errors().toStdString();
        auto* sheet = root->property("sheet").value<QObject*>();
        sheet->setProperty("shown", true);
        // Opening is not immediate, so drawing waits for it. A failed ASSERT ends the whole test,
        // and the remaining cases are not tried.
        ASSERT_TRUE(tarvik::testing::waitUntil([&] { return sheet->property("opened").toBool(); })) << c.type;
        qml.render();
        sheet->setProperty("shown", false);
        // Hiding the sheet through the same property must report a dismissal, just as a user's
        // closing would be noticed by the host.
        EXPECT_TRUE(tarvik::testing::waitUntil([&] { return root->property("dismissals").toInt() == 1; }))
            << c.type;
        // Checked after the close, so a warning raised while closing counts too.
        EXPECT_TRUE(qml.warnings().isEmpty()) << c.type << qml.warnings().join(u'\n').toStdString();
    }
}

} // namespace
} // namespace tarvik::providers::testing
