// The composer's input pieces in a real offscreen window: every screen loads without a QML
// warning, keys on the text field, and the chips' and sheets' buttons.

#include "jobs/inputs/screens/InputsStage.h"
#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"
#include "support/screens/ScreenRegistry.h"

#include "jobs/inputs/AnchorChips.h"
#include "jobs/inputs/ComposerAttachmentManager.h"
#include "jobs/inputs/ComposerTextInputModel.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tarvik::testing {
void addInputsScreens(ScreenRegistry& registry);
}

namespace tarvik::jobs::inputs::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

class InputsQml : public ::testing::Test {
  protected:
    kit::testing::KitFixture kit;
};

TEST_F(InputsQml, EveryScreenLoadsWithoutWarnings) {
    tarvik::testing::ScreenRegistry registry;
    tarvik::testing::addInputsScreens(registry);
    // With no screens registered the loop below would pass without testing anything.
    ASSERT_FALSE(registry.screens().empty());
    for (const auto& s : registry.screens()) {
        // A new harness for each screen, so that a warning is blamed on the screen that caused it.
        tarvik::testing::QmlHarness qml(s.size);
        {
            // The stage ends with this block, before the warnings are read, so those raised while
            // it is taken down count too.
            tarvik::testing::ScreenStage stage(qml);
            s.build(stage);
            ASSERT_TRUE(qml.root()) << s.name.toStdString() << ": " << qml.errors().toStdString();
            qml.settle(100ms);
            qml.render();
        }
        EXPECT_TRUE(qml.warnings().isEmpty()) << s.name.toStdString() << "\n"
                                              << qml.warnings().join(u'\n').toStdString();
    }
}

// The text field alone, focused, in a window.
struct Field {
    // The order of these members matters. They are destroyed from the last to the first, so the
    // window goes before the model its items are bound to, and the model before its clock.
    model::ManualClock clock;
    ComposerTextInputModel input{clock};
    tarvik::testing::QmlHarness qml{QSize(400, 300)};
    // Stays null if the QML does not load, which is why each test checks it before anything else.
    QQuickItem* area = nullptr;

    Field() {
        // The outer item receives the model as an initial property and passes it on to the text
        // input through `parent.input`.
        QQuickItem* root = qml.create(u"import QtQuick\nimport Tarvik.Jobs\nItem { required property "
                                      "ComposerTextInputModel input\n ComposerTextInput { width: 380; input: "
                                      "parent.input } }"_s,
                                      {{u"input"_s, QVariant::fromValue(&input)}});
        if (!root)
            return;
        area = root->findChild<QQuickItem*>(u"composer.input.textView"_s);
        // Keys are sent to the window, which passes them to its focused item, so the text area
        // must have the focus before anything is typed.
        qml.window().requestActivate();
        area->forceActiveFocus();
        qml.settle(20ms);
    }
    void type(const QString& text) {
        // Works for Latin-1 text only: toLatin1 turns any other character into 0.
        for (QChar c : text)
            QTest::keyClick(&qml.window(), c.toLatin1());
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&qml.window(), key, modifiers);
    }
    // What the field shows, which runs ahead of `input.text()` while a publish is waiting.
    QString shown() const { return area->property("text").toString(); }
};

TEST_F(InputsQml, ReturnSubmitsTheWholeTextAndShiftOrAltReturnBreakTheLine) {
    Field f;
    ASSERT_TRUE(f.area) << f.qml.errors().toStdString();
    QString atSubmit;
    int submits = 0;
    f.input.onSubmit = [&] {
        ++submits;
        // Read inside the handler, to show that the whole text is published before the submit and
        // not just after it.
        atSubmit = f.input.text();
    };
    f.type(u"first"_s);
    f.key(Qt::Key_Return, Qt::ShiftModifier);
    f.type(u"second"_s);
    f.key(Qt::Key_Return, Qt::AltModifier);
    f.type(u"third"_s);
    EXPECT_EQ(f.shown(), u"first\nsecond\nthird"_s);
    EXPECT_EQ(submits, 0);
    // The clock is never advanced here, so the delay cannot run out. Text found at the submit can
    // only have come from Return.
    EXPECT_EQ(f.input.text(), QString()); // still waiting for quiet

    f.key(Qt::Key_Return);
    // The submit runs on a later turn of the event loop, so counting right after the key would be
    // too early.
    f.qml.settle(20ms);
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(atSubmit, u"first\nsecond\nthird"_s);
    EXPECT_EQ(f.shown(), u"first\nsecond\nthird"_s); // Return adds no line

    // An empty field still submits; the composer judges the text.
    f.input.setText(QString());
    // A change from the composer reaches the visible field at once, without a settle.
    EXPECT_EQ(f.shown(), QString());
    f.key(Qt::Key_Return);
    f.qml.settle(20ms);
    EXPECT_EQ(submits, 2);
}

TEST_F(InputsQml, KeypadEnterIsAnOrdinaryKey) {
    Field f;
    ASSERT_TRUE(f.area);
    int submits = 0;
    f.input.onSubmit = [&] { ++submits; };
    f.type(u"a"_s);
    // Qt tells Key_Enter on the keypad from Key_Return. Only the latter submits; this one ends up
    // in the text as a line break.
    f.key(Qt::Key_Enter, Qt::KeypadModifier);
    f.qml.settle(20ms);
    EXPECT_EQ(submits, 0);
    EXPECT_EQ(f.shown(), u"a\n"_s);
}

