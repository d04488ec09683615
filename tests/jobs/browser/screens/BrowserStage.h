#pragma once

// The job browser's models over an in-memory data store and the fake server's job board: a world
// with a few scenes and a scene full of jobs, for the pictures of tarvik-screens.

#include "jobs/browser/AllJobsSheetModel.h"
#include "jobs/browser/JobMovePickerModel.h"
#include "jobs/browser/JobPageModel.h"

#include "support/OfflineStores.h"
#include "support/routes/JobBoardRoutes.h"

#include <memory>

namespace tarvik::testing {

struct BrowserStage : OfflineStores {
    JobBoardRoutes board;
    bool routed = (board.install(server), true);
    std::vector<std::unique_ptr<QObject>> models;

    BrowserStage()
        : OfflineStores(model::TKDate::fromReference(788000000.0)) {}
    ~BrowserStage() { models.clear(); }

    jobs::browser::JobPageServices services() {
        return jobs::browser::JobPageServices{store,
                                              api,
                                              jobs,
                                              auth,
                                              config,
                                              cache,
                                              drafts,
                                              saver,
                                              navigation,
                                              clock,
                                              app,
                                              [] { return true; },
                                              []() -> QCoro::Task<bool> { co_return true; },
                                              [](const QUrl&) {},
                                              [](const QString&) {}};
    }
    template <class T> T& keep(std::unique_ptr<T> model) {
        T& raw = *model;
        models.push_back(std::move(model));
        return raw;
    }
};

} // namespace tarvik::testing
