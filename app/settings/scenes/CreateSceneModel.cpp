/*
 * Holds the New Scene form and runs two kinds of background work for it: an icon suggestion after
 * a name change and the create request. One object serves many showings, so late answers are told
 * apart by two counters. m_suggestion marks the newest name and m_showing the newest form, and a
 * coroutine carries the number it started with and compares it when it resumes. begin() raises
 * both, which cuts the new form off from work begun for the old one.
 */
#include "settings/scenes/CreateSceneModel.h"

#include "api/content/AgentCalls.h"
#include "model/async/Launch.h"
#include "settings/scenes/SceneForm.h"
#include "store/DataStore.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::scenes {

CreateSceneModel::CreateSceneModel(QObject* parent)
    : QObject(parent)
    , m_services(SceneSheets::instance().services()) {}

CreateSceneModel::CreateSceneModel(SceneSheetServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services)) {}

void CreateSceneModel::setName(const QString& value) {
    if (!m_fields.setName(value))
        return;
    Q_EMIT nameChanged();
    // canCreate depends on the name, so its signal goes out as well.
    Q_EMIT stateChanged();
    suggestFor(value);
}

void CreateSceneModel::setDescription(const QString& value) {
    if (value == m_description)
        return;
    m_description = value;
    Q_EMIT descriptionChanged();
}

// Setting an icon does not stop the suggestions by itself; iconPickerClosed() does.
void CreateSceneModel::setIconName(const QString& value) {
    if (m_fields.setIconName(value))
        Q_EMIT iconChanged();
}

QVariant CreateSceneModel::tint() const {
    return tintValue(m_fields.tint);
}

void CreateSceneModel::setTint(const QVariant& value) {
    if (m_fields.setTint(value))
        Q_EMIT iconChanged();
}

bool CreateSceneModel::canCreate() const {
    return !m_isCreating && !trimmedName(m_fields.name).isEmpty();
}

// Fields are written directly and not through setName(), so clearing the name starts no
// suggestion. Resetting m_isCreating lets the new form create even while an older request still
// runs.
void CreateSceneModel::begin(const QString& parentId) {
    ++m_showing;
    ++m_suggestion;
    m_parentId = parentId;
    m_fields.name.clear();
    m_description.clear();
    m_fields.iconName = u"cube"_s;
    m_fields.tint.reset();
    m_isCreating = false;
    m_createError.reset();
    m_manualIcon = false;
    Q_EMIT nameChanged();
    Q_EMIT descriptionChanged();
    Q_EMIT iconChanged();
    Q_EMIT stateChanged();
}

void CreateSceneModel::suggestFor(const QString& name) {
    if (m_manualIcon)
        return;
    // Raised before the length test, so a name that became too short also drops the pending
    // suggestion: going from "ab" to "a" asks for nothing, but the answer for "ab" is no longer
    // wanted.
    const std::uint64_t generation = ++m_suggestion;
    const QString trimmed = trimmedName(name);
    if (visibleLength(trimmed) < 2 || !m_services || !m_services->api || !m_services->clock)
        return;
    model::launch(this, runSuggestion(trimmed, generation), u"icon suggestion"_s);
}

QCoro::Task<void> CreateSceneModel::runSuggestion(QString trimmed, std::uint64_t generation) {
    QPointer<CreateSceneModel> self(this);
    // Named, not a temporary of the awaited call: the compiler destroys those twice in a coroutine.
    std::function<bool()> wanted = [self, generation] {
        return self && generation == self->m_suggestion && !self->m_manualIcon;
    };
    const std::optional<api::IconSuggestion> suggestion = co_await suggestedIcon(
        *m_services->api, *m_services->clock, std::move(trimmed), u"scene"_s, std::move(wanted));
    if (!self || !suggestion)
        co_return;
    // Nothing is signalled when icon and tint both match already. An empty suggested icon keeps
    // the current one, while the tint is still taken over.
    if (suggestion->icon != m_fields.iconName || std::optional<QString>(suggestion->tint) != m_fields.tint) {
        m_fields.iconName = suggestion->icon.isEmpty() ? m_fields.iconName : suggestion->icon;
        m_fields.tint = suggestion->tint;
        Q_EMIT iconChanged();
    }
}

void CreateSceneModel::iconPickerClosed() {
    if (m_manualIcon)
        return;
    // Stays set until begin(). Raising the counter as well makes a suggestion already on its way
    // out of date.
    m_manualIcon = true;
    ++m_suggestion;
    Q_EMIT stateChanged();
}

void CreateSceneModel::clearError() {
    if (!m_createError)
        return;
    m_createError.reset();
    Q_EMIT stateChanged();
}

void CreateSceneModel::create() {
    if (!canCreate() || !m_services || !m_services->store)
        return;
    // Set before the launch, so canCreate() refuses a second press while the request runs.
    m_isCreating = true;
    m_createError.reset();
    Q_EMIT stateChanged();
    model::launch(this, runCreate(m_showing), u"scene create"_s);
}

QCoro::Task<void> CreateSceneModel::runCreate(std::uint64_t showing) {
    QPointer<CreateSceneModel> self(this);
    // The values as typed: nothing is trimmed before it goes to the store.
    store::DataStore* store = m_services->store;
    // Copied before the wait, so typing or a new begin() cannot alter a request under way.
    QString name = m_fields.name;
    QString description = m_description;
    std::optional<QString> icon = m_fields.iconName;
    std::optional<QString> tint = m_fields.tint;
    QString parentId = m_parentId;
    std::optional<QString> createdId;
    try {
        const model::TKScene scene = co_await store->createScene(
            std::move(name), std::move(description), std::move(icon), std::move(tint), std::move(parentId));
        createdId = scene.id;
    } catch (...) {
    }
    if (!self)
        co_return;
    if (!createdId) {
        // m_isCreating and the error belong to the current form. If showing 3 fails after begin()
        // has made it 4, form 4 must neither show that error nor lose its own running state.
        if (showing == m_showing) {
            m_isCreating = false;
            m_createError = tr("Failed to create scene. Check your connection and try again.");
            Q_EMIT stateChanged();
        }
        co_return;
    }
    // Closed first, then told; an older showing's create only tells.
    if (showing == m_showing)
        Q_EMIT finished();
    Q_EMIT created(*createdId);
}

} // namespace tarvik::settings::scenes
