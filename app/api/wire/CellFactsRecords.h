#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"
#include "model/coding/Record.h"
#include "model/coding/TKDate.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// What the server explains about one cell: its kind, where its data comes from, what it feeds, its
// recipe, freshness, last run and last change. Times stay the server's text. Read strictly.
struct CellFacts {
    // Another cell.
    struct Ref {
        QString id;
        std::optional<QString> handle;
        QString name;
        TK_RECORD(Ref, TK_FIELD(id, required), TK_FIELD(handle, optional), TK_FIELD(name, required))
    };

    // How fresh the data is.
    struct Updated {
        std::optional<QString> at;
        std::optional<qint64> ageSeconds;
        std::optional<bool> fresh;
        QString state;
        std::optional<QString> error;

        // No date without `at`; `now` when the text does not read as a date.
        std::optional<model::TKDate> date(model::TKDate now = model::TKDate::systemNow()) const;
        TK_RECORD(Updated, TK_FIELD(at, optional), TK_FIELD(ageSeconds, optional), TK_FIELD(fresh, optional),
                  TK_FIELD(state, required), TK_FIELD(error, optional))
    };

    struct Source {
        QString kind;
        std::optional<std::vector<Ref>> cells;
        std::optional<QString> provider;
        std::optional<QString> label;
        std::optional<QString> jobId;
        TK_RECORD(Source, TK_FIELD(kind, required), TK_FIELD(cells, optional), TK_FIELD(provider, optional),
                  TK_FIELD(label, optional), TK_FIELD(jobId, optional))
    };

    struct LastRun {
        QString jobId;
        qint64 calls = 0;
        qint64 failed = 0;
        std::optional<qint64> durationMs;
        TK_RECORD(LastRun, TK_FIELD(jobId, required), TK_FIELD(calls, required), TK_FIELD(failed, required),
                  TK_FIELD(durationMs, optional))
    };

    struct LastChange {
        QString at;
        QString actor;
        QString message;
        std::optional<QString> jobId;
        std::optional<QString> jobTitle;

        // `now` when `at` does not read as a date.
        model::TKDate date(model::TKDate now = model::TKDate::systemNow()) const;
        TK_RECORD(LastChange, TK_FIELD(at, required), TK_FIELD(actor, required), TK_FIELD(message, required),
                  TK_FIELD(jobId, optional), TK_FIELD(jobTitle, optional))
    };

    QString cellId;
    QString name;
    std::optional<QString> handle;
    QString kind;
    std::optional<Updated> updated;
    Source source;
    std::vector<Ref> feeds;
    std::vector<QString> ops;
    std::optional<LastRun> lastRun;
    std::optional<LastChange> lastChange;
    TK_RECORD(CellFacts, TK_FIELD(cellId, required), TK_FIELD(name, required), TK_FIELD(handle, optional),
              TK_FIELD(kind, required), TK_FIELD(updated, optional), TK_FIELD(source, required),
              TK_FIELD(feeds, required), TK_FIELD(ops, required), TK_FIELD(lastRun, optional),
              TK_FIELD(lastChange, optional))
};

} // namespace tarvik::api

TK_STD_HASH(tarvik::api::CellFacts)
