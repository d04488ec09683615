/*
 * Keeps the chosen place and section of the settings frame and loads the small values beside the
 * section list. Coming on screen, or getting a new place id while there, starts a load of members,
 * usage and brand. Each load takes a new generation number, and its answer is applied only if that
 * number is still current. Leaving the screen raises the number too, which cuts off a running
 * load.
 */
#include "settings/frame/SettingsShellModel.h"

#include "api/APIService.h"
#include "api/endpoints/BrandKit.h"
#include "api/endpoints/Membership.h"
#include "api/endpoints/Sharing.h"
#include "model/async/Launch.h"

#include <QPointer>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings {

namespace {

// A call whose failure, of any kind, gives nothing.
template <class T> QCoro::Task<std::optional<T>> orNothing(QCoro::Task<T> task) {
    // Each call is wrapped on its own, so one that fails leaves the answers of the other two
    // usable.
    try {
        co_return co_await std::move(task);
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace

SettingsShellModel::SettingsShellModel(api::APIService* api, QObject* parent)
    : QObject(parent)
    , m_api(api) {}

QString SettingsShellModel::placeNoun() const {
    return m_isWorld ? u"World"_s : u"Scene"_s;
}

void SettingsShellModel::setPlace(const QString& sceneId, bool isWorld) {
    if (sceneId == m_sceneId && isWorld == m_isWorld)
        return;
    // Compared before m_sceneId is overwritten, since afterwards the ids would be equal.
    const bool newId = sceneId != m_sceneId;
    m_sceneId = sceneId;
    m_isWorld = isWorld;
    Q_EMIT placeChanged();
    Q_EMIT sectionChanged(); // the blurbs follow the kind of place
    if (m_shown && newId)
        loadGlance();
}

void SettingsShellModel::setSection(const QString& raw) {
    const auto section = settingsSection::fromRawValue(raw);
    if (!section)
        return;
    // Choosing the shown section again writes the same value.
    m_section = section;
    Q_EMIT sectionChanged();
}

QVariantList SettingsShellModel::sections() const {
    QVariantList list;
    for (SettingsSection s : settingsSection::allCases) {
        list.push_back(
            QVariantMap{{u"id"_s, settingsSection::rawValue(s)}, {u"title"_s, settingsSection::title(s)}});
    }
    return list;
}

void SettingsShellModel::appear() {
    // A repeated call while already shown starts no second load.
    if (m_shown)
        return;
    m_shown = true;
    loadGlance();
}

void SettingsShellModel::disappear() {
    m_shown = false;
    ++m_generation; // a load still running drops its answer
}

void SettingsShellModel::loadGlance() {
    if (!m_api || m_sceneId.isEmpty())
        return;
    const quint64 generation = ++m_generation;
    const QString id = m_sceneId;
    const model::UsageScope scope = m_isWorld ? model::UsageScope::org : model::UsageScope::scene;
    QPointer<SettingsShellModel> self(this);
    api::APIService& api = *m_api;
    model::launch(
        this,
        [](QPointer<SettingsShellModel> self, api::APIService& api, QString id, model::UsageScope scope,
           quint64 generation) -> QCoro::Task<void> {
            // All three start before the first is awaited.
            auto members = orNothing(api::fetchMembers(api, id));
            auto usage = orNothing(
                api::fetchUsage(api, scope, id, model::UsagePeriod::month, api::UsageBreakdown::none));
            auto brand = orNothing(api::fetchBrand(api, id));
            const auto m = co_await std::move(members);
            const auto u = co_await std::move(usage);
            const auto b = co_await std::move(brand);
            if (!self)
                co_return;
            if (generation == self->m_generation) {
                // Starts empty, so a failed call clears its old value. If only the usage call
                // fails, the count and accent are filled and the spend becomes none, which shows
                // as an empty text.
                SettingsGlance next;
                if (m)
                    next.members = glance::memberCount(*m);
                if (u)
                    next.spent = u->totals.estimatedCost;
                if (b)
                    next.accent = glance::accent(*b);
                // Equal values emit nothing, so a reload without news doesn't refresh the view.
                if (next != self->m_glance) {
                    self->m_glance = next;
                    Q_EMIT self->glanceChanged();
                }
            }
            Q_EMIT self->glanceLoadEnded();
        }(self, api, id, scope, generation),
        u"settings glance"_s);
}

} // namespace tarvik::settings
