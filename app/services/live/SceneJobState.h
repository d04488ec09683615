#pragma once

#include "model/assets/CellPayload.h"
#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"
#include "model/coding/TKDate.h"

#include <QString>

#include <map>
#include <optional>

namespace tarvik::services::live {

// The fields of a cell that a job owns.
struct OwnedAssetFields {
    model::CellPayload data;

    TK_RECORD_FIELDS(OwnedAssetFields, data)
    static OwnedAssetFields decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// A cell that a job owns.
struct OwnedAsset {
    QString id;
    QString type;
    QString name;
    std::optional<OwnedAssetFields> fields;

    TK_RECORD_FIELDS(OwnedAsset, id, type, name, fields)
    static OwnedAsset decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// What the scene's stream knows of one job. Identified by `id`; equal when every field is.
struct SceneJobState {
    QString id;
    QString title;
    QString status;
    QString runStatus;
    bool terminal = false;
    QString outcome;
    bool awaitingInput = false;
    qint64 messageCount = 0;
    std::optional<QString> prompt;
    std::optional<QString> agentId;
    std::optional<std::map<QString, OwnedAsset>> ownedAssets;
    model::TKDate createdAt;
    model::TKDate updatedAt;

    TK_RECORD_FIELDS(SceneJobState, id, title, status, runStatus, terminal, outcome, awaitingInput,
                     messageCount, prompt, agentId, ownedAssets, createdAt, updatedAt)
};

} // namespace tarvik::services::live

TK_STD_HASH(tarvik::services::live::OwnedAssetFields)
TK_STD_HASH(tarvik::services::live::OwnedAsset)
TK_STD_HASH(tarvik::services::live::SceneJobState)
