/*
 * Turns the seed JSON into checked copies in memory and builds the answers of the development
 * server from them. load parses the file and passes the value to fromJson, which puts the worlds
 * and their scenes into one flat list, where each world also stands as a scene of its own. Lookups
 * by id go through scene(), so they work alike for worlds and scenes, while the world listings
 * start from the separate list of worlds. The queries rely on what fromJson has checked, namely
 * that each entry has a "record" object with a non-empty "id", and read those records without
 * testing again.
 */
#include "SeedState.h"

#include "JobLists.h"

#include <QFile>

#include <boost/json/parse.hpp>

#include <stdexcept>

namespace tarvik::devserver {

namespace json = boost::json;

namespace {

// The whitelist for scene summaries. A key of a seed row that is not listed here reaches neither
// the world's scene list, nor "children", nor the "scene" object of a fetched scene.
constexpr std::string_view kSceneRowKeys[] = {
    "id",         "parentId",    "rootSceneId", "name",           "description",      "iconName",
    "tint",       "slug",        "isArchived",  "isVisibleToOrg", "notifyOnComplete", "settings",
    "metadata",   "lastAgentId", "sortOrder",   "createdAt",      "updatedAt",        "lastActivityAt",
    "guestCount", "guest",       "mine"};

// The result refers into the object passed in, so that object must outlive it. The where text only
// starts the error message, to tell which level of the seed is wrong.
const json::object& requireObject(const json::object& o, std::string_view key, const std::string& where) {
    const json::value* v = o.if_contains(key);
    if (!v || !v->is_object()) {
        throw std::runtime_error(where + ": \"" + std::string(key) + "\" must be an object");
    }
    return v->as_object();
}

// Wrong types count as missing here: a "worlds" that is not an array reads as no worlds and raises
// no error. The empty array is static because the function returns a reference, which must stay
// valid after the call.
const json::array& arrayOrEmpty(const json::object& o, std::string_view key) {
    static const json::array empty;
    const json::value* v = o.if_contains(key);
    return v && v->is_array() ? v->as_array() : empty;
}

// Only a boolean true archives a record; a missing key, a number or a string leaves it active.
bool isArchived(const json::object& record) {
    const json::value* v = record.if_contains("isArchived");
    return v && v->is_bool() && v->as_bool();
}

} // namespace

// Gives a null string both for a missing key and for a value that is not a string, so callers test
// isEmpty() and cannot tell these cases from an empty text.
QString text(const json::object& object, std::string_view key) {
    const json::value* v = object.if_contains(key);
    if (!v || !v->is_string()) {
        return {};
    }
    return QString::fromUtf8(v->as_string().data(), static_cast<qsizetype>(v->as_string().size()));
}

json::object sceneSummary(const json::object& row) {
    json::object out;
    for (std::string_view key : kSceneRowKeys) {
        // A key the row lacks stays absent in the summary, while a key that is present with null
        // is copied as null.
        if (const json::value* v = row.if_contains(key)) {
            out[key] = *v;
        }
    }
    return out;
}

SeedState SeedState::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    }
    const QByteArray bytes = file.readAll();
    json::error_code ec;
    // This overload reports bad JSON through ec instead of throwing, which lets the error below
    // name the file.
    const json::value seed =
        json::parse(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), ec);
    if (ec) {
        throw std::runtime_error(path.toStdString() + " is not JSON: " + ec.message());
    }
    return fromJson(seed);
}

