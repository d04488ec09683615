/*
 * Turns an account's list of secrets into what the settings pages show, and loads that list from
 * the server. The free functions are pure: they take a list or one secret and return text, symbols
 * or groups, and SecretsModel packs their results into variants for QML. The load and setList()
 * both replace m_secrets and emit `changed`, on which the properties are read again. Until one of
 * them succeeds m_secrets is nullopt, which is distinct from an empty list.
 */
#include "settings/personal/SecretsModel.h"

#include "api/APIError.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "model/workspace/RelativeDateFormatter.h"

#include <QCollator>
#include <QPointer>
#include <QSet>
#include <QVariantMap>

#include <algorithm>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::personal {

namespace secrets {

QString summary(const std::optional<std::vector<MySecret>>& list) {
    if (!list)
        return u"Names and where each applies"_s;
    if (list->empty())
        return u"None yet"_s;
    QString text = list->size() == 1 ? u"1 secret"_s : QString::number(list->size()) + u" secrets"_s;
    // Counts distinct world ids, so three secrets, two in one world and one in another, read "3
    // secrets in 2 worlds". Secrets without a world add nothing to this count.
    QSet<QString> worlds;
    for (const auto& secret : *list)
        if (secret.world)
            worlds.insert(secret.world->id);
    if (worlds.size() >= 2)
        text += u" in "_s + QString::number(worlds.size()) + u" worlds"_s;
    return text;
}

std::vector<Group> groups(const std::vector<MySecret>& list) {
    std::vector<Group> out;
    std::map<QString, std::size_t> index;
    // The loop variable must stay a reference: the address of each element is kept in the groups.
    for (const auto& secret : list) {
        const QString key = secret.world ? secret.world->name : u"Elsewhere"_s;
        // The value offered is the position the new group would get. For worlds B, A, B the index
        // becomes B=0, A=1, and the third secret finds B and joins out[0]. Positions are kept
        // instead of pointers because push_back may move the groups.
        auto [it, added] = index.emplace(key, out.size());
        if (added)
            out.push_back(Group{key, {}});
        out[it->second].secrets.push_back(&secret);
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sorting makes the positions in `index` stale, so it has to come after the last lookup.
    // Titles that differ only in case stay separate groups and keep their first-seen order.
    std::stable_sort(out.begin(), out.end(),
                     [&](const Group& a, const Group& b) { return collator.compare(a.title, b.title) < 0; });
    return out;
}

QString symbolName(const MySecret& secret) {
    if (secret.scope == u"job"_s)
        return u"creditcard"_s;
    if (secret.scope == u"private"_s)
        return u"lock"_s;
    if (secret.scope == u"world"_s)
        return u"globe"_s;
    return u"square.stack.3d.up"_s;
}

// A job secret shows its expiry and a world secret its world, both without scene names. With
// scenes Kitchen and Hall, a private secret reads "Only you · Kitchen, Hall" and any other scope
// just "Kitchen, Hall".
QString placeLine(const MySecret& secret, model::TKDate now) {
    QStringList names;
    for (const auto& scene : secret.scenes)
        names.push_back(scene.name);
    const QString joined = names.join(u", "_s);
    if (secret.scope == u"job"_s) {
        QString line = u"One job"_s;
        if (secret.expiresAt)
            line += u" \u00B7 lapses "_s + model::fullRelativeFormatter().string(*secret.expiresAt, now);
        return line;
    }
    if (secret.scope == u"private"_s)
        return joined.isEmpty() ? u"Only you"_s : u"Only you \u00B7 "_s + joined;
    if (secret.scope == u"world"_s)
        return u"Every scene in "_s + (secret.world ? secret.world->name : u"the world"_s);
    return joined.isEmpty() ? u"No scene yet"_s : joined;
}

// Gives an empty string both for no parts and for an empty list of parts; `hasParts` in the rows
// tells the two apart.
QString partsLine(const MySecret& secret) {
    if (!secret.parts)
        return {};
    QStringList parts;
    for (const auto& part : *secret.parts)
        parts.push_back(part);
    return parts.join(u" \u00B7 "_s);
}

} // namespace secrets

SecretsModel::SecretsModel(api::APIService& api, services::AuthService& auth, QString accountId,
                           model::Clock* clock, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_auth(auth)
    , m_accountId(std::move(accountId))
    , m_clock(clock) {}

void SecretsModel::setList(std::vector<MySecret> list) {
    m_secrets = std::move(list);
    Q_EMIT changed();
}

QVariantList SecretsModel::groups() const {
    QVariantList out;
    if (!m_secrets)
        return out;
    // Read once, so that every row measures its expiry against the same moment.
    const model::TKDate now = m_clock ? m_clock->now() : model::TKDate::systemNow();
    for (const auto& group : secrets::groups(*m_secrets)) {
        QVariantList rows;
        rows.reserve(qsizetype(group.secrets.size()));
        for (const MySecret* secret : group.secrets)
            rows.push_back(QVariantMap{{u"id"_s, secret->id},
                                       {u"name"_s, secret->name},
                                       {u"hasParts"_s, secret->parts.has_value()},
                                       {u"parts"_s, secrets::partsLine(*secret)},
                                       {u"symbol"_s, secrets::symbolName(*secret)},
                                       {u"place"_s, secrets::placeLine(*secret, now)}});
        out.push_back(QVariantMap{{u"title"_s, group.title}, {u"secrets"_s, rows}});
    }
    return out;
}

QString SecretsModel::overlay() const {
    // A list already loaded wins over a later load error, so a failed reload leaves the list on
    // screen.
    if (m_loadError && !m_secrets)
        return u"error"_s;
    if (m_secrets && m_secrets->empty())
        return u"empty"_s;
    if (!m_secrets)
        return u"loading"_s;
    return {};
}

void SecretsModel::loadForSection() {
    model::launch(this, loadTask(false), u"load secrets"_s);
}

void SecretsModel::loadForPage() {
    model::launch(this, loadTask(true), u"load secrets"_s);
}

QCoro::Task<void> SecretsModel::loadTask(bool forPage) {
    // The model may be destroyed while the request runs, so what the call needs is copied into the
    // coroutine first and `self` is checked before any member is touched again.
    QPointer<SecretsModel> self(this);
    api::APIService* api = &m_api;
    services::AuthService* auth = &m_auth;
    const QString accountId = m_accountId;
    std::optional<std::vector<MySecret>> loaded;
    QString failure;
    try {
        loaded = co_await MySecret::load(*api, *auth, accountId);
    } catch (const std::exception& error) {
        failure = api::describeError(error);
    }
    if (!self)
        co_return;
    // A failed load leaves m_secrets as it was.
    if (loaded) {
        m_secrets = std::move(loaded);
        if (forPage)
            m_loadError.reset();
    } else if (forPage) {
        m_loadError = failure;
    } else {
        model::logError(u"Failed to load secrets: "_s + failure, std::nullopt, u"YourSecretsSection"_s);
    }
    Q_EMIT changed();
}

} // namespace tarvik::settings::personal
