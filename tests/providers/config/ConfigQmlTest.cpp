// The configuration editor drawn offscreen with a row of every kind, no warning on the way.
#include "support/ProviderSheetStage.h"

#include "providers/config/AssetConfigModel.h"
#include "providers/connections/ProviderRecord.h"

#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"

#include <QJsonDocument>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::providers::testing {
namespace {

// One field for each kind of row, ten in all. The row count checked below has to change with this
// list.
const char* kFields = R"([
  {"id": "title", "label": "Title", "type": {"kind": "text", "placeholder": "Chart title"}},
  {"id": "query", "label": "Query", "type": {"kind": "code", "language": "sql"}, "description": "Runs hourly"},
  {"id": "limit", "label": "Limit", "type": {"kind": "number", "min": 1, "max": 100}},
  {"id": "live", "label": "Live", "type": {"kind": "boolean"}},
  {"id": "mode", "label": "Mode", "type": {"kind": "select", "options": [{"value": "bar", "label": "Bar"}]}},
  {"id": "key", "label": "API key", "type": {"kind": "secret"}},
  {"id": "repo", "label": "Repository", "type": {"kind": "asset", "provider": "github", "assetType": "repository"}},
  {"id": "input_assets", "label": "Data sources", "type": {"kind": "asset_multi"}},
  {"id": "view", "label": "View", "type": {"kind": "view_select"}},
  {"id": "auth", "label": "Account", "type": {"kind": "oauth", "provider": "github"}}])";

TEST(ConfigQmlTest, TheEditorDrawsEveryKindOfRow) {
    kit::testing::KitFixture kit;
    ProviderSheetStage stage;
    // Installed before the view is created and taken out again at the end, because the instance is
    // shared and would otherwise keep the services of a stage that no longer exists.
    ProviderSheets::instance().install(stage.services());
    tarvik::testing::QmlHarness qml(QSize(560, 900));
    // The harness hands back an Item as root, so the sheet sits inside one and is reached through
    // the alias.
    QQuickItem* root =
        qml.create(u"import QtQuick\nimport Tarvik.Providers\nItem { property alias sheet: sheet\n"
                   "AssetConfigView { id: sheet; orgId: 'w1'; sceneId: 's1' } }"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    auto* sheet = root->property("sheet").value<QObject*>();
    auto* editor = sheet->property("model").value<AssetConfigModel*>();
    ASSERT_TRUE(editor);
    model::Asset cell;
    cell.id = u"c1"_s;
    cell.name = u"Revenue"_s;
    // The fields are passed as JSON text and the result is dereferenced, so the text must parse.
    // No save handler is given because this test only draws.
    editor->begin(cell, *fieldsFromVariant(QString::fromUtf8(kFields)), u"w1"_s, u"s1"_s);
    QMetaObject::invokeMethod(sheet, "open");
    // The frame is rendered only once the sheet is fully open, so the rows are really drawn.
    ASSERT_TRUE(waitUntil([&] { return sheet->property("opened").toBool(); }));
    qml.render();
    EXPECT_EQ(editor->rows().size(), 10);
    QMetaObject::invokeMethod(sheet, "close");
    // Waits until the sheet has gone before looking at the warnings, so that those raised while
    // closing are caught too.
    EXPECT_TRUE(waitUntil([&] { return !sheet->property("visible").toBool(); }));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    ProviderSheets::instance().install(std::nullopt);
}

} // namespace
} // namespace tarvik::providers::testing
