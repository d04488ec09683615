// The design page drawn offscreen with a design of its own: every section, the three preview
// modes, the logo editor and the accent's checks show without a QML warning, and its cards and
// buttons answer clicks.
#include "DesignSupport.h"

#include "settings/design/DesignPreviewModel.h"
#include "settings/design/LogoEditorModel.h"
#include "settings/design/LogoSlotsModel.h"

#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QTest>

namespace tarvik::settings::testing {
namespace {

// Searches the visual tree depth first and returns the first visible match. A null root gives
// null, so callers can pass on the result of a failed create and check the item they get.
QQuickItem* find(QQuickItem* root, const std::function<bool(QQuickItem*)>& match) {
    if (!root)
        return nullptr;
    if (root->isVisible() && match(root))
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* hit = find(child, match))
            return hit;
    }
    return nullptr;
}

QQuickItem* named(QQuickItem* root, const QString& name) {
    return find(root, [&](QQuickItem* i) { return i->objectName() == name; });
}

class DesignQmlTest : public ::testing::Test {
  protected:
    kit::testing::KitFixture kit;
    DesignStage stage;
    // Clicks are sent to window positions, so an item has to lie within this size to receive one.
    // The window is tall because nothing here scrolls the page.
    tarvik::testing::QmlHarness qml{QSize(1000, 2400)};

    QQuickItem* show() {
        stage.brands.storeLogo(q("light.png"), logoPNG(Qt::white, QColor(0x0f, 0x7c, 0x86)), "image/png");
        // The brand has to be stored before the page opens, since opening loads it. The pale
        // accent leads to a check with a suggestion, and "Lora" makes the button for Inter appear.
        stage.brands.setBrand(
            q("w1"), json::object{{"accent", "#f0e68c"},
                                  {"text", "Lora"},
                                  {"logo", {{"light", stage.logoAddress("light.png").toStdString()}}}});
        auto& page = stage.open();
        stage.advance(400); // the check of the loaded draft
        QQuickItem* root = qml.create(u"import QtQuick\nimport Tarvik.Settings\nSettingsDesignPage {}"_qs,
                                      {{u"page"_qs, QVariant::fromValue(&page)}});
        qml.render();
        return root;
    }
    void click(QQuickItem* item) {
        // A missing item ends only this helper. The test is marked as failed but continues with
        // its next line.
        ASSERT_TRUE(item);
        const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&qml.window(), Qt::LeftButton, {}, at.toPoint());
        // Gives the event loop time to handle the click and update bindings before the caller
        // looks at the result.
        qml.settle(std::chrono::milliseconds(50));
    }
    // The QML tree holds a pointer to the stage's page, so it is destroyed before the fixture's
    // members are.
    void TearDown() override { qml.destroyRoot(); }
};

TEST_F(DesignQmlTest, EveryPartShowsWithoutWarningsAndAnswersClicks) {
    QQuickItem* root = show();
    ASSERT_TRUE(root) << qml.errors().toStdString();
    auto& page = *stage.page;
    // The suggestion button depends on the answer to the check, which arrives through the event
    // loop.
    ASSERT_TRUE(waitUntil([&] { return !page.checkList().empty(); }));
    qml.settle(std::chrono::milliseconds(100));
    QQuickItem* use = named(root, u"useSuggestion-#1F6FEB"_qs);
    ASSERT_TRUE(use) << "no suggestion to use";
    click(use);
    EXPECT_EQ(page.accent(), q("#1F6FEB"));
    click(named(root, u"ground-dark"_qs));
    EXPECT_EQ(page.draft()->brandString(q("base")), q("dark"));
    click(named(root, u"corner-14"_qs));
    EXPECT_EQ(page.draft()->brandRadius(), 14);
    click(named(root, u"useInter"_qs));
    EXPECT_FALSE(page.draft()->fields.contains(q("text")));
    EXPECT_TRUE(named(root, u"notSavedYet"_qs));

    for (const char* mode : {"opened", "link", "grid"}) {
        click(named(root, u"segment-"_qs + q(mode)));
        EXPECT_EQ(page.preview()->mode(), q(mode));
        qml.render();
    }
    // The loop above ends in the grid mode, so the link mode is chosen again before its style is
    // picked.
    click(named(root, u"segment-link"_qs));
    click(named(root, u"segment-signature"_qs));
    stage.advance(300);
    EXPECT_EQ(page.draft()->canonicalText().contains("\"cell\":\"signature\""), true);

    // The slot is chosen first, because importData takes no slot of its own.
    page.logoSlots()->setImportSlot(q("mark"));
    page.logoSlots()->importData(q("mark.png"), logoPNG(Qt::white, Qt::black), q("image/png"));
    auto* editor = page.logoSlots()->editor();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(waitUntil([&] { return editor->hasResult(); }));
    qml.settle(std::chrono::milliseconds(100));
    qml.render();
    // The search for the cancel button starts at the window's content item, which also reaches
    // items outside the page's own tree.
    QQuickItem* overlay = qml.window().contentItem();
    click(named(overlay, u"cancelLogo"_qs));
    // Cancelling drops the editor, so the pointer taken above must not be used from here on.
    EXPECT_TRUE(waitUntil([&] { return page.logoSlots()->editor() == nullptr; }));
    qml.render();
    // Checked last, so that warnings from every section, mode and the closing editor are included.
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

TEST_F(DesignQmlTest, ASceneWithoutItsOwnDesignStartsOneFromTheButton) {
    // Neither the scene nor its world has a brand, which leads to the sentence about the built-in
    // design.
    auto& page = stage.open("s1", false);
    QQuickItem* root = qml.create(u"import QtQuick\nimport Tarvik.Settings\nSettingsDesignPage {}"_qs,
                                  {{u"page"_qs, QVariant::fromValue(&page)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.settle(std::chrono::milliseconds(100));
    EXPECT_TRUE(find(root, [](QQuickItem* i) {
        return i->property("text").toString() == u"The world has none set, so views use Tarvik's."_qs;
    }));
    click(named(root, u"ownDesign"_qs));
    EXPECT_TRUE(page.hasDraft());
    qml.settle(std::chrono::milliseconds(100));
    // The name field is looked up only now, once the click has given the scene a draft to edit.
    EXPECT_TRUE(named(root, u"brandNameField"_qs));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::settings::testing
