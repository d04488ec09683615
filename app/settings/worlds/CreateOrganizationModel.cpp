/*
 * Keeps the form for a new world and runs its two server calls, each as a coroutine that can
 * outlive the form it started from. A name change starts an icon suggestion, and `create` sends
 * the form to the store. Two counters decide what a late answer may still touch: `m_suggestion`
 * guards the icon and tint, `m_showing` guards the create state. `begin` raises both, so answers
 * from an earlier showing cannot alter the fresh form.
 */
#include "settings/worlds/CreateOrganizationModel.h"

#include "api/APIError.h"
#include "api/content/AgentCalls.h"
#include "model/async/Launch.h"
#include "settings/scenes/SceneForm.h"
#include "settings/worlds/WorldNames.h"
#include "store/DataStore.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::worlds {

CreateOrganizationModel::CreateOrganizationModel(QObject* parent)
    : QObject(parent)
    , m_services(WorldSheets::instance().services()) {}

CreateOrganizationModel::CreateOrganizationModel(WorldSheetServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services)) {}

void CreateOrganizationModel::setName(const QString& value) {
    if (!m_fields.setName(value))
        return;
    Q_EMIT nameChanged();
    // `canCreate` depends on the name, so its signal goes out as well.
    Q_EMIT stateChanged();
    suggestFor(value);
}

void CreateOrganizationModel::setIconName(const QString& value) {
    if (m_fields.setIconName(value))
        Q_EMIT iconChanged();
}

QVariant CreateOrganizationModel::tint() const {
    return scenes::tintValue(m_fields.tint);
}

void CreateOrganizationModel::setTint(const QVariant& value) {
    if (m_fields.setTint(value))
        Q_EMIT iconChanged();
}

bool CreateOrganizationModel::canCreate() const {
    return !m_isCreating && !trimmedWorldName(m_fields.name).isEmpty();
}

void CreateOrganizationModel::begin() {
    ++m_showing;
    ++m_suggestion;
    m_fields.name.clear();
    m_fields.iconName = u"building.2"_s;
    m_fields.tint.reset();
    // Create works at once in the new showing, even while an older create is still running.
    m_isCreating = false;
    m_createError.clear();
    m_manualIcon = false;
    Q_EMIT nameChanged();
    Q_EMIT iconChanged();
    Q_EMIT stateChanged();
}

void CreateOrganizationModel::suggestFor(const QString& name) {
    if (m_manualIcon)
        return;
    // Raised before the length check, so a name cut to one character also drops the suggestion
    // pending for the longer one.
    const std::uint64_t generation = ++m_suggestion;
    const QString trimmed = trimmedWorldName(name);
    if (scenes::visibleLength(trimmed) < 2 || !m_services || !m_services->settings.api ||
        !m_services->settings.clock)
        return;
    model::launch(this, runSuggestion(trimmed, generation), u"world icon suggestion"_s);
}

QCoro::Task<void> CreateOrganizationModel::runSuggestion(QString trimmed, std::uint64_t generation) {
    QPointer<CreateOrganizationModel> self(this);
    // Named, not a temporary of the awaited call: the compiler destroys those twice in a coroutine.
    std::function<bool()> wanted = [self, generation] {
        // Turns false once the name changed, a new showing began, the icon picker closed or the
        // model went away.
        return self && generation == self->m_suggestion && !self->m_manualIcon;
    };
    const std::optional<api::IconSuggestion> suggestion =
        co_await scenes::suggestedIcon(*m_services->settings.api, *m_services->settings.clock,
                                       std::move(trimmed), u"organization"_s, std::move(wanted));
    if (!self || !suggestion)
        co_return;
    // An empty suggested icon keeps the current one, while a missing or empty tint clears the
    // tint.
    const QString icon = suggestion->icon.isEmpty() ? m_fields.iconName : suggestion->icon;
    const std::optional<QString> tint =
        suggestion->tint && !suggestion->tint->isEmpty() ? suggestion->tint : std::optional<QString>();
    if (icon != m_fields.iconName || tint != m_fields.tint) {
        m_fields.iconName = icon;
        m_fields.tint = tint;
        Q_EMIT iconChanged();
    }
}

void CreateOrganizationModel::iconPickerClosed() {
    if (m_manualIcon)
        return;
    m_manualIcon = true;
    // Outdates a suggestion that is already on its way, even when the picker changed nothing.
    ++m_suggestion;
    Q_EMIT stateChanged();
}

void CreateOrganizationModel::create() {
    if (!canCreate() || !m_services || !m_services->settings.store)
        return;
    // Set before the launch, so a second press finds `canCreate` false.
    m_isCreating = true;
    m_createError.clear();
    Q_EMIT stateChanged();
    model::launch(this, runCreate(m_showing), u"world create"_s);
}

QCoro::Task<void> CreateOrganizationModel::runCreate(std::uint64_t showing) {
    QPointer<CreateOrganizationModel> self(this);
    store::DataStore* store = m_services->settings.store;
    // The trimmed name: the slug made from it has no dash at either end.
    QString name = trimmedWorldName(m_fields.name);
    // Copies of the form, so edits during the request do not reach the store call.
    std::optional<QString> icon = m_fields.iconName;
    std::optional<QString> tint = m_fields.tint;
    std::optional<QString> createdId;
    QString failure;
    try {
        const model::TKScene world =
            co_await store->createOrganization(std::move(name), std::move(icon), std::move(tint));
        createdId = world.id;
    } catch (...) {
        failure = api::describeError(std::current_exception());
    }
    if (!self)
        co_return;
    if (!createdId) {
        // A refusal that arrives after a new `begin` is dropped, because the form it belongs to is
        // gone.
        if (showing == m_showing) {
            m_isCreating = false;
            m_createError = failure.isEmpty() ? tr("The server did not answer.") : failure;
            Q_EMIT stateChanged();
        }
        co_return;
    }
    // Closed first, then told; an older showing's create only tells.
    if (showing == m_showing)
        Q_EMIT finished();
    // `m_isCreating` stays set after a success, so the closing sheet cannot create a second world;
    // `begin` clears it.
    Q_EMIT created(*createdId);
}

} // namespace tarvik::settings::worlds
