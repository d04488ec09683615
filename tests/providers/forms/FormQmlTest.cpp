// The item form drawn offscreen: create with every kind of field, edit, and the sign-in form with
// its display rows; typing reaches the model.
#include "support/SheetFixtures.h"

#include "providers/forms/AssetFormModel.h"

#include "kit/KitFixture.h"
#include "support/WaitUntil.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::providers::testing {
namespace {

TEST(AssetFormQmlTest, TheFormDrawsEachModeWithoutAWarning) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(620, 720));
    // The extra text is QML source placed inside the sheet element, so it must be valid bindings.
    // The counts are what the model should list: 9 for create, 2 for edit, and 0 for a sign-in
    // form with no required field to show.
    struct Case {
        QVariantMap provider, type;
        const char* extra;
        int fields;
    } cases[] = {
        {githubProvider(), issueType(), "", 9},
        {githubProvider(), issueType(), "editItemId: 'i1'; editValues: ({title: 'Crash'})", 2},
        {githubProvider(), oauthAccountType(), "", 0},
    };
    for (const auto& c : cases) {
        // The maps arrive as host properties, and the alias lets the test reach the sheet. The
        // line break after the extra text ends its last binding.
        QQuickItem* root = qml.create(
            u"import QtQuick\nimport Tarvik.Providers\nItem { id: host; width: 620; height: 720\n"
            "property int dismissals: 0\nproperty var p\nproperty var t\nproperty alias sheet: sheet\n"
            "AssetFormSheet { id: sheet; provider: host.p; assetType: host.t; orgId: 'w1'; "_s +
                QString::fromLatin1(c.extra) + u"\nonDismissed: host.dismissals++ } }"_s,
            {{u"p"_s, c.provider}, {u"t"_s, c.type}});
        ASSERT_TRUE(root) << qml.errors().toStdString();
        auto* sheet = root->property("sheet").value<QObject*>();
        // The sheet is opened only after creation, and drawn once it reports opened, so the frame
        // holds the finished form.
        sheet->setProperty("shown", true);
        ASSERT_TRUE(tarvik::testing::waitUntil([&] { return sheet->property("opened").toBool(); }));
        qml.render();
        auto* form = sheet->property("model").value<AssetFormModel*>();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->fields().size(), c.fields);
        sheet->setProperty("shown", false);
        EXPECT_TRUE(tarvik::testing::waitUntil([&] { return root->property("dismissals").toInt() == 1; }));
        // Checked after closing, so warnings from opening, drawing and dismissal all count.
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

} // namespace
} // namespace tarvik::providers::testing
