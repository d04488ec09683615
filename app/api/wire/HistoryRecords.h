#pragma once

#include "ConversationRecords.h"
#include "ServerAsset.h"

#include "model/assets/AnyCodable.h"
#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"
#include "model/coding/TKDate.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// A value read as text whatever its JSON kind: a text as sent; a number in its shortest form that
// reads back the same ("3" for 3.0, "2.5", "1e-05" below 0.0001); "true" or "false". Nothing for a
// null, a list or an object.
std::optional<QString> looseText(const model::ValueReader& value);
// The number form of looseText on its own.
QString looseNumberText(double x);

// One version of a cell or scene. Times stay the server's text.
struct AssetVersion {
    QString ref;
    std::optional<QString> commit;
    QString time;
    QString actor;
    QString message;
    bool hasContent = false;
    std::optional<QString> jobId;
    std::optional<QString> jobTitle;
    std::optional<QString> jobStatus;
    std::optional<QString> jobModel;
    std::optional<QString> jobCost; // decimal text
    std::optional<std::vector<ChangedAsset>> changed;

    // The commit when there is one, else the ref.
    QString id() const { return commit.value_or(ref); }
    // `time` read as ISO 8601 with fractional seconds; `now` when it does not read so.
    model::TKDate date(model::TKDate now = model::TKDate::systemNow()) const;

    TK_RECORD_FIELDS(AssetVersion, ref, commit, time, actor, message, hasContent, jobId, jobTitle, jobStatus,
                     jobModel, jobCost, changed)
    static AssetVersion decode(const model::KeyedReader& r);
};

// The job writing a cell at the moment.
struct AssetLiveWriter {
    QString jobId;
    std::optional<QString> title;
    QString status;

    TK_RECORD_FIELDS(AssetLiveWriter, jobId, title, status)
    static AssetLiveWriter decode(const model::KeyedReader& r);
};

// The history of a cell or a scene.
struct AssetVersionsResult {
    std::vector<AssetVersion> versions;
    std::optional<AssetLiveWriter> liveWriter;

    TK_RECORD_FIELDS(AssetVersionsResult, versions, liveWriter)
    static AssetVersionsResult decode(const model::KeyedReader& r);
};

// The stored content of one version.
struct AssetVersionContent {
    QString ref;
    std::optional<QString> name;
    std::optional<QString> type;
    std::optional<model::AnyCodableMap> fields;

    // The "html" field when it holds text.
    std::optional<QString> html() const;
    // Whether the fields hold "fn" / "data", whatever the value.
    bool hasFn() const;
    bool hasData() const;

    TK_RECORD_FIELDS(AssetVersionContent, ref, name, type, fields)
    static AssetVersionContent decode(const model::KeyedReader& r);
};

// The difference between two commits of a scene.
struct CommitDiff {
    // An added or removed cell.
    struct DiffAsset {
        QString assetId;
        QString name;
        QString type;

        const QString& id() const { return assetId; }
        TK_RECORD_FIELDS(DiffAsset, assetId, name, type)
        static DiffAsset decode(const model::KeyedReader& r);
    };

    // One changed field. Read leniently: each key has its fallback, and only a value that is not an
    // object fails.
    struct FieldChange {
        struct DiffLine {
            QString type; // "added", "removed", anything else for an unchanged line
            QString text;
            std::optional<qint64> oldLine;
            std::optional<qint64> newLine;

            TK_RECORD_FIELDS(DiffLine, type, text, oldLine, newLine)
            static DiffLine decode(const model::KeyedReader& r);
        };

        QString type = QStringLiteral("changed");
        QString label = QStringLiteral("(untitled)");
        std::optional<QString> old;
        std::optional<QString> new_; // key "new"
        std::optional<std::vector<DiffLine>> lines;
        std::optional<bool> truncated;

        TK_RECORD_FIELDS(FieldChange, type, label, old, new_, lines, truncated)
        static FieldChange decode(const model::KeyedReader& r);
    };

    // A cell present in both commits whose content differs.
    struct DiffAssetChange {
        QString assetId;
        QString name;
        QString type;
        QString widgetType;
        QString summary;
        std::vector<FieldChange> changes;

        const QString& id() const { return assetId; }
        TK_RECORD_FIELDS(DiffAssetChange, assetId, name, type, widgetType, summary, changes)
        static DiffAssetChange decode(const model::KeyedReader& r);
    };

    std::optional<QString> from;
    QString to;
    std::vector<DiffAsset> added;
    std::vector<DiffAsset> removed;
    std::vector<DiffAssetChange> changed;

    TK_RECORD_FIELDS(CommitDiff, from, to, added, removed, changed)
    static CommitDiff decode(const model::KeyedReader& r);
};

// The runs of a scheduled job.
struct RunsResponse {
    std::vector<ServerConversation> jobs;

    static RunsResponse decode(const model::KeyedReader& r);
};

} // namespace tarvik::api

TK_STD_HASH(tarvik::api::AssetVersion)
TK_STD_HASH(tarvik::api::AssetLiveWriter)
