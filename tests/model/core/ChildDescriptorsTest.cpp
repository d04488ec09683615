// A child gets the standard descriptors and those it is handed, whatever the program holds open
// without close-on-exec.

#include "model/core/ChildDescriptors.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The descriptors the shell started in `process` holds, by number.
QStringList heldBy(QProcess& process) {
    process.start(u"/bin/sh"_s, {u"-c"_s, u"ls /proc/$$/fd"_s});
    EXPECT_TRUE(process.waitForFinished(10000));
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

TEST(ChildDescriptors, AChildGetsOnlyTheStandardOnesAndThoseItIsHanded) {
    // Open without close-on-exec, as the web engine's sockets and files are in the program.
    const int leaked = ::open("/dev/null", O_RDONLY);
    const int handed = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaked, 3);
    ASSERT_GE(handed, 3);

    QProcess plain;
    EXPECT_TRUE(heldBy(plain).contains(QString::number(leaked))) << "the fixture leaks nothing";

    QProcess confined;
    tarvik::model::keepOnlyStandardDescriptors(confined);
    EXPECT_EQ(heldBy(confined), (QStringList{u"0"_s, u"1"_s, u"2"_s}));

    QProcess keeping;
    tarvik::model::keepOnlyStandardDescriptors(keeping, {handed});
    EXPECT_EQ(heldBy(keeping), (QStringList{u"0"_s, u"1"_s, u"2"_s, QString::number(handed)}));

    // Handed over under the number the child expects.
    QProcess moved;
    tarvik::model::keepOnlyStandardDescriptors(moved, {3}, [handed] { ::dup2(handed, 3); });
    EXPECT_EQ(heldBy(moved), (QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s}));

    // A program that cannot start still says so.
    QProcess missing;
    tarvik::model::keepOnlyStandardDescriptors(missing);
    missing.start(u"/nonexistent/program"_s, {});
    EXPECT_FALSE(missing.waitForStarted(10000));
    EXPECT_EQ(missing.error(), QProcess::FailedToStart);

    ::close(leaked);
    ::close(handed);
}

} // namespace
