/*
 * Edits a copy of a scene's values and sends them to the store on save(). begin() takes the copy
 * and raises m_showing; save() hands the values and that number to runSave(), which reports back
 * only if the number is still current. Changes to the scene in the store do not reach a form that
 * is already open.
 */
#include "settings/scenes/EditSceneModel.h"

#include "model/async/Launch.h"
#include "settings/scenes/SceneForm.h"
#include "store/DataStore.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::scenes {

EditSceneModel::EditSceneModel(QObject* parent)
    : QObject(parent)
    , m_services(SceneSheets::instance().services()) {}

EditSceneModel::EditSceneModel(SceneSheetServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services)) {}

void EditSceneModel::setName(const QString& value) {
    if (!m_fields.setName(value))
        return;
    Q_EMIT formChanged();
    // Only the name affects canSave, so the other setters send formChanged alone.
    Q_EMIT stateChanged();
}

void EditSceneModel::setDescription(const QString& value) {
    if (value == m_description)
        return;
    m_description = value;
    Q_EMIT formChanged();
}

void EditSceneModel::setIconName(const QString& value) {
    if (m_fields.setIconName(value))
        Q_EMIT formChanged();
}

QVariant EditSceneModel::tint() const {
    return tintValue(m_fields.tint);
}

void EditSceneModel::setTint(const QVariant& value) {
    if (m_fields.setTint(value))
        Q_EMIT formChanged();
}

// False until a begin() has supplied a scene, which is what lets save() dereference m_scene.
bool EditSceneModel::canSave() const {
    return m_scene && !m_isSaving && !trimmedName(m_fields.name).isEmpty();
}

void EditSceneModel::begin(const QString& sceneId) {
    if (!m_services || !m_services->store)
        return;
    if (const auto scene = m_services->store->scene(sceneId))
        begin(*scene);
}

// Resetting m_isSaving frees the new form even if a save from the previous showing still runs; the
// raised number keeps that save's result away. The toast is cleared so an old failure does not
// appear over another scene.
void EditSceneModel::begin(const model::TKScene& scene) {
    ++m_showing;
    m_scene = scene;
    m_fields.name = scene.name;
    m_description = scene.description;
    m_fields.iconName = scene.iconName;
    m_fields.tint = scene.tint;
    m_isSaving = false;
    m_toast.clear();
    Q_EMIT formChanged();
    Q_EMIT stateChanged();
}

void EditSceneModel::save() {
    if (!canSave() || !m_services || !m_services->store)
        return;
    m_isSaving = true;
    Q_EMIT stateChanged();
    // The values as typed: nothing is trimmed or compared with the scene's.
    model::launch(
        this, runSave(*m_scene, m_fields.name, m_description, m_fields.iconName, m_fields.tint, m_showing),
        u"scene edit"_s);
}

QCoro::Task<void> EditSceneModel::runSave(model::TKScene scene, QString name, QString description,
                                          QString icon, std::optional<QString> tint, std::uint64_t showing) {
    QPointer<EditSceneModel> self(this);
    // Read before the wait, while the model is certainly there.
    store::DataStore* store = m_services->store;
    bool saved = true;
    try {
        // An absent tint is not sent.
        store::ClearableText tintChange;
        if (tint)
            tintChange = tint;
        co_await store->updateScene(std::move(scene), std::move(name), std::move(description),
                                    std::move(icon), std::move(tintChange));
    } catch (...) {
        saved = false;
    }
    // A save started in showing 2 that ends in showing 3 stops here: it must not clear the newer
    // form's m_isSaving, close its sheet or show a toast on it. The request itself is not undone.
    if (!self || showing != m_showing)
        co_return;
    // Cleared on both outcomes; after a failure the fields are untouched, so the user can press
    // save again.
    m_isSaving = false;
    Q_EMIT stateChanged();
    if (saved)
        Q_EMIT finished();
    else
        m_toast.show(tr("Failed to save changes"), kit::ToastState::Style::Error);
}

} // namespace tarvik::settings::scenes
