#pragma once

// Steps the window tests share: finding the scene's composer, the seed that turns a world's
// location attachments on, the window with the scenes' jobs strips and the all-jobs sheet they open,
// the way to a world's settings and their Design section, the launch scene's checklist as a to-do list, the
// scene's history and a version's preview in it, and a window still after a scene's open.

#include "AppWindowDriver.h"
#include "widgets/common/SharedPicture.h"

#include <QQuickItem>
#include <QString>
#include <boost/json.hpp>

#include <chrono>

namespace tarvik::testing {

// Once a scene has opened, its grid draws its pictures ahead in a frame of their own as the page
// rests, and takes them away a second later: a test that counts a still window's frames begins
// after them.
inline bool waitForPicturesDrawnAhead(AppWindowDriver& app) {
    return app.waitUntil([&] { return tarvik::widgets::picturenode::kindsDrawnAhead(app.window()); },
                         std::chrono::seconds(10));
}

// The scene page's composer bar (not a job page's).
inline QQuickItem* sceneBar(AppWindowDriver& app) {
    return app.waitForItem([](QQuickItem* i) {
        auto* composer = i->property("composer").value<QObject*>();
        return composer && composer->property("attachments").value<QObject*>() &&
               !composer->property("isFollowUp").toBool() && i->isVisible();
    });
}

inline QObject* composerOf(QQuickItem* bar) {
    return bar ? bar->property("composer").value<QObject*>() : nullptr;
}

// The bar's text field.
inline QQuickItem* textViewOf(QQuickItem* bar) {
    return AppWindowDriver::findUnder(
        bar, [](QQuickItem* i) { return i->objectName() == QStringLiteral("composer.input.textView"); });
}

// Every world of the seed with its location attachments on.
inline AppWindowDriver::Options locationsOn() {
    AppWindowDriver::Options options;
    options.editSeed = [](boost::json::object& seed) {
        for (auto& world : seed["worlds"].as_array()) {
            auto& record = world.as_object()["record"].as_object();
            if (!record.contains("featureFlags"))
                record["featureFlags"] = boost::json::object{};
            record["featureFlags"].as_object()["locationAttachments"] = true;
        }
    };
    return options;
}

// A window the scene's jobs strip fits in, with the jobs strips shown.
inline AppWindowDriver::Options jobsStripsOn() {
    AppWindowDriver::Options options;
    options.size = QSize(1200, 1000);
    options.jobsStrips = true;
    return options;
}

// Opens the scene's all-jobs sheet from its jobs strip's header, once the header is at rest; false
// when the scene shows no jobs strip.
inline bool openAllJobs(AppWindowDriver& app) {
    QQuickItem* header = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::isTextItem(i) && AppWindowDriver::hasText(i, QStringLiteral("JOBS"));
    });
    if (!header || !app.waitUntilStill(header))
        return false;
    app.click(header);
    return true;
}

// Opens the shown world's settings from the world switcher.
inline bool openWorldSettings(AppWindowDriver& app) {
    QQuickItem* switcher = app.waitForItem(QStringLiteral("worldSwitcherButton"));
    if (!switcher || !app.waitUntilStill(switcher))
        return false;
    app.click(switcher);
    QQuickItem* settings = app.waitForItem([](QQuickItem* i) {
        return i->property("help").toString() == QStringLiteral("World Settings") && i->isVisible();
    });
    if (!settings || !app.waitUntilStill(settings))
        return false;
    app.click(settings);
    return app.waitForItem(QStringLiteral("worldNameSetting")) != nullptr;
}

// Opens the shown world's settings on their Design section.
inline bool openWorldDesign(AppWindowDriver& app) {
    if (!openWorldSettings(app))
        return false;
    QQuickItem* section = app.waitForItem(QStringLiteral("settingsSection-design"));
    if (!section || !app.waitUntilStill(section))
        return false;
    app.click(section);
    return true;
}

// The launch scene's checklist (a list with items) as a to-do list.
inline void checklistAsToDoList(boost::json::object& seed) {
    (*AppWindowDriver::sceneAsset(seed, QStringLiteral("a-launch-tasks")))["type"] = "tarvik/todolist";
}

// Opens the shown scene's history from its button.
inline bool openSceneHistory(AppWindowDriver& app) {
    QQuickItem* history = app.waitForItem([](QQuickItem* i) {
        return i->property("symbol").toString() == QStringLiteral("clock.arrow.circlepath") && i->isVisible();
    });
    if (!history)
        return false;
    app.click(history);
    return true;
}

// Opens the preview of the cell `assetId`'s version `ref` in the shown scene's history.
inline bool openVersionPreview(AppWindowDriver& app, const QString& assetId, const QString& ref) {
    if (!openSceneHistory(app))
        return false;
    QQuickItem* chip = app.waitForShown(QStringLiteral("timelineChip-") + assetId);
    if (!chip)
        return false;
    app.click(chip);
    QQuickItem* version = app.waitForShown(QStringLiteral("timelineVersion-") + ref);
    if (!version)
        return false;
    app.click(version);
    return true;
}

} // namespace tarvik::testing
