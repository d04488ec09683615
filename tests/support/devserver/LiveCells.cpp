/*
 * Keeps the changes made to scenes during a run in memory, on top of what m_seed answers. The
 * first call that may change a scene copies its cells, layers and jobs into m_scenes; later calls
 * work on that copy and raise its revision, which fetch puts into the head and the etag so that
 * clients notice the change. Scenes without a copy are read from m_seed or, through snapshot, from
 * m_madeSnapshot. The methods that lock m_mutex then call snapshot, live, cell, layerOf and
 * sceneIdsLocked, which do not lock it themselves.
 */
#include "LiveCells.h"

#include "JobLists.h"

#include <QDateTime>

#include <algorithm>

namespace tarvik::devserver {

namespace json = boost::json;

namespace {

json::string jsonText(const QString& text) {
    return json::string(text.toStdString());
}

// The head has to differ after every change, or fetch would take a client's old head for the
// current one and send it no cells. Seed head "h1" at revision 3 gives "h1-live3".
QString liveHead(const QString& seedHead, int revision) {
    return seedHead + QStringLiteral("-live") + QString::number(revision);
}

json::string nowText() {
    return jsonText(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
}

// Expects a bool or a number: summariseFields passes strings through itself and skips nulls,
// arrays and objects. Doubles are written with up to 15 significant digits, so 0.1 reads "0.1"
// without the noise of its binary form.
QString plainText(const json::value& value) {
    if (value.is_bool()) {
        return value.as_bool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (value.is_int64()) {
        return QString::number(value.as_int64());
    }
    if (value.is_uint64()) {
        return QString::number(value.as_uint64());
    }
    return QString::number(value.as_double(), 'g', 15);
}

// The server draws a provider's cell made in this run from its fields until its own source says
// more: a key and value per plain field, so a cell added from a provider shows what it holds.
// Cells of no provider (notes, lists) are drawn from their own kind and keep no summary.
void summariseFields(json::object& asset) {
    if (!asset.contains("externalId")) {
        return;
    }
    json::array pairs;
    const json::value* saved = asset.if_contains("fields");
    if (const json::object* fields = saved ? saved->if_object() : nullptr) {
        for (const auto& [key, value] : *fields) {
            if (value.is_string() || value.is_number() || value.is_bool()) {
                // Only the first character is raised and the rest of the key stays, so "dueDate"
                // is labelled "DueDate".
                QString label = QString::fromUtf8(key.data(), qsizetype(key.size()));
                label[0] = label[0].toUpper();
                pairs.push_back(
                    json::object{{"key", jsonText(label)},
                                 {"value", value.is_string() ? value : jsonText(plainText(value))}});
            }
        }
    }
    // Without a plain field there is nothing to draw, and an older summary must go as well, or it
    // would show values the fields no longer hold.
    if (pairs.empty()) {
        asset.erase("widgetData");
        return;
    }
    asset["widgetData"] = json::object{{"type", "key_value"},
                                       {"title", asset.contains("name") ? asset.at("name") : json::value("")},
                                       {"pairs", std::move(pairs)}};
}

} // namespace

// The seed is asked first, and m_madeSnapshot, which may be unset, answers only for a scene the
// seed does not give. since reaches the seed alone. The caller must hold m_mutex.
std::optional<SeedState::Fetch> LiveCells::snapshot(const QString& sceneId,
                                                    const std::optional<QString>& since) const {
    if (auto seeded = m_seed.fetch(sceneId, since))
        return seeded;
    return m_madeSnapshot ? m_madeSnapshot(sceneId) : std::nullopt;
}

// Lists the scenes of the seed's worlds, then those in m_scenes that are not among them yet. The
// list is a copy, which matters to the callers that loop over it: they call live on the way, and
// that can insert into m_scenes. The caller must hold m_mutex.
QStringList LiveCells::sceneIdsLocked() const {
    QStringList ids;
    for (const json::value& row : m_seed.worldSummaries(true))
        ids.append(m_seed.sceneIdsOfWorld(text(row.as_object(), "id")));
    for (const auto& [id, scene] : m_scenes) {
        if (!ids.contains(id))
            ids.append(id);
    }
    return ids;
}

// Returns the scene's working copy, making it from a full snapshot on first use, or null for an
// unknown scene. Loading does not raise the revision, so a scene that was merely looked through is
// still answered by the seed in fetch. The caller must hold m_mutex and raise the revision after a
// change.
LiveCells::Scene* LiveCells::live(const QString& sceneId) {
    if (auto it = m_scenes.find(sceneId); it != m_scenes.end()) {
        return &it->second;
    }
    const auto snapshot = this->snapshot(sceneId);
    if (!snapshot) {
        return nullptr;
    }
    Scene scene;
    // Cells are required in the snapshot, as at and as_array reject a payload without them; layers
    // and jobs may be missing and then stay empty.
    scene.assets = snapshot->payload.at("assets").at("changed").as_array();
    if (const json::value* layers = snapshot->payload.if_contains("layers"); layers && layers->is_array()) {
        scene.layers = layers->as_array();
    }
    if (const json::value* jobs = snapshot->payload.if_contains("jobs"); jobs && jobs->is_array()) {
        scene.jobs = jobs->as_array();
    }
    return &m_scenes.emplace(sceneId, std::move(scene)).first->second;
}

// The pointer leads into scene.assets and is good only until that array gains, loses or reorders
// entries. An unknown id gives null.
json::object* LiveCells::cell(Scene& scene, const QString& assetId) {
    for (json::value& asset : scene.assets) {
        if (asset.is_object() && text(asset.as_object(), "id") == assetId) {
            return &asset.as_object();
        }
    }
    return nullptr;
}

// An unchanged scene is passed on to the seed. For a changed one the seed's full payload is the
// base, and its cells, layers, jobs, counts and heads are replaced by those of the working copy.
std::optional<SeedState::Fetch> LiveCells::fetch(const QString& sceneId,
                                                 const std::optional<QString>& since) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_scenes.find(sceneId);
    if (it == m_scenes.end() || it->second.revision == 0) {
        return m_seed.fetch(sceneId, since);
    }
    auto fetch = snapshot(sceneId);
    if (!fetch) {
        return std::nullopt;
    }
    const Scene& scene = it->second;
    const QString head = liveHead(text(fetch->payload, "head"), scene.revision);
    json::object& payload = fetch->payload;
    // Only the exact live head counts as current. With the head at "h1-live3", a client that sends
    // "h1-live3" gets a delta without cells; one that sends "h1-live2" or "h1" gets the whole list
    // as a snapshot, so no list of single changes has to be kept.
    const bool current = since && *since == head;
    payload["kind"] = current ? "delta" : "snapshot";
    payload["head"] = jsonText(head);
    if (since) {
        payload["since"] = jsonText(*since);
    }
    json::array changed = current ? json::array() : scene.assets;
    // Works on the list to be sent, not on the stored cells, so the totals are derived anew for
    // each answer. The seed's "jobCounts" must be read before it is overwritten below, since the
    // number of private jobs comes from there.
    summariseJobsCells(changed, scene.jobs, payload.if_contains("jobCounts"));
    payload["assets"] = json::object{{"changed", std::move(changed)}, {"removed", json::array()}};
    payload["layers"] = scene.layers;
    const json::object counts = countJobs(scene.jobs, payload.if_contains("jobCounts"));
    payload["jobCounts"] = counts;
    payload["jobs"] = scene.jobs;
    // The scene record repeats the head and the counts, and both places have to agree within one
    // answer.
    if (json::value* record = payload.if_contains("scene"); record && record->is_object()) {
        record->as_object()["stateHash"] = jsonText(head);
        record->as_object()["jobCounts"] = counts;
    }
    fetch->etag = "\"" + head.toUtf8() + "\"";
    return fetch;
}

// Answers a loaded scene from its working copy, even if nothing changed in it, and any other from
// a snapshot without loading it. No seed counts are passed for the summary, so a
// "totalPrivateHidden" already in a cell stays as it is.
std::optional<json::array> LiveCells::assets(const QString& sceneId) const {
    std::lock_guard lock(m_mutex);
    if (const auto it = m_scenes.find(sceneId); it != m_scenes.end()) {
        json::array assets = it->second.assets;
        summariseJobsCells(assets, it->second.jobs, nullptr);
        return assets;
    }
    const auto snapshot = this->snapshot(sceneId);
    if (!snapshot) {
        return std::nullopt;
    }
    return snapshot->payload.at("assets").at("changed").as_array();
}

// Puts a new running job at the head of the scene's jobs and a card for it at the head of its jobs
// cells, then returns the job. The totals over the cards are not touched here; fetch and assets
// count them when they answer.
std::optional<json::object> LiveCells::addJob(const QString& sceneId, const QString& firstMessage,
                                              const json::object& user) {
    std::lock_guard lock(m_mutex);
    Scene* scene = live(sceneId);
    if (!scene) {
        return std::nullopt;
    }
    // Only the first line makes the title, with runs of white space reduced to single spaces. A
    // line of 75 characters is cut to 59 plus the ellipsis, 60 in all; one of exactly 60 stays
    // whole. A blank first line gives "New Job".
    QString title = firstMessage.section(u'\n', 0, 0).simplified();
    if (title.size() > 60) {
        title = title.left(59) + QChar(0x2026);
    }
    json::object job;
    job["id"] = jsonText(QStringLiteral("job-live-") + QString::number(m_nextJob++));
    job["title"] = jsonText(title.isEmpty() ? QStringLiteral("New Job") : title);
    job["sceneId"] = jsonText(sceneId);
    job["status"] = "active";
    job["runStatus"] = "running";
    job["isDone"] = false;
    job["isArchived"] = false;
    job["prompt"] = jsonText(firstMessage);
    job["lastMessage"] = jsonText(QStringLiteral("Working on it: ") + firstMessage.simplified());
    job["messageCount"] = 2;
    // Either key may be missing from user; the job then lacks that entry, and without "userName"
    // its card gets no avatar.
    for (std::string_view key : {"id", "name"}) {
        if (const json::value* v = user.if_contains(key)) {
            job[key == "id" ? "userId" : "userName"] = *v;
        }
    }
    job["createdAt"] = nowText();
    job["updatedAt"] = nowText();
    // A copy goes into the list, because job is still read for the card below and returned at the
    // end.
    scene->jobs.insert(scene->jobs.begin(), job);
    // The scene's jobs cell shows it first, as the server's own summary of the scene's jobs does; a
    // scene's first job brings the cell with it.
    const auto isJobsCell = [](const json::value& asset) {
        const json::object* cellRecord = asset.if_object();
        const json::value* data = cellRecord ? cellRecord->if_contains("widgetData") : nullptr;
        const json::value* kind = data && data->is_object() ? data->as_object().if_contains("type") : nullptr;
        return kind && *kind == "jobs";
    };
    // The new cell starts with an empty "items" array, so the loop below fills it in the same way
    // as one that was already there.
    if (std::none_of(scene->assets.begin(), scene->assets.end(), isJobsCell)) {
        scene->assets.insert(
            scene->assets.begin(),
            json::object{
                {"id", jsonText(QStringLiteral("a-") + sceneId + QStringLiteral("-jobs"))},
                {"name", "Jobs"},
                {"type", "tarvik/runner"},
                {"description", ""},
                {"group", "Jobs"},
                {"isInfrastructure", true},
                {"createdAt", job.at("createdAt")},
                {"updatedAt", job.at("createdAt")},
                {"viewConfig", json::object{{"widget_size", 4}, {"widget_rows", 1}}},
                {"widgetData", json::object{{"type", "jobs"}, {"title", "Jobs"}, {"items", json::array()}}}});
    }
    for (json::value& asset : scene->assets) {
        if (!isJobsCell(asset)) {
            continue;
        }
        json::object& cellRecord = asset.as_object();
        json::object& summary = cellRecord["widgetData"].as_object();
        // A missing "items" is created as null by this lookup, and the check below turns it, or
        // any other value that is no array, into an empty array.
        json::value& listed = summary["items"];
        if (!listed.is_array()) {
            listed = json::array();
        }
        json::array& items = listed.as_array();
        json::object item{{"id", job.at("id")},
                          {"title", job.at("title")},
                          {"preview", job.at("lastMessage")},
                          {"detail", job.at("updatedAt")},
                          {"state", "running"},
                          {"count", job.at("messageCount")}};
        if (const json::value* name = job.if_contains("userName")) {
            item["avatars"] = json::array{json::object{{"name", *name}}};
        }
        items.insert(items.begin(), std::move(item));
        // Written after the last use of items and summary, which point into cellRecord: adding a
        // key to a JSON object can move its entries.
        cellRecord["updatedAt"] = job.at("updatedAt");
    }
    ++scene->revision;
    return job;
}

// A known scene whose payload has no jobs gives an empty array; std::nullopt is kept for an
// unknown scene.
std::optional<json::array> LiveCells::jobs(const QString& sceneId) const {
    std::lock_guard lock(m_mutex);
    if (const auto it = m_scenes.find(sceneId); it != m_scenes.end()) {
        return it->second.jobs;
    }
    const auto snapshot = this->snapshot(sceneId);
    if (!snapshot) {
        return std::nullopt;
    }
    const json::value* jobs = snapshot->payload.if_contains("jobs");
    return jobs && jobs->is_array() ? jobs->as_array() : json::array();
}

// Builds the cell from the known keys of body, appends it behind the scene's other cells and
// returns it as stored. Keys missing from body are left out, except for the fields and the view
// configuration, which get defaults.
std::optional<json::object> LiveCells::create(const QString& sceneId, const json::object& body) {
    std::lock_guard lock(m_mutex);
    Scene* scene = live(sceneId);
    if (!scene) {
        return std::nullopt;
    }
    json::object asset;
    // The "a-live-" prefix marks cells made in this run, and update relies on it. m_nextId also
    // numbers copied cells and new layers, so the numbers of the cells may have gaps.
    asset["id"] = jsonText(QStringLiteral("a-live-") + QString::number(m_nextId++));
    for (std::string_view key : {"name", "type", "description", "externalId", "accountId"}) {
        if (const json::value* v = body.if_contains(key)) {
            asset[key] = *v;
        }
    }
    // A provider's cell brings its fields as "metadata", an agent as "fields".
    asset["fields"] = body.contains("metadata") ? body.at("metadata")
                      : body.contains("fields") ? body.at("fields")
                                                : json::object();
    asset["viewConfig"] = body.contains("view_config") ? body.at("view_config")
                                                       : json::object{{"widget_size", 2}, {"widget_rows", 1}};
    // Has to follow the lines that set "externalId", "name" and "fields", since the summary is
    // drawn from them.
    summariseFields(asset);
    asset["sceneOwnerId"] = jsonText(sceneId);
    asset["createdAt"] = nowText();
    asset["updatedAt"] = nowText();
    scene->assets.push_back(asset);
    ++scene->revision;
    return asset;
}

// Merges the given fields into the saved ones, renames the cell if a string "name" is given, and
// then brings its drawing into line. std::nullopt means that the scene or the cell is unknown; a
// body without usable keys still counts as a change.
std::optional<json::object> LiveCells::update(const QString& sceneId, const QString& assetId,
                                              const json::object& body) {
    std::lock_guard lock(m_mutex);
    Scene* scene = live(sceneId);
    json::object* asset = scene ? cell(*scene, assetId) : nullptr;
    if (!asset) {
        return std::nullopt;
    }
    if (const json::value* fields = body.if_contains("fields"); fields && fields->is_object()) {
        // Saved keys that the body does not name are kept: {"a": 1, "b": 2} updated with {"b": 3}
        // becomes {"a": 1, "b": 3}. A null in the body is stored as null and does not delete the
        // key.
        json::value& current = (*asset)["fields"];
        if (!current.is_object()) {
            current = json::object();
        }
        for (const auto& entry : fields->as_object()) {
            current.as_object()[entry.key()] = entry.value();
        }
    }
    if (const json::value* name = body.if_contains("name"); name && name->is_string()) {
        (*asset)["name"] = *name;
    }
    // Cells from the seed keep the summary they came with. Copies made by transfer carry the
    // prefix too, so an update draws them anew.
    if (text(*asset, "id").startsWith(QStringLiteral("a-live-"))) {
        summariseFields(*asset);
    }
    // A document's drawing shows its text: a new text (a note saved) is drawn at once, as the
    // server draws it again from the saved fields.
    const json::value* saved = asset->if_contains("fields");
    const json::object* fields = saved ? saved->if_object() : nullptr;
    const json::value* content = fields ? fields->if_contains("content") : nullptr;
    // Looked up only after summariseFields, which may replace or erase "widgetData". The contains
    // test comes first because the index operator would add a null entry to a cell that has none.
    json::object* drawing = asset->contains("widgetData") ? (*asset)["widgetData"].if_object() : nullptr;
    if (content && content->is_string() && drawing && drawing->contains("type") &&
        drawing->at("type") == "document") {
        (*drawing)["content"] = *content;
        // simplified trims the ends and leaves one space between words, so spaces plus one is the
        // word count: " two  short\nwords " becomes "two short words", with 2 spaces and 3 words.
        // Empty text needs its own case, or it would count as 1.
        const QString words = QString::fromUtf8(content->as_string().c_str()).simplified();
        (*drawing)["wordCount"] = words.isEmpty() ? 0 : words.count(u' ') + 1;
    }
    (*asset)["updatedAt"] = nowText();
    ++scene->revision;
    return *asset;
}

// Replaces the whole view configuration with the given value; nothing of the old one is merged in.
bool LiveCells::setViewConfig(const QString& sceneId, const QString& assetId, const json::value& viewConfig) {
    std::lock_guard lock(m_mutex);
    Scene* scene = live(sceneId);
    json::object* asset = scene ? cell(*scene, assetId) : nullptr;
    if (!asset) {
        return false;
    }
    (*asset)["viewConfig"] = viewConfig;
    ++scene->revision;
    return true;
}

// Only the owner entry changes. The cell stays in the list of sceneId, unlike in transfer, which
// puts it into the other scene.
bool LiveCells::setOwner(const QString& sceneId, const QString& assetId, const QString& ownerSceneId) {
    std::lock_guard lock(m_mutex);
    Scene* scene = live(sceneId);
    json::object* asset = scene ? cell(*scene, assetId) : nullptr;
    if (!asset) {
        return false;
    }
    (*asset)["sceneOwnerId"] = jsonText(ownerSceneId);
    ++scene->revision;
    return true;
}

// Cells named in updates come first, in the order of updates, and the others follow in their old
// order: a, b, c, d with updates for c and a becomes c, a, b, d. A "view_config" in an update is
// stored on its cell along the way.
bool LiveCells::reorder(const QString& sceneId, const json::array& updates) {
    std::lock_guard lock(m_mutex);
    Scene* scene = live(sceneId);
    if (!scene) {
        return false;
    }
    json::array ordered;
    for (const json::value& update : updates) {
        if (!update.is_object()) {
            return false;
        }
        const QString id = text(update.as_object(), "asset_id");
        // An id that no cell has is passed over. So is an id named a second time, because its cell
        // has been taken out and its place is null by then.
        for (json::value& asset : scene->assets) {
            if (asset.is_object() && text(asset.as_object(), "id") == id) {
                if (const json::value* viewConfig = update.as_object().if_contains("view_config")) {
                    asset.as_object()["viewConfig"] = *viewConfig;
                }
                ordered.push_back(std::move(asset));
                asset = nullptr; // taken
                break;
            }
        }
    }
    // The places left null are the cells already moved to ordered; skipping them keeps each of
    // those from appearing twice.
    for (json::value& asset : scene->assets) {
        if (!asset.is_null()) {
            ordered.push_back(std::move(asset));
        }
    }
    scene->assets = std::move(ordered);
    ++scene->revision;
    return true;
}

// The revision rises only when a cell was found, so a failed call leaves the head that clients
// hold valid.
bool LiveCells::remove(const QString& sceneId, const QString& assetId) {
    std::lock_guard lock(m_mutex);
    Scene* scene = live(sceneId);
    if (!scene) {
        return false;
    }
    for (auto it = scene->assets.begin(); it != scene->assets.end(); ++it) {
        if (it->is_object() && text(it->as_object(), "id") == assetId) {
            scene->assets.erase(it);
            ++scene->revision;
            return true;
        }
    }
    return false;
}

// Moves or copies a cell to the end of another scene and returns its id there. A moved cell keeps
// its id and "createdAt"; a copy gets new ones, with m_nextId at 7 the id "a-live-7". Both scenes
// must exist and differ, and the cell must be in the first; otherwise the result is std::nullopt
// and no cell is touched.
std::optional<QString> LiveCells::transfer(const QString& sceneId, const QString& assetId,
                                           const QString& targetSceneId, bool move, bool withViewConfig) {
    std::lock_guard lock(m_mutex);
    // from is still used after the second call, which may insert into m_scenes, so that container
    // has to keep references to its entries valid on insertion.
    Scene* from = live(sceneId);
    Scene* to = live(targetSceneId);
    if (!from || !to || from == to) {
        return std::nullopt;
    }
    auto it = std::find_if(from->assets.begin(), from->assets.end(), [&](const json::value& asset) {
        return asset.is_object() && text(asset.as_object(), "id") == assetId;
    });
    if (it == from->assets.end()) {
        return std::nullopt;
    }
    // Taken as a copy before the erase below, which destroys the entry that it points to.
    json::object asset = it->as_object();
    if (move) {
        from->assets.erase(it);
        ++from->revision;
    } else {
        asset["id"] = jsonText(QStringLiteral("a-live-") + QString::number(m_nextId++));
        asset["createdAt"] = nowText();
    }
    if (!withViewConfig) {
        asset["viewConfig"] = json::object{{"widget_size", 2}, {"widget_rows", 1}};
    }
    asset["sceneOwnerId"] = jsonText(targetSceneId);
    asset["updatedAt"] = nowText();
    // Read before asset is moved into the target's list, as nothing can be read from it
    // afterwards.
    const QString id = text(asset, "id");
    to->assets.push_back(std::move(asset));
    ++to->revision;
    return id;
}

// Both the type and the external id must match, as the same external id may occur under another
// type. The first match in list order wins.
std::optional<QString> LiveCells::findByExternalId(const QString& sceneId, const QString& type,
                                                   const QString& externalId) {
    std::lock_guard lock(m_mutex);
    Scene* scene = live(sceneId);
    if (!scene) {
        return std::nullopt;
    }
    for (const json::value& asset : scene->assets) {
        if (asset.is_object() && text(asset.as_object(), "type") == type &&
            text(asset.as_object(), "externalId") == externalId) {
            return text(asset.as_object(), "id");
        }
    }
    return std::nullopt;
}

// The caller does not say which scene holds the job, so the scenes are searched in turn and loaded
// on the way. The search ends at the first match, which also means the iterator is not used after
// the erase.
bool LiveCells::removeJob(const QString& jobId) {
    std::lock_guard lock(m_mutex);
    for (const QString& sceneId : sceneIdsLocked()) {
        Scene* scene = live(sceneId);
        if (!scene) {
            continue;
        }
        for (auto it = scene->jobs.begin(); it != scene->jobs.end(); ++it) {
            if (it->is_object() && text(it->as_object(), "id") == jobId) {
                scene->jobs.erase(it);
                ++scene->revision;
                return true;
            }
        }
    }
    return false;
}

// Finds the job as removeJob does, applies the flags that are given as bools, and moves the job if
// "scene_id" names another scene. False means that no scene has the job.
bool LiveCells::patchJob(const QString& jobId, const json::object& updates) {
    std::lock_guard lock(m_mutex);
    for (const QString& sceneId : sceneIdsLocked()) {
        Scene* scene = live(sceneId);
        if (!scene) {
            continue;
        }
        for (auto it = scene->jobs.begin(); it != scene->jobs.end(); ++it) {
            if (!it->is_object() || text(it->as_object(), "id") != jobId) {
                continue;
            }
            json::object& job = it->as_object();
            for (const auto& [wire, key] :
                 {std::pair{"is_done", "isDone"}, std::pair{"is_archived", "isArchived"},
                  std::pair{"auto_approve", "autoApprove"}}) {
                if (const json::value* v = updates.if_contains(wire); v && v->is_bool()) {
                    job[key] = *v;
                }
            }
            // "status" has to follow "isDone", because listsUnder takes either of them as a sign
            // that a job is done. Setting "is_done" to false therefore puts the status back to
            // "active".
            if (const json::value* done = updates.if_contains("is_done"); done && done->is_bool()) {
                job["status"] = done->as_bool() ? "done" : "active";
            }
            ++scene->revision;
            const json::value* target = updates.if_contains("scene_id");
            const QString targetId = target && target->is_string() ? text(updates, "scene_id") : QString();
            if (!targetId.isEmpty() && targetId != sceneId) {
                // With an unknown target scene the job stays where it is, while the flags set
                // above are kept and the call still succeeds.
                if (Scene* to = live(targetId)) {
                    // job refers into the list that is about to lose the entry, so the copy has to
                    // be made before the erase. The move then raises the revision of the target as
                    // well, since clients of both scenes must see it.
                    json::object moved = job;
                    moved["sceneId"] = jsonText(targetId);
                    scene->jobs.erase(it);
                    to->jobs.insert(to->jobs.begin(), std::move(moved));
                    ++to->revision;
                }
            }
            return true;
        }
    }
    return false;
}

// Appends a layer of kind "custom" and returns the scene's whole list of layers, not just the new
// one.
std::optional<json::array> LiveCells::addLayer(const QString& sceneId, const QString& name) {
    std::lock_guard lock(m_mutex);
    Scene* scene = live(sceneId);
    if (!scene) {
        return std::nullopt;
    }
    const QString id = QStringLiteral("l-live-") + QString::number(m_nextId++);
    // "Road Map" becomes "road-map"; characters other than spaces are only put in lower case.
    QString slug = name.toLower();
    slug.replace(u' ', u'-');
    // The sort order is the number of layers before this one is added: in a scene with 3 layers
    // the new one gets 3.
    scene->layers.push_back(json::object{{"id", jsonText(id)},
                                         {"slug", jsonText(slug)},
                                         {"name", jsonText(name)},
                                         {"detail", ""},
                                         {"kind", "custom"},
                                         {"sortOrder", static_cast<std::int64_t>(scene->layers.size())}});
    ++scene->revision;
    return scene->layers;
}

// Puts a cell on a layer, or takes it off its layer when none is given. The result is the set of
// layer entries now on the cell, so an empty object is a success, whereas std::nullopt means an
// unknown scene, cell or layer.
std::optional<json::object> LiveCells::setLayer(const QString& sceneId, const QString& assetId,
                                                const std::optional<QString>& layer) {
    std::lock_guard lock(m_mutex);
    Scene* scene = live(sceneId);
    json::object* asset = scene ? cell(*scene, assetId) : nullptr;
    if (!asset) {
        return std::nullopt;
    }
    json::object placed;
    if (layer) {
        const json::object* l = layerOf(*scene, *layer);
        if (!l) {
            return std::nullopt;
        }
        placed = {{"layerSlug", l->at("slug")}, {"layerId", l->at("id")}, {"layerValue", l->at("id")}};
    }
    // placed decides for each key: what it holds is written and what it lacks is erased. Without a
    // layer it is empty, so the three keys go together and no half of an old placement remains.
    for (std::string_view key : {"layerSlug", "layerId", "layerValue"}) {
        if (const json::value* v = placed.if_contains(key)) {
            (*asset)[key] = *v;
        } else {
            asset->erase(key);
        }
    }
    ++scene->revision;
    return placed;
}

// Matches a slug, an id, or "mine" for a layer of kind "personal". If several layers fit, the last
// in the list is returned; if none does, null. The pointer leads into scene.layers, so it must be
// used before that list changes.
const json::object* LiveCells::layerOf(const Scene& scene, const QString& layer) {
    const json::object* found = nullptr;
    for (const json::value& l : scene.layers) {
        if (l.is_object() && (text(l.as_object(), "slug") == layer || text(l.as_object(), "id") == layer ||
                              // "mine": the caller's own (personal) layer.
                              (layer == QStringLiteral("mine") &&
                               text(l.as_object(), "kind") == QStringLiteral("personal")))) {
            found = &l.as_object();
        }
    }
    return found;
}

// Finds the job as patchJob does and looks the layer up in the scene that holds the job, so a
// layer of another scene does not count.
bool LiveCells::setJobLayer(const QString& jobId, const std::optional<QString>& layer) {
    std::lock_guard lock(m_mutex);
    for (const QString& sceneId : sceneIdsLocked()) {
        Scene* scene = live(sceneId);
        if (!scene) {
            continue;
        }
        for (json::value& entry : scene->jobs) {
            if (!entry.is_object() || text(entry.as_object(), "id") != jobId) {
                continue;
            }
            json::object& job = entry.as_object();
            // No layer means that the entry is erased, not set to null.
            if (!layer) {
                job.erase("layerId");
            } else if (const json::object* l = layerOf(*scene, *layer)) {
                job["layerId"] = l->at("id");
            } else {
                // An unknown layer gives the same false as an unknown job, before the revision
                // rises; the route answers 404 to both.
                return false;
            }
            ++scene->revision;
            return true;
        }
    }
    return false;
}

} // namespace tarvik::devserver
