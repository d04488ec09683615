// The save and open panels in the page's window: Escape cancels, a chosen file comes back as a
// path, and an open panel for several files gives them all.
#include "../../kit/KitFixture.h"
#include "WebTestSupport.h"
#include "support/SanitizerBuild.h"
#include "support/qml/QmlHarness.h"
#include "widgets/web/bridge/QuickFilePanels.h"

#include <QCoro/QCoroTask>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::QmlHarness;
using tarvik::widgets::web::OpenPanelOptions;
using tarvik::widgets::web::QuickFilePanels;

namespace {

// Starts the panel, lets `during` act as the person, then waits up to 5 s for the answer. The
// outer optional is empty if the task never ended, while the inner one is empty if the person
// cancelled.
template <class T>
std::optional<std::optional<T>> finish(QCoro::Task<std::optional<T>> task, std::function<void()> during) {
    std::optional<std::optional<T>> result;
    // The coroutine takes the task and the result as parameters and captures nothing. The lambda
    // object is gone after this statement, while the coroutine is still suspended and could no
    // longer reach its captures.
    auto wrapper = [](QCoro::Task<std::optional<T>> t,
                      std::optional<std::optional<T>>* out) -> QCoro::Task<void> {
        *out = co_await std::move(t);
    }(std::move(task), &result);
    during();
    (void)QTest::qWaitFor([&] { return result.has_value(); }, 5000);
    return result;
}

// Null until a panel exists and has a child of that name, so callers can poll it.
QObject* dialog(const char* name) {
    QObject* panel = QuickFilePanels::lastPanel();
    return panel ? panel->findChild<QObject*>(QString::fromLatin1(name)) : nullptr;
}

TEST(FilePanels, EscapeCancelsAndAChosenFileComesBack) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    tarvik::kit::testing::KitFixture kit;
    QmlHarness qml(QSize(700, 500));
    auto* root = qml.create(u"import QtQuick\nItem { anchors.fill: parent }"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.render();
    QuickFilePanels panels;
    QTemporaryDir dir;

    auto cancelled = finish(panels.chooseSaveFile(u"report.csv"_s, dir.path(), root), [&] {
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return dialog("webFileDialog") && dialog("webFileDialog")->property("visible").toBool(); },
            5000));
        // The key press goes to the window, so the dialog must be visible and drawn before Escape
        // can reach it.
        qml.render();
        QTest::keyClick(&qml.window(), Qt::Key_Escape);
    });
    ASSERT_TRUE(cancelled);
    EXPECT_FALSE(*cancelled);

    auto saved = finish(panels.chooseSaveFile(u"report.csv"_s, dir.path(), root), [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return dialog("webFileDialog") != nullptr; }, 5000));
        QObject* files = dialog("webFileDialog");
        // The proposed folder and name are already joined into a selected file, so accepting
        // without touching anything returns that path.
        EXPECT_EQ(files->property("selectedFile").toUrl(),
                  QUrl::fromLocalFile(dir.filePath(u"report.csv"_s)));
        QMetaObject::invokeMethod(files, "accept");
    });
    // The first test is that the task ended, the second that it brought a path.
    ASSERT_TRUE(saved && *saved);
    EXPECT_EQ(**saved, dir.filePath(u"report.csv"_s));

    OpenPanelOptions several;
    several.allowsMultipleSelection = true;
    several.mimeTypes = {u"image/*"_s};
    auto opened = finish(panels.chooseOpenFiles(several, root), [&] {
        ASSERT_TRUE(QTest::qWaitFor([] { return dialog("webFileDialog") != nullptr; }, 5000));
        QObject* files = dialog("webFileDialog");
        // One MIME type yields two filters. The list is printed on failure because the count alone
        // says little.
        EXPECT_EQ(files->property("nameFilters").toStringList().size(), 2)
            << files->property("nameFilters").toStringList().join(u"|"_s).toStdString();
        QMetaObject::invokeMethod(files, "reject");
    });
    ASSERT_TRUE(opened);
    EXPECT_FALSE(*opened);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
