/*
 * Loads the sign-in pages in an offscreen-style harness over a real view model and checks which
 * controls are on view, that typing reaches the model, and that a link's colour can be read. A
 * test changes the view model, lets the QML settle, then looks items up by objectName with
 * shown(). The order matters: an item looked up before settling may belong to a page that is not
 * there yet. QML warnings are collected by the harness and count as failures at the end of each
 * test.
 */
#include "ShellFixture.h"

#include "kit/colour/Palette.h"
#include "kit/theme/Theme.h"
#include "support/qml/QmlHarness.h"

#include <QColor>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tarvik::shell {
namespace {

using namespace Qt::Literals::StringLiterals;

// An item of that name is on view (it and all its parents visible).
QQuickItem* shown(QQuickItem* item, const QString& objectName) {
    // isVisible() already includes the parents' visibility, so a hidden item ends the search of
    // its whole subtree.
    if (!item->isVisible()) {
        return nullptr;
    }
    if (item->objectName() == objectName) {
        return item;
    }
    // Depth first: where a name occurs more than once, the first one on view in child order is
    // returned.
    const auto children = item->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = shown(child, objectName)) {
            return found;
        }
    }
    return nullptr;
}

bool shows(QQuickItem* root, const QString& objectName) {
    return shown(root, objectName) != nullptr;
}

// Keys go to the window, which passes them to the item with active focus, so the caller has to
// focus a field first.
void type(QWindow* window, const char* text) {
    for (const char* c = text; *c; ++c) {
        QTest::keyClick(window, *c);
    }
}

struct LoginViewFixture {
    explicit LoginViewFixture(bool uiTesting = false)
        : signIn(clock, uiTesting) {}
    // Gives null when the QML does not load; the reason is then in qml.errors().
    QQuickItem* load() {
        QQuickItem* item = qml.create(u"import QtQuick\nimport Tarvik.Shell\nLoginView { }"_s,
                                      {{u"login"_s, QVariant::fromValue<QObject*>(&signIn.login)}});
        qml.settle();
        return item;
    }
    // Members are built in this order and destroyed in reverse: signIn needs the clock, and qml
    // goes first, while the view model its items are bound to still lives.
    model::ManualClock clock;
    kit::testing::KitFixture kit;
    testing::LoginFixture signIn;
    tarvik::testing::QmlHarness qml{QSize(900, 900)};
};