// Fills a local state and returns it only at the end, so a seed that fails a check leaves no
// half-filled object behind.
SeedState SeedState::fromJson(const json::value& seed) {
    if (!seed.is_object()) {
        throw std::runtime_error("seed: the top level must be an object");
    }
    const json::object& root = seed.as_object();
    SeedState state;
    state.m_user = requireObject(root, "user", "seed");
    state.m_email = text(state.m_user, "email");
    state.m_password = text(root, "password");
    if (state.m_email.isEmpty() || state.m_password.isEmpty()) {
        throw std::runtime_error("seed: the user needs an \"email\" and the seed a \"password\"");
    }
    state.m_config = requireObject(root, "config", "seed");
    // "services" and "content" may be missing, but a wrong type stops the load.
    if (const json::value* services = root.if_contains("services")) {
        if (!services->is_object()) {
            throw std::runtime_error("seed: \"services\" must be an object");
        }
        state.m_services = services->as_object();
    }
    if (const json::value* content = root.if_contains("content")) {
        if (!content->is_object()) {
            throw std::runtime_error("seed: \"content\" must be an object");
        }
        state.m_content = content->as_object();
    }
    for (const json::value& w : arrayOrEmpty(root, "worlds")) {
        if (!w.is_object()) {
            throw std::runtime_error("seed: every world must be an object");
        }
        const json::object& world = w.as_object();
        const json::object& record = requireObject(world, "record", "world");
        const QString worldId = text(record, "id");
        if (worldId.isEmpty()) {
            throw std::runtime_error("seed: a world record has no \"id\"");
        }
        state.m_worlds.push_back(world);
        // The world is its own world and has no parent. Its entry is the whole seed object of the
        // world, so its "head", "assets" and "jobs" are found just as those of a scene are.
        state.m_scenes.push_back({world, worldId, worldId, QString(), true});
        for (const json::value& s : arrayOrEmpty(world, "scenes")) {
            if (!s.is_object()) {
                throw std::runtime_error("seed: every scene must be an object");
            }
            const json::object& row = requireObject(s.as_object(), "record", "scene");
            const QString id = text(row, "id");
            if (id.isEmpty()) {
                throw std::runtime_error("seed: a scene record in " + worldId.toStdString() +
                                         " has no \"id\"");
            }
            // A row without "parentId" gets an empty parent. Such a scene still shows in
            // worldFull, but under no one's "children", since no id is empty.
            state.m_scenes.push_back({s.as_object(), id, worldId, text(row, "parentId"), false});
        }
    }
    state.m_arrivals = arrayOrEmpty(root, "arrivals");
    // Unlike "services" and "content", these two sections are skipped without an error when they
    // are not objects.
    if (const json::value* versions = root.if_contains("assetVersions"); versions && versions->is_object()) {
        state.m_assetVersions = versions->as_object();
    }
    if (const json::value* options = root.if_contains("brandOptions"); options && options->is_object()) {
        state.m_brandOptions = options->as_object();
    }
    return state;
}

std::vector<std::pair<QString, json::value>> SeedState::jobReplies() const {
    std::vector<std::pair<QString, json::value>> replies;
    // Worlds are in this list too, so jobs seeded directly on a world get replies as well.
    for (const Scene& s : m_scenes) {
        for (const json::value& j : arrayOrEmpty(s.entry, "jobs")) {
            if (!j.is_object()) {
                continue;
            }
            // A copy, because "messages" is taken out and "userId" may be added, while the seed
            // must stay as loaded for other readers.
            json::object job = j.as_object();
            json::array messages;
            if (const json::value* m = job.if_contains("messages"); m && m->is_array()) {
                messages = m->as_array();
            }
            job.erase("messages");
            // A job seeded without its conversation opens with the ask that started it and, once
            // the agent answered, that answer.
            if (messages.empty()) {
                const json::value* createdAt = job.if_contains("createdAt");
                const json::value when = createdAt ? *createdAt : json::value("2026-12-01T09:00:00.000Z");
                // The title stands in for a missing prompt. For a job "j7" the ask becomes message
                // "j7-m1" and the answer "j7-m2"; with neither prompt nor title, only "j7-m2" can
                // appear.
                const QString ask = text(job, "prompt").isEmpty() ? text(job, "title") : text(job, "prompt");
                const std::string id = text(job, "id").toStdString();
                if (!ask.isEmpty()) {
                    messages.push_back(json::object{{"id", id + "-m1"},
                                                    {"role", "user"},
                                                    {"content", ask.toStdString()},
                                                    {"createdAt", when}});
                }
                if (const QString answer = text(job, "lastMessage"); !answer.isEmpty()) {
                    messages.push_back(
                        json::object{{"id", id + "-m2"},
                                     {"role", "assistant"},
                                     {"content", answer.toStdString()},
                                     {"createdAt", job.contains("updatedAt") ? job.at("updatedAt") : when}});
                }
            }
            // The user record needs an "id" as soon as one job lacks "userId", because at() throws
            // when the key is missing.
            if (!job.contains("userId")) {
                job["userId"] = m_user.at("id");
            }
            // Read before the next statement, which moves job away.
            const QString id = text(job, "id");
            replies.emplace_back(id,
                                 json::object{{"job", std::move(job)}, {"messages", std::move(messages)}});
        }
    }
    return replies;
}

