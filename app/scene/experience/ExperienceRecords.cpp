/*
 * Assembles what a page is told about its cell and encodes it as JSON. People are gathered from
 * the store in order of precedence and then reduced to one entry per person; makeContext joins
 * them with the cell, the texts of mode and size, and the viewer, and contextJson turns the result
 * into bytes. The enum texts live in tables used in both directions.
 */
#include "ExperienceRecords.h"

#include "model/coding/CodingJSON.h"
#include "store/DataStore.h"

#include <QSet>

#include <array>

namespace tarvik::scene::experience {

using namespace Qt::Literals::StringLiterals;

namespace {

// Indexed by the enum's value, so the order must match ExperienceSize: medium is 3 and kSizes[3]
// is "medium". A case added in only one of the two places shifts the texts after it.
constexpr std::array kSizes{u"icon", u"row", u"small", u"medium", u"large", u"xlarge", u"fullscreen"};
constexpr std::array kModes{u"preview", u"detail", u"edit"};

// The position of the match becomes the enum value; the comparison is case-sensitive, so "Medium"
// gives none.
template <class Enum, std::size_t N>
std::optional<Enum> fromText(const std::array<const char16_t*, N>& texts, const QString& text) {
    for (std::size_t i = 0; i < N; ++i)
        if (text == QStringView(texts[i]))
            return Enum(i);
    return std::nullopt;
}

} // namespace

QString sizeText(ExperienceSize size) {
    return QString::fromUtf16(kSizes.at(std::size_t(size)));
}
QString modeText(ExperienceMode mode) {
    return QString::fromUtf16(kModes.at(std::size_t(mode)));
}
std::optional<ExperienceSize> sizeFromText(const QString& text) {
    return fromText<ExperienceSize>(kSizes, text);
}
std::optional<ExperienceMode> modeFromText(const QString& text) {
    return fromText<ExperienceMode>(kModes, text);
}

std::vector<QString> experienceCapabilities(ExperienceMode mode) {
    if (mode == ExperienceMode::edit)
        return {u"readAsset"_s, u"updateAsset"_s, u"uploadFile"_s, u"openUrl"_s};
    return {u"readAsset"_s, u"openUrl"_s};
}

std::vector<AssetExperienceMember> joinedMembers(const std::vector<model::SceneMember>& joined) {
    std::vector<AssetExperienceMember> out;
    QSet<QString> seen;
    for (const model::SceneMember& member : joined) {
        // Two memberships with the same user id, one in the scene and one in its world, share this
        // key, so the second is skipped.
        const QString key = member.userId.isEmpty() ? member.id : member.userId;
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        out.push_back({key, member.name, member.githubUsername, member.avatarUrl});
    }
    return out;
}

std::vector<AssetExperienceMember> experienceMembers(const store::DataStore& store, const QString& sceneId) {
    std::vector<model::SceneMember> joined = store.members(sceneId);
    const auto append = [&joined](std::vector<model::SceneMember> more) {
        joined.insert(joined.end(), std::make_move_iterator(more.begin()),
                      std::make_move_iterator(more.end()));
    };
    // Appended after the scene's own members, so their records win when joinedMembers drops
    // duplicates.
    if (const auto scene = store.scene(sceneId))
        append(store.members(scene->worldId()));
    else if (const auto& world = store.currentOrganization())
        append(store.members(world->id));
    else
        for (const model::TKScene& world : store.loadedWorlds())
            append(store.members(world.id));
    return joinedMembers(joined);
}

AssetExperienceViewer experienceViewer(const model::User& user) {
    return {user.id, user.name.value_or(user.username), user.username, user.email};
}

AssetExperienceContext makeContext(ContextInputs in) {
    AssetExperienceContext c;
    c.asset = std::move(in.asset);
    c.sceneId = std::move(in.sceneId);
    c.mode = modeText(in.mode);
    c.size = sizeText(in.size);
    c.capabilities = std::move(in.capabilities);
    c.theme = in.dark ? u"dark"_s : u"light"_s;
    c.members = std::move(in.members);
    // Signed out, both fields stay empty and their keys are missing from the JSON.
    if (in.user) {
        c.currentUserId = in.user->id;
        c.viewer = experienceViewer(*in.user);
    }
    return c;
}

QByteArray contextJson(const AssetExperienceContext& context) {
    try {
        return model::sharedJSONEncoder().encode(context);
    } catch (const std::exception&) {
        return QByteArrayLiteral("{}");
    }
}

} // namespace tarvik::scene::experience
