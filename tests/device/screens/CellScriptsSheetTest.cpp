#include "device/common/TaskProbe.h"
#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"

#include "device/consent/ItemConsent.h"
#include "model/core/Settings.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::probe;

namespace tarvik::device {
namespace {

// The question before agents run scripts of their own in a cell's page, in a real window: it names
// the page and its site and says what an allowed script can do; the allowance holds for that cell
// on that site, and the same cell on another site is asked about again.
TEST(CellScriptsSheetTest, AnAllowanceIsForTheCellOnItsPagesSite) {
    kit::testing::KitFixture kit;
    QTemporaryDir folder;
    model::Settings settings(folder.path(), model::Settings::Kind::app);
    ItemConsent consent(ItemConsent::Kind::cellScripts, &settings);
    tarvik::testing::QmlHarness qml{QSize(720, 520)};
    QQuickItem* root = qml.load(QUrl(u"qrc:/qt/qml/Tarvik/DeviceScreens/CellScriptsScreen.qml"_s),
                                {{u"consent"_s, QVariant::fromValue(&consent)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.window().show();
    const auto find = [&](const char* name) {
        return root->findChild<QQuickItem*>(QString::fromLatin1(name));
    };
    const auto showing = [&] {
        QQuickItem* text = find("cellScriptsText");
        return text && text->isVisible();
    };
    const auto allow = [&] {
        QQuickItem* button = find("cellScriptsAllow");
        ASSERT_TRUE(button && button->isVisible());
        QTest::mouseClick(&qml.window(), Qt::LeftButton, {},
                          button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    };

    auto first = probe(consent.request(u"a-shop"_s, u"Checkout"_s, u"https://shop.example"_s));
    ASSERT_TRUE(tarvik::testing::waitUntil(showing));
    const QString text = find("cellScriptsText")->property("text").toString();
    EXPECT_TRUE(text.startsWith(
        u"An agent wants to run its own scripts in the page “Checkout” on https://shop.example."_s))
        << text.toStdString();
    for (const QString& says :
         {u"It does not see what password fields hold."_s,
          u"It cannot press or send a step that pays or books"_s,
          u"What it leaves running stops when it ends."_s, u"asks again for another site"_s})
        EXPECT_TRUE(text.contains(says)) << says.toStdString();
    allow();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return first->done; }));
    EXPECT_TRUE(*first->value);

    // The same cell and site: not asked again. Another site: asked again.
    auto again = probe(consent.request(u"a-shop"_s, u"Your basket"_s, u"https://shop.example"_s));
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return again->done; }));
    EXPECT_TRUE(*again->value);
    auto elsewhere = probe(consent.request(u"a-shop"_s, u"Pay"_s, u"https://pay.example"_s));
    ASSERT_TRUE(tarvik::testing::waitUntil(showing));
    EXPECT_TRUE(find("cellScriptsText")->property("text").toString().contains(u"on https://pay.example."_s));
    EXPECT_FALSE(elsewhere->done);
    QTest::keyClick(&qml.window(), Qt::Key_Escape);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return elsewhere->done; }));
    EXPECT_FALSE(*elsewhere->value);
    EXPECT_EQ(settings.flag(ItemConsent::settingsKey(
                  ItemConsent::Kind::cellScripts,
                  ItemConsent::cellScriptsName(u"a-shop"_s, u"https://shop.example"_s))),
              std::optional<bool>(true));
    qml.destroyRoot();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::device
