// tarvik-screens: draws named screens with fixture data offscreen to PNG files.
//
//   tarvik-screens --list                 the names, one a line, with a summary
//   tarvik-screens --out DIR [NAME...]    every screen, or the named ones ("kit-*" patterns too)
//   tarvik-screens --shard K/N --out DIR  every Nth screen from the Kth (0-based), for parallel runs

#include "ScreenRegistry.h"

#include "kit/KitServices.h"
#include "kit/theme/Theme.h"
#include "kit/timing/PulseLayer.h"
#include "model/core/Clock.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace tarvik::testing {
void addAllScreens(ScreenRegistry& registry); // generated: one call per screen library
}

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::Screen;

namespace {

// fromWildcard anchors its pattern to the entire name, so "kit-*" takes "kit-toast-dark" while a
// bare "toast" takes nothing but a screen of exactly that name. One matching pattern is enough.
bool matches(const Screen& screen, const QStringList& names) {
    if (names.isEmpty())
        return true;
    for (const QString& n : names) {
        const auto pattern = QRegularExpression::fromWildcard(n, Qt::CaseSensitive);
        if (pattern.match(screen.name).hasMatch())
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QGuiApplication is constructed, so the variable has to be
    // set before that. A value the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"tarvik-screens"_s);
    QQuickStyle::setStyle(u"Basic"_s);
    tarvik::kit::installKitFonts();
    // The pictures are taken of the window, which leaves out a pulsing dot drawn apart from it.
    tarvik::kit::PulseLayer::setDrawingApart(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Draws the application's screens with fixture data to PNG files."_s);
    parser.addHelpOption();
    QCommandLineOption list(u"list"_s, u"Print the screen names."_s);
    QCommandLineOption out(u"out"_s, u"Write PNG files into <dir>."_s, u"dir"_s);
    QCommandLineOption shard(u"shard"_s, u"Draw only every Nth screen, from the Kth (K/N, 0-based)."_s,
                             u"K/N"_s);
    parser.addOption(list);
    parser.addOption(out);
    parser.addOption(shard);
    parser.addPositionalArgument(u"names"_s, u"Screens to draw (wildcards allowed); all when none."_s,
                                 u"[NAME...]"_s);
    parser.process(app);

    tarvik::testing::ScreenRegistry registry;
    tarvik::testing::addAllScreens(registry);

    QTextStream stdoutStream(stdout);
    if (parser.isSet(list)) {
        for (const auto& s : registry.screens())
            stdoutStream << s.name << u"  "_s << s.summary << Qt::endl;
        return 0;
    }
    // showHelp ends the process with code 2, so the code below can count on --out being given.
    if (!parser.isSet(out)) {
        parser.showHelp(2);
    }
    const QDir dir(parser.value(out));
    if (!QDir().mkpath(dir.absolutePath())) {
        std::fprintf(stderr, "tarvik-screens: cannot make the folder %s\n", qPrintable(dir.absolutePath()));
        return 1;
    }

    const QStringList names = parser.positionalArguments();
    int shardIndex = 0;
    int shardCount = 1;
    if (parser.isSet(shard)) {
        const QStringList parts = parser.value(shard).split(u'/');
        bool okIndex = false, okCount = false;
        if (parts.size() == 2) {
            shardIndex = parts[0].toInt(&okIndex);
            shardCount = parts[1].toInt(&okCount);
        }
        // For "1/4" both numbers read and 1 lies in 0..3. Without exactly one slash the parts are
        // not read at all, both flags stay false and the text is refused.
        if (!okIndex || !okCount || shardCount < 1 || shardIndex < 0 || shardIndex >= shardCount) {
            std::fprintf(stderr, "tarvik-screens: --shard takes K/N with 0 <= K < N\n");
            return 2;
        }
    }
    int drawn = 0;
    int failed = 0;
    int position = -1;
    for (const auto& screen : registry.screens()) {
        ++position;
        // The position counts every registered screen, named or not, so a screen's shard does not
        // depend on the names given. With 7 screens, --shard 1/3 draws positions 1 and 4, and
        // shards 0/3 to 2/3 together draw each screen once.
        if (position % shardCount != shardIndex || !matches(screen, names))
            continue;
        // These are destroyed in reverse order: the stage takes its QML down first, then the
        // harness goes, then the kit, then the network manager the kit was given a pointer to. The
        // kit is installed before the stage is used because setDark reaches the theme through
        // KitServices::installed().
        QNetworkAccessManager network;
        tarvik::kit::KitServices kit({&network, [] { return u"http://127.0.0.1:9"_s; }, nullptr, {}});
        kit.install();
        tarvik::testing::QmlHarness harness(screen.size);
        tarvik::testing::ScreenStage stage(harness);
        stage.setDark(false);
        screen.build(stage);
        if (!harness.root()) {
            std::fprintf(stderr, "tarvik-screens: %s: %s\n", qPrintable(screen.name),
                         qPrintable(harness.errors()));
            ++failed;
            continue;
        }
        harness.settle(stage.settleTime());
        const QImage image = harness.render();
        const QString path = dir.filePath(screen.name + u".png"_s);
        if (image.isNull() || !image.save(path)) {
            std::fprintf(stderr, "tarvik-screens: %s: could not draw or save\n", qPrintable(screen.name));
            ++failed;
            continue;
        }
        for (const auto& w : harness.warnings())
            std::fprintf(stderr, "tarvik-screens: %s: warning: %s\n", qPrintable(screen.name), qPrintable(w));
        // A QML warning fails the run although the picture is saved and its path printed, so one
        // screen can count as both drawn and failed.
        if (!harness.warnings().isEmpty())
            ++failed;
        stdoutStream << path << Qt::endl;
        ++drawn;
    }
    if (drawn == 0 && failed == 0) {
        std::fprintf(stderr, "tarvik-screens: no screen matches\n");
        return 2;
    }
    return failed == 0 ? 0 : 1;
}