// The pointer leads into this object's own data, so it is valid only as long as the SeedState is.
const json::value* SeedState::sceneValue(const QString& sceneId, std::string_view key) const {
    const Scene* s = scene(sceneId);
    return s ? s->entry.if_contains(key) : nullptr;
}

QString SeedState::worldOf(const QString& sceneId) const {
    const Scene* s = scene(sceneId);
    return s ? s->worldId : QString();
}

const json::value* SeedState::assetVersions(const QString& assetId) const {
    return m_assetVersions.if_contains(assetId.toStdString());
}

// Returns the first match in seed order; with a repeated id the later entry is never found by id.
const SeedState::Scene* SeedState::scene(const QString& id) const {
    for (const Scene& s : m_scenes) {
        if (s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

bool SeedState::hasScene(const QString& sceneId) const {
    return scene(sceneId) != nullptr;
}

// Holds scenes at every depth, not just direct children. The isWorld test is needed because the
// world's own entry carries the same worldId.
std::vector<const SeedState::Scene*> SeedState::scenesOfWorld(const QString& worldId) const {
    std::vector<const Scene*> out;
    for (const Scene& s : m_scenes) {
        if (!s.isWorld && s.worldId == worldId) {
            out.push_back(&s);
        }
    }
    return out;
}

json::array SeedState::worldSummaries(bool includeArchived) const {
    json::array rows;
    for (const json::object& world : m_worlds) {
        const json::object& record = world.at("record").as_object();
        if (!includeArchived && isArchived(record)) {
            continue;
        }
        json::object row = record;
        // The seed keeps the role beside the record, not in it, so it is merged into a copy of the
        // record here.
        if (const json::value* role = world.if_contains("userRole")) {
            row["userRole"] = *role;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The archive filter applies to the scenes only: an archived world is still returned when asked
// for by id.
std::optional<json::object> SeedState::worldFull(const QString& worldId, bool includeArchived) const {
    for (const json::object& world : m_worlds) {
        const json::object& record = world.at("record").as_object();
        if (text(record, "id") != worldId) {
            continue;
        }
        json::object full = record;
        json::array scenes;
        for (const Scene* s : scenesOfWorld(worldId)) {
            const json::object& row = s->entry.at("record").as_object();
            if (includeArchived || !isArchived(row)) {
                scenes.push_back(sceneSummary(row));
            }
        }
        full["scenes"] = std::move(scenes);
        full["members"] = arrayOrEmpty(world, "members");
        return full;
    }
    return std::nullopt;
}

// The tag has the same quoted form as the one fetch returns, so the two can be compared. An
// unknown scene gives an empty array without quotes.
QByteArray SeedState::etagOf(const QString& sceneId) const {
    const Scene* s = scene(sceneId);
    return s ? "\"" + text(s->entry, "head").toUtf8() + "\"" : QByteArray();
}

json::object SeedState::fullRecord(const Scene& s) const {
    json::object full;
    if (s.isWorld) {
        // A world answers as a top-level scene.
        const json::object& record = s.entry.at("record").as_object();
        for (std::string_view key : {"id", "name", "iconName", "tint", "slug", "isArchived", "settings",
                                     "metadata", "sortOrder", "createdAt", "updatedAt", "lastActivityAt"}) {
            if (const json::value* v = record.if_contains(key)) {
                full[key] = *v;
            }
        }
        // A world's description is always present, as an empty text if need be, whereas the keys
        // above are left out when the record lacks them.
        full["description"] = record.contains("description") ? record.at("description") : json::value("");
    } else {
        full = sceneSummary(s.entry.at("record").as_object());
    }
    if (const json::value* head = s.entry.if_contains("head")) {
        full["stateHash"] = *head;
    }
    for (std::string_view key : {"members", "assetGroupOrder"}) {
        if (const json::value* v = s.entry.if_contains(key)) {
            full[key] = *v;
        }
    }
    // Without a "jobs" array no counts are given, even if the entry has "jobCounts".
    if (const json::value* jobs = s.entry.if_contains("jobs"); jobs && jobs->is_array()) {
        full["jobCounts"] = countJobs(jobs->as_array(), s.entry.if_contains("jobCounts"));
    }
    return full;
}

// Say head is "h3" and history holds "h2" with changed ["a"] and removed ["b"]. Then since "h3"
// gives a delta with no changes, since "h2" a delta with cell a and the removed id b, and since
// "h1" or no since at all a snapshot of all cells.
std::optional<SeedState::Fetch> SeedState::fetch(const QString& sceneId,
                                                 const std::optional<QString>& since) const {
    const Scene* s = scene(sceneId);
    if (!s) {
        return std::nullopt;
    }
    const QString head = text(s->entry, "head");
    const json::array& assets = arrayOrEmpty(s->entry, "assets");

    json::array changed;
    json::array removed;
    bool snapshot = true;
    if (since && *since == head) {
        snapshot = false; // nothing changed since
    } else if (since) {
        const json::value* history = s->entry.if_contains("history");
        std::string key = since->toStdString();
        // Only one step is looked up and steps are not chained, so each history entry must hold
        // the whole difference between its hash and the current head.
        const json::value* step =
            history && history->is_object() ? history->as_object().if_contains(key) : nullptr;
        if (step && step->is_object()) {
            snapshot = false;
            for (const json::value& id : arrayOrEmpty(step->as_object(), "changed")) {
                // Cells are sent as they are now, in the order of the "changed" list. An id that
                // no current cell has is passed over.
                for (const json::value& asset : assets) {
                    if (asset.is_object() && asset.as_object().if_contains("id") &&
                        asset.as_object().at("id") == id) {
                        changed.push_back(asset);
                    }
                }
            }
            removed = arrayOrEmpty(step->as_object(), "removed");
        }
    }
    if (snapshot) {
        changed = assets;
    }
    // Works on the cells copied into changed, and must come before they are moved into the
    // payload.
    if (const json::value* jobs = s->entry.if_contains("jobs"); jobs && jobs->is_array()) {
        summariseJobsCells(changed, jobs->as_array(), s->entry.if_contains("jobCounts"));
    }

    json::object payload;
    payload["v"] = 1;
    payload["kind"] = snapshot ? "snapshot" : "delta";
    payload["head"] = head.toStdString();
    // A snapshot echoes "since" as well, so "kind" is what tells the two answers apart.
    if (since) {
        payload["since"] = since->toStdString();
    }
    payload["assets"] = json::object{{"changed", std::move(changed)}, {"removed", std::move(removed)}};
    payload["scene"] = fullRecord(*s);
    if (const json::value* members = s->entry.if_contains("members")) {
        payload["members"] = *members;
    }
    if (const json::value* jobs = s->entry.if_contains("jobs"); jobs && jobs->is_array()) {
        payload["jobs"] = *jobs;
        payload["jobCounts"] = countJobs(jobs->as_array(), s->entry.if_contains("jobCounts"));
    }
    json::array children;
    // Direct children only, archived ones included. With s1 under world w1 and s2 under s1,
    // fetching w1 lists s1 and fetching s1 lists s2.
    for (const Scene* child : scenesOfWorld(s->worldId)) {
        if (child->parentId == s->id) {
            children.push_back(sceneSummary(child->entry.at("record").as_object()));
        }
    }
    payload["children"] = std::move(children);
    for (std::string_view key : {"assetGroupOrder", "layers", "layerDestinations", "myRole"}) {
        if (const json::value* v = s->entry.if_contains(key)) {
            payload[key] = *v;
        }
    }
    // A world's role normally stands under "userRole"; a "myRole" in its entry, copied just above,
    // takes precedence.
    if (s->isWorld && !payload.contains("myRole")) {
        if (const json::value* role = s->entry.if_contains("userRole")) {
            payload["myRole"] = *role;
        }
    }
    // The tag depends on head alone, so snapshot and delta of the same state carry the same one.
    return Fetch{std::move(payload), "\"" + head.toUtf8() + "\""};
}

// The world's id comes first, then its scenes in seed order. The id of a plain scene gives an
// empty list, as an unknown id does.
QStringList SeedState::sceneIdsOfWorld(const QString& worldId) const {
    QStringList ids;
    const Scene* world = scene(worldId);
    if (!world || !world->isWorld) {
        return ids;
    }
    ids.append(world->id);
    for (const Scene* s : scenesOfWorld(worldId)) {
        ids.append(s->id);
    }
    return ids;
}

} // namespace tarvik::devserver
