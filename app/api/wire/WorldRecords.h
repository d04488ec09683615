#pragma once

#include "SceneRecords.h"
#include "ServerSceneMember.h"

#include "model/assets/AnyCodable.h"
#include "model/coding/Coding.h"
#include "model/workspace/FeatureFlags.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tarvik::api {

// The fields that the three world records share. Times stay the server's text.
//
// `description`, `isVisibleToOrg` and `notifyOnComplete` are read when a world record carries them,
// and never fail it: the world conversion keeps what the server says instead of assuming a value.
struct ServerOrganizationBase {
    QString id;
    QString name;
    QString slug;
    std::optional<QString> iconName;
    std::optional<QString> tint;
    bool isArchived = false;
    std::optional<model::FeatureFlags> featureFlags;
    std::optional<ServerSceneSettings> settings;
    QString createdAt;
    QString updatedAt;
    std::optional<bool> isVisibleToOrg;
    std::optional<bool> notifyOnComplete;
    std::optional<QString> description;

  protected:
    static ServerOrganizationBase decodeBase(const model::KeyedReader& r);
};

// A world as the world calls return it.
struct ServerOrganization : ServerOrganizationBase {
    static ServerOrganization decode(const model::KeyedReader& r);
};

// One row of the world list.
struct ServerOrganizationSummary : ServerOrganizationBase {
    std::optional<qint64> sortOrder;
    std::optional<model::AnyCodableMap> metadata;
    std::optional<QString> lastActivityAt;
    std::optional<bool> guest;

    static ServerOrganizationSummary decode(const model::KeyedReader& r);
};

// A world with all its scenes and members.
struct ServerOrganizationFull : ServerOrganizationBase {
    std::optional<qint64> sortOrder;
    std::optional<QString> lastActivityAt;
    std::vector<ServerSceneSummary> scenes;
    std::vector<ServerSceneMember> members;

    static ServerOrganizationFull decode(const model::KeyedReader& r);
};

// What moving a scene to another world does with its account cells. Travels as its text; any other
// text gives no policy.
enum class SceneAccountAssetPolicy { disconnect, copy };

} // namespace tarvik::api

namespace tarvik::model {
template <> struct EnumTraits<api::SceneAccountAssetPolicy> {
    static constexpr std::array<EnumText<api::SceneAccountAssetPolicy>, 2> table{{
        {api::SceneAccountAssetPolicy::disconnect, "disconnect"},
        {api::SceneAccountAssetPolicy::copy, "copy"},
    }};
    static constexpr std::optional<api::SceneAccountAssetPolicy> fallback = std::nullopt;
};
} // namespace tarvik::model