TEST_F(InputsQml, PasteAsksTheImagePasteFirst) {
    Field f;
    ASSERT_TRUE(f.area);
    int asked = 0;
    f.input.onImagePaste = [&] {
        ++asked;
        // Answering true claims the paste, so the field must stay empty whatever text the
        // clipboard holds.
        return true;
    };
    f.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(f.shown(), QString());
    // Ctrl+Shift+V is not a paste here.
    f.key(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(asked, 1);
}

TEST_F(InputsQml, ADisabledFieldTakesNoText) {
    Field f;
    ASSERT_TRUE(f.area);
    // The field already has the focus from Field's constructor, so typing fails because it is
    // disabled and not because the keys go elsewhere.
    f.input.setDisabled(true);
    f.qml.settle(10ms);
    f.type(u"xyz"_s);
    EXPECT_EQ(f.shown(), QString());
    // The dimming is on the outer item, not on the text area that `area` points to.
    EXPECT_EQ(f.qml.root()->findChild<QQuickItem*>(u"composer.input"_s)->opacity(), 0.6);
}

// The first visible item, in drawing order, whose accessible name is `name` (delegates of views
// have no QObject parent, so the walk follows the visual tree).
QQuickItem* findByAccessibleName(QQuickItem* root, const QString& name) {
    // A hidden item ends the search for its whole subtree, so a button that is not shown is never
    // found and clicked.
    if (!root->isVisible())
        return nullptr;
    // Accessible settings live in an attached object among the item's QObject children. Its class
    // is private to Qt, so it is recognised by its class name and read through the property
    // system.
    for (QObject* attached : root->children())
        if (attached->metaObject()->className() == QByteArray("QQuickAccessibleAttached") &&
            attached->property("name").toString() == name)
            return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findByAccessibleName(child, name))
            return found;
    return nullptr;
}

void click(tarvik::testing::QmlHarness& qml, QQuickItem* item) {
    // Uses the item's size and place at this moment, so the window must be settled and rendered
    // before a click.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&qml.window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

TEST_F(InputsQml, ChipButtonsRemoveAndRetry) {
    tarvik::testing::InputsBackend backend;
    ComposerAttachmentManager manager(*backend.api, *backend.uploads, backend.clock);
    backend.environment.token.reset(); // a retry fails again at once, without the network
    manager.setAttachments(tarvik::testing::chipFixtureAttachments());
    tarvik::testing::QmlHarness qml(QSize(760, 260));
    QQuickItem* root = qml.load(QUrl(u"qrc:/qt/qml/Tarvik/InputsScreens/ChipsScreen.qml"_s),
                                {{u"manager"_s, QVariant::fromValue(&manager)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.settle(50ms);
    qml.render();

    QQuickItem* retry = findByAccessibleName(root, u"Retry upload"_s);
    ASSERT_TRUE(retry);
    click(qml, retry);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] {
        // The first Retry button found belongs to the attachment at index 3. With the token gone,
        // its new upload ends with this reason.
        return manager.attachments()[3].uploadStatus == UploadStatus::failed(u"Not authenticated"_s);
    }));

    const std::size_t before = manager.attachments().size();
    QQuickItem* remove = findByAccessibleName(root, u"Remove attachment"_s);
    ASSERT_TRUE(remove);
    click(qml, remove);
    // No wait is needed: the chip is removed while the click is being handled.
    EXPECT_EQ(manager.attachments().size(), before - 1);
    EXPECT_EQ(manager.attachments().front().filename, u"Image-1.jpg"_s); // the first chip went
}

TEST_F(InputsQml, AnAnchorChipsRemoveButtonWritesTheListBack) {
    AnchorChipRowModel chips;
    // Neither anchor has more than its first field, and the button found below is called
    // "Unknown". The search takes the first match, so one click removes one anchor.
    chips.setAnchors({{u"a"_s, std::nullopt, std::nullopt, std::nullopt},
                      {u"b"_s, std::nullopt, std::nullopt, std::nullopt}});
    QSignalSpy edited(&chips, &AnchorChipRowModel::anchorsEdited);
    tarvik::testing::QmlHarness qml(QSize(600, 80));
    QQuickItem* root = qml.create(u"import QtQuick\nimport Tarvik.Jobs\nAnchorChipRow { }"_s,
                                  {{u"chips"_s, QVariant::fromValue(&chips)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.settle(50ms);
    qml.render();
    QQuickItem* remove = findByAccessibleName(root, u"Remove anchor Unknown"_s);
    ASSERT_TRUE(remove);
    click(qml, remove);
    // The click must report the edit exactly once, and the model's own list must have shrunk as
    // well.
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(chips.count(), 1);
}

TEST_F(InputsQml, TheDrawingSheetOnlyCloses) {
    tarvik::testing::QmlHarness qml(QSize(520, 420));
    QQuickItem* root = qml.create(u"import QtQuick\nimport Tarvik.Jobs\nDrawingCanvasView { }"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    // The signal is declared in QML and has no C++ member to point to, so the spy needs the string
    // form.
    QSignalSpy closed(root, SIGNAL(closeRequested()));
    qml.settle(20ms);
    qml.render();
    QQuickItem* close = findByAccessibleName(root, u"Close"_s);
    ASSERT_TRUE(close);
    click(qml, close);
    EXPECT_EQ(closed.count(), 1);
}

} // namespace
} // namespace tarvik::jobs::inputs::test
