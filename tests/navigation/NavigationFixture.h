#pragma once

#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "navigation/NavigationCoordinator.h"

#include <QTemporaryDir>

#include <optional>

namespace tarvik::navigation::testing {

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

} // namespace tarvik::navigation::testing
