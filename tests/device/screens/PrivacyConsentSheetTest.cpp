/*
 * Checks the one sheet that serves every privacy kind listed here: its title, its two buttons and
 * Escape. Each test makes its own consent objects over the fixture's shared settings, starts a
 * request through probe and then shows the sheet for that consent. The answer is read from the
 * probe and from the settings under the consent's own key. A further request then shows whether
 * the answer holds without a sheet.
 */
#include "device/common/TaskProbe.h"
#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"

#include "device/pim/PrivacyConsent.h"
#include "model/core/Settings.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::probe;

namespace tarvik::device {
namespace {

// The reminders, calendar and contacts question in a real window: it opens while its consent
// asks, names its kind, and the person's click or key is the answer.
class PrivacyConsentSheetTest : public ::testing::Test {
  protected:
    QQuickItem* show(PrivacyConsent& consent) {
        // A test may call show() several times, so the earlier screen goes first and button() has
        // just one root to search.
        qml.destroyRoot();
        QQuickItem* root = qml.load(QUrl(u"qrc:/qt/qml/Tarvik/DeviceScreens/PrivacyConsentScreen.qml"_s),
                                    {{u"consent"_s, QVariant::fromValue(&consent)}});
        EXPECT_TRUE(root) << qml.errors().toStdString();
        qml.window().show();
        qml.render();
        qml.settle(std::chrono::milliseconds(400));
        return root;
    }
    QQuickItem* button(const char* name) {
        return qml.root() ? qml.root()->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
    }
    void click(QQuickItem* item) {
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isVisible());
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&qml.window(), Qt::LeftButton, {}, centre.toPoint());
    }
    // The texts the open sheet shows.
    QStringList texts() {
        QStringList out;
        // The lambda calls itself, which it can do only through a named std::function captured by
        // reference. It starts at the window's content item and not at the loaded root, so it also
        // finds text that a sheet places elsewhere in the window.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            const QVariant text = item->property("text");
            // An item without a text property gives an invalid QVariant and is passed over. Items
            // inside a hidden parent report themselves as not visible, so their text is left out
            // although the walk still reaches them.
            if (item->isVisible() && text.isValid() && !text.toString().isEmpty())
                out << text.toString();
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(qml.window().contentItem());
        return out;
    }

    kit::testing::KitFixture kit;
    QTemporaryDir home;
    model::Settings settings{home.path(), model::Settings::Kind::app};
    tarvik::testing::QmlHarness qml{QSize(720, 480)};
};

TEST_F(PrivacyConsentSheetTest, EachKindAsksInItsOwnWordsAndAllowIsKept) {
    struct Case {
        PrivacyConsent::Kind kind;
        QString title;
    };
    for (const Case& c : {Case{PrivacyConsent::Kind::reminders, u"Allow agents to use your reminders?"_s},
                          Case{PrivacyConsent::Kind::calendar, u"Allow agents to use your calendar?"_s},
                          Case{PrivacyConsent::Kind::contacts, u"Allow agents to use your contacts?"_s},
                          Case{PrivacyConsent::Kind::screen, u"Allow agents to take screenshots?"_s}}) {
        // All passes share the same settings, so this also shows that allowing one kind does not
        // answer for the next: its sheet must still open and offer the button.
        PrivacyConsent consent(c.kind, &settings);
        auto asked = probe(consent.request());
        ASSERT_TRUE(show(consent));
        // contains compares whole strings, so the title must be the full text of one item; a
        // longer text that includes it does not match.
        EXPECT_TRUE(texts().contains(c.title)) << texts().join(u" | "_s).toStdString();
        click(button("privacyAllow"));
        ASSERT_TRUE(asked->done);
        EXPECT_TRUE(*asked->value);
        EXPECT_EQ(settings.flag(consent.settingsKey()), true);
        qml.settle(std::chrono::milliseconds(400));
        EXPECT_FALSE(button("privacyAllow") && button("privacyAllow")->isVisible());
        // Kept: the next request answers without asking.
        PrivacyConsent again(c.kind, &settings);
        // again has no screen and shares only the kind and the settings with the first consent, so
        // its answer cannot come from a click.
        auto next = probe(again.request());
        EXPECT_TRUE(next->done);
        EXPECT_FALSE(again.asking());
    }
    qml.destroyRoot();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

TEST_F(PrivacyConsentSheetTest, DontAllowAndEscapeRefuseForTheRun) {
    PrivacyConsent consent(PrivacyConsent::Kind::contacts, &settings);
    auto clicked = probe(consent.request());
    ASSERT_TRUE(show(consent));
    click(button("privacyDeny"));
    ASSERT_TRUE(clicked->done);
    EXPECT_FALSE(*clicked->value);
    EXPECT_FALSE(settings.flag(consent.settingsKey()));
    // The same consent answers at once with a refusal, although the settings hold no flag for it:
    // the refusal is remembered apart from that flag.
    auto later = probe(consent.request());
    EXPECT_TRUE(later->done);
    EXPECT_FALSE(*later->value);

    PrivacyConsent other(PrivacyConsent::Kind::calendar, &settings);
    auto escaped = probe(other.request());
    ASSERT_TRUE(show(other));
    // The key goes to the window and not to a button, so the open sheet must have the focus to
    // receive it.
    QTest::keyClick(&qml.window(), Qt::Key_Escape);
    qml.settle(std::chrono::milliseconds(100));
    ASSERT_TRUE(escaped->done);
    EXPECT_FALSE(*escaped->value);
    // The consents are locals while the harness belongs to the fixture, so the screen is taken
    // down here, before they go. Warnings raised by that are still counted below.
    qml.destroyRoot();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::device