// Each page of the main column, reached through the view model as a person would, shows what it
// should and nothing else, without a warning.
TEST(LoginViewTest, EachPageShowsItsControls) {
    struct Case {
        const char* name;
        bool uiTesting;
        std::function<void(services::LoginViewModel&, testing::LoginFixture&)> act;
        QStringList shown;
        QStringList hidden;
    };
    const Case cases[] = {
        {"default server, no configuration",
         false,
         {},
         {u"auth-continue-with-apple"_s, u"auth-continue-with-microsoft"_s, u"auth-continue-with-github"_s,
          u"auth-continue-with-email"_s},
         {u"auth-continue-with-google"_s, u"auth-continue-with-line"_s, u"auth-continue-with-tarvik"_s,
          u"email-field"_s, u"auth-error"_s}},
        {"the browser cannot be opened",
         false,
         [](services::LoginViewModel& m, testing::LoginFixture& f) {
             // Has to be set before continueWith, which tries to open the browser. The failure
             // shows an error and leaves the provider buttons in place for another try.
             f.opens = false;
             m.continueWith(u"github"_s);
         },
         {u"auth-error"_s, u"auth-continue-with-github"_s},
         {u"email-field"_s}},
        {"a custom server offers only the form",
         false,
         [](services::LoginViewModel& m, testing::LoginFixture&) {
             m.openServerField();
             m.setServerURL(u"http://127.0.0.1:9"_s);
         },
         {u"server-field"_s, u"email-field"_s, u"password-field"_s, u"submit-button"_s, u"name-field"_s},
         {u"auth-continue-with-apple"_s, u"auth-continue-with-email"_s, u"back-button"_s}},
        {"e-mail form of a test run",
         true,
         [](services::LoginViewModel& m, testing::LoginFixture&) { m.continueWithEmail(); },
         {u"email-field"_s, u"password-field"_s, u"back-button"_s},
         {u"auth-continue-with-apple"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoginViewFixture f(c.uiTesting);
        QQuickItem* view = f.load();
        ASSERT_TRUE(view) << f.qml.errors().toStdString();
        // The first case has an empty function, and calling an empty std::function throws.
        if (c.act) {
            c.act(f.signIn.login, f.signIn);
            f.qml.settle();
        }
        for (const QString& name : c.shown) {
            EXPECT_TRUE(shows(view, name)) << name.toStdString();
        }
        // shows() is false for an item that is hidden and for one that was never created; a page
        // may leave a control out either way.
        for (const QString& name : c.hidden) {
            EXPECT_FALSE(shows(view, name)) << name.toStdString();
        }
        // Rendered before the warnings are read, so that those raised while drawing are counted
        // too.
        EXPECT_FALSE(f.qml.render().isNull());
        EXPECT_TRUE(f.qml.warnings().isEmpty()) << f.qml.warnings().join(u'\n').toStdString();
    }
}

// Typing goes into the view model; the submit button follows its rule (spaces count as text).
TEST(LoginViewTest, FieldsWriteTheFormAndSubmitFollowsIt) {
    LoginViewFixture f(true);
    QQuickItem* view = f.load();
    ASSERT_TRUE(view);
    f.signIn.login.continueWithEmail();
    f.qml.settle();
    // Looked up after the page change has settled, as the form is not on view before it.
    QQuickItem* email = shown(view, u"email-field"_s);
    QQuickItem* password = shown(view, u"password-field"_s);
    QQuickItem* submit = shown(view, u"submit-button"_s);
    ASSERT_TRUE(email && password && submit);
    EXPECT_FALSE(submit->isEnabled());
    email->forceActiveFocus();
    type(&f.qml.window(), "ada@mail.example");
    password->forceActiveFocus();
    // A single space is enough: the password is kept as typed, not trimmed, and the button becomes
    // enabled.
    type(&f.qml.window(), " ");
    f.qml.settle();
    EXPECT_EQ(f.signIn.login.email(), u"ada@mail.example"_s);
    EXPECT_EQ(f.signIn.login.password(), u" "_s);
    EXPECT_TRUE(submit->isEnabled());
    EXPECT_DOUBLE_EQ(submit->opacity(), 1.0);
    EXPECT_TRUE(f.qml.warnings().isEmpty()) << f.qml.warnings().join(u'\n').toStdString();
}

// The contrast of two colours as the web's accessibility rules count it (1 to 21).
double contrast(const QColor& a, const QColor& b) {
    const double la = kit::relativeLuminance(a.redF(), a.greenF(), a.blueF());
    const double lb = kit::relativeLuminance(b.redF(), b.greenF(), b.blueF());
    // The lighter colour goes on top, so the order of the arguments does not matter. White on
    // black gives 1.05 / 0.05 = 21, two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// "Check your email" names the address it wrote to, which the message's text makes a mail link:
// the link reads against the page in either appearance (the default link blue did not on dark).
TEST(LoginViewTest, TheVerificationPagesAddressReadsInEitherAppearance) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        kit::testing::KitFixture kit;
        kit.services.theme().setAppearance(dark ? kit::Theme::Appearance::Dark
                                                : kit::Theme::Appearance::Light);
        tarvik::testing::QmlHarness qml{QSize(600, 600)};
        // A plain script object with just the message takes the view model's place, so no sign-in
        // has to be run to reach this page.
        QQuickItem* page = qml.create(
            u"import QtQuick\nimport Tarvik.Shell\nLoginVerificationPage {\n"
            u" login: ({ verificationMessage: 'We sent a verification link to **ada@mail.example**.' })\n}"_s);
        ASSERT_TRUE(page) << qml.errors().toStdString();
        qml.render();
        QQuickItem* message = nullptr;
        // A std::function, since the lambda calls itself by name. The whole tree is walked and the
        // last match is kept.
        std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
            if (item->inherits("QQuickText") && item->property("text").toString().contains(u"ada@"_s))
                message = item;
            for (QQuickItem* child : item->childItems())
                find(child);
        };
        find(page);
        ASSERT_TRUE(message);
        const QColor background = kit::palette::background().resolve(dark);
        // Against a background of luminance 0 the link needs at least 0.1, as 0.15 / 0.05 = 3;
        // against white it may have at most 0.3, as 1.05 / 0.35 = 3.
        EXPECT_GE(contrast(message->property("linkColor").value<QColor>(), background), 3.0);
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

} // namespace
} // namespace tarvik::shell
