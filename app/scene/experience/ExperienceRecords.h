#pragma once

#include "model/assets/Asset.h"
#include "model/coding/Record.h"
#include "model/workspace/SceneMember.h"
#include "model/workspace/User.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::store {
class DataStore;
}

// What an experience page (a downloaded HTML document that draws one cell) is told about its cell,
// and what the bundle cache remembers of the bundle it holds.
namespace tarvik::scene::experience {

// The surface an experience draws in; its JSON form is its text.
enum class ExperienceSize { icon, row, small, medium, large, xlarge, fullscreen };
// How the page should behave.
enum class ExperienceMode { preview, detail, edit };

QString sizeText(ExperienceSize size);
QString modeText(ExperienceMode mode);
// The case whose text is exactly `text`, else none.
std::optional<ExperienceSize> sizeFromText(const QString& text);
std::optional<ExperienceMode> modeFromText(const QString& text);

// One person who can see the cell.
struct AssetExperienceMember {
    QString id;
    QString name;
    std::optional<QString> handle;
    std::optional<QString> avatarUrl;
    TK_RECORD(AssetExperienceMember, TK_FIELD(id, required), TK_FIELD(name, required),
              TK_FIELD(handle, optional), TK_FIELD(avatarUrl, optional))
};

// The signed-in user looking at the page.
struct AssetExperienceViewer {
    QString id;
    QString name;
    QString handle;
    std::optional<QString> email;
    TK_RECORD(AssetExperienceViewer, TK_FIELD(id, required), TK_FIELD(name, required),
              TK_FIELD(handle, required), TK_FIELD(email, optional))
};

// The whole object a page receives. Encoded with the shared (snake_case) encoder; absent optionals
// leave their keys out.
struct AssetExperienceContext {
    model::Asset asset;
    QString sceneId;
    QString mode;
    QString size;
    std::vector<QString> capabilities;
    QString platform = QStringLiteral("macos");
    QString theme = QStringLiteral("light");
    std::vector<AssetExperienceMember> members;
    std::optional<QString> currentUserId;
    std::optional<AssetExperienceViewer> viewer;
    TK_RECORD(AssetExperienceContext, TK_FIELD(asset, required), TK_FIELD(sceneId, required),
              TK_FIELD(mode, required), TK_FIELD(size, required), TK_FIELD(capabilities, required),
              TK_FIELD(platform, required), TK_FIELD(theme, required), TK_FIELD(members, required),
              TK_FIELD(currentUserId, optional), TK_FIELD(viewer, optional))
};

// What the bundle cache keeps as current.json beside a bundle; read and written with its own keys.
struct CachedAssetExperienceManifest {
    QString id;
    QString version;
    QString entrypoint;
    QString sha256;
    TK_RECORD(CachedAssetExperienceManifest, TK_FIELD(id, required), TK_FIELD(version, required),
              TK_FIELD(entrypoint, required), TK_FIELD(sha256, required))
};

// What the host lets a page ask for: a read-only cell may read and open links, an editable one (and
// the to-do sheet) may also update the cell and upload files.
std::vector<QString> experienceCapabilities(ExperienceMode mode);

// The people of a scene for its page: the scene's members, then its world's (or, for a scene the
// store does not hold, the current world's, else every held world's), each person once, the first
// record winning. A member is keyed by its user id, else by its membership id; one with neither is
// left out.
std::vector<AssetExperienceMember> experienceMembers(const store::DataStore& store, const QString& sceneId);
// The same walk over lists already gathered (the scene's first).
std::vector<AssetExperienceMember> joinedMembers(const std::vector<model::SceneMember>& joined);

// The viewer of a signed-in user: the name falls back to the user name (an empty name is kept).
AssetExperienceViewer experienceViewer(const model::User& user);

struct ContextInputs {
    model::Asset asset;
    QString sceneId;
    ExperienceMode mode = ExperienceMode::preview;
    ExperienceSize size = ExperienceSize::medium;
    std::vector<QString> capabilities;
    bool dark = false;
    std::vector<AssetExperienceMember> members;
    std::optional<model::User> user;
};
AssetExperienceContext makeContext(ContextInputs inputs);

// The context as compact UTF-8 JSON: keys in snake_case (the asset's free-form fields keep theirs),
// dates as seconds since 2001. "{}" when it cannot be encoded (a number that is not finite).
QByteArray contextJson(const AssetExperienceContext& context);

} // namespace tarvik::scene::experience
