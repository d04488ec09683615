#pragma once

#include "ConversationRecords.h"
#include "ServerAsset.h"

#include "model/assets/AnyCodable.h"
#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"
#include "model/coding/Record.h"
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
    TK_RECORD(AssetVersion, TK_FIELD(ref, required), TK_FIELD(commit, optional), TK_FIELD(time, required),
              TK_FIELD(actor, required), TK_FIELD(message, required), TK_FIELD(hasContent, required),
              TK_FIELD(jobId, optional), TK_FIELD(jobTitle, optional), TK_FIELD(jobStatus, optional),
              TK_FIELD(jobModel, optional), TK_FIELD(jobCost, optional), TK_FIELD(changed, optional))
};

// The job writing a cell at the moment.
struct AssetLiveWriter {
    QString jobId;
    std::optional<QString> title;
    QString status;
    TK_RECORD(AssetLiveWriter, TK_FIELD(jobId, required), TK_FIELD(title, optional),
              TK_FIELD(status, required))
};

// The history of a cell or a scene.
struct AssetVersionsResult {
    std::vector<AssetVersion> versions;
    std::optional<AssetLiveWriter> liveWriter;
    TK_RECORD(AssetVersionsResult, TK_FIELD(versions, required), TK_FIELD(liveWriter, optional))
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
    TK_RECORD(AssetVersionContent, TK_FIELD(ref, required), TK_FIELD(name, optional),
              TK_FIELD(type, optional), TK_FIELD(fields, optional))
};

// The difference between two commits of a scene.
struct CommitDiff {
    // An added or removed cell.
    struct DiffAsset {
        QString assetId;
        QString name;
        QString type;

        const QString& id() const { return assetId; }
        TK_RECORD(DiffAsset, TK_FIELD(assetId, required), TK_FIELD(name, required), TK_FIELD(type, required))
    };

    // One changed field. Read leniently: each key has its fallback, and only a value that is not an
    // object fails. Decoded by hand: "label", "old" and "new" take any JSON kind as loose text, a
    // reading the field list cannot express.
    struct FieldChange {
        struct DiffLine {
            QString type; // "added", "removed", anything else for an unchanged line
            QString text;
            std::optional<qint64> oldLine;
            std::optional<qint64> newLine;
            TK_RECORD(DiffLine, TK_FIELD(type, required), TK_FIELD(text, required),
                      TK_FIELD(oldLine, optional), TK_FIELD(newLine, optional))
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
        TK_RECORD(DiffAssetChange, TK_FIELD(assetId, required), TK_FIELD(name, required),
                  TK_FIELD(type, required), TK_FIELD(widgetType, required), TK_FIELD(summary, required),
                  TK_FIELD(changes, required))
    };

    std::optional<QString> from;
    QString to;
    std::vector<DiffAsset> added;
    std::vector<DiffAsset> removed;
    std::vector<DiffAssetChange> changed;
    TK_RECORD(CommitDiff, TK_FIELD(from, optional), TK_FIELD(to, required), TK_FIELD(added, required),
              TK_FIELD(removed, required), TK_FIELD(changed, required))
};

// The runs of a scheduled job. Decoded by hand: a conversation record has no value equality for the
// field list to derive one from.
struct RunsResponse {
    std::vector<ServerConversation> jobs;

    static RunsResponse decode(const model::KeyedReader& r) {
        return {r.decode<std::vector<ServerConversation>>("jobs")};
    }
};

} // namespace tarvik::api

TK_STD_HASH(tarvik::api::AssetVersion)
TK_STD_HASH(tarvik::api::AssetLiveWriter)
