#pragma once

#include "kit/KitFixture.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "shell/entry/ShellContext.h"
#include "shell/navigation/NavigationCoordinator.h"

#include <QTemporaryDir>

#include <optional>

namespace tarvik::shell::testing {

// A coordinator over settings files in a folder of the test's own and a manual clock, with a
// settable signed-in user and account.
struct NavigationFixture {
    NavigationFixture()
        : appDefaults(dir.path(), model::Settings::Kind::app)
        , navigation(
              appDefaults, clock,
              NavigationCoordinator::Identity{[this] { return userId; }, [this] { return accountId; }}) {}
    QTemporaryDir dir;
    model::ManualClock clock;
    model::Settings appDefaults;
    std::optional<QString> userId;
    std::optional<QString> accountId;
    NavigationCoordinator navigation;
};

// Everything the shell's QML reads, installed while the fixture lives.
struct ShellFixture : NavigationFixture {
    ShellFixture()
        : context(navigation, clock, nullptr) {
        context.setServerURL(QStringLiteral("http://127.0.0.1:9"));
        context.install();
    }
    kit::testing::KitFixture kit;
    ShellContext context;
};

} // namespace tarvik::shell::testing
