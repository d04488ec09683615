#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"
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

        TK_RECORD_FIELDS(Ref, id, handle, name)
        static Ref decode(const model::KeyedReader& r);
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

        TK_RECORD_FIELDS(Updated, at, ageSeconds, fresh, state, error)
        static Updated decode(const model::KeyedReader& r);
    };

    struct Source {
        QString kind;
        std::optional<std::vector<Ref>> cells;
        std::optional<QString> provider;
        std::optional<QString> label;
        std::optional<QString> jobId;

        TK_RECORD_FIELDS(Source, kind, cells, provider, label, jobId)
        static Source decode(const model::KeyedReader& r);
    };

    struct LastRun {
        QString jobId;
        qint64 calls = 0;
        qint64 failed = 0;
        std::optional<qint64> durationMs;

        TK_RECORD_FIELDS(LastRun, jobId, calls, failed, durationMs)
        static LastRun decode(const model::KeyedReader& r);
    };

    struct LastChange {
        QString at;
        QString actor;
        QString message;
        std::optional<QString> jobId;
        std::optional<QString> jobTitle;

        // `now` when `at` does not read as a date.
        model::TKDate date(model::TKDate now = model::TKDate::systemNow()) const;

        TK_RECORD_FIELDS(LastChange, at, actor, message, jobId, jobTitle)
        static LastChange decode(const model::KeyedReader& r);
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

    TK_RECORD_FIELDS(CellFacts, cellId, name, handle, kind, updated, source, feeds, ops, lastRun, lastChange)
    static CellFacts decode(const model::KeyedReader& r);
};

} // namespace tarvik::api

TK_STD_HASH(tarvik::api::CellFacts)
