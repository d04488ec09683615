/*
 * Keeps the composer's text and its stored draft in step: typed text is shown at once and then
 * handed to the saver, a restore reads back from the draft store, and both paths end in show(),
 * which signals only when the text differs.
 */
#include "scene/page/ScenePageDraft.h"

#include "navigation/NavigationCoordinator.h"
#include "store/drafts/ComposerDraftSaver.h"
#include "store/drafts/ComposerDraftStore.h"

namespace tarvik::scene {

ScenePageDraft::ScenePageDraft(const ScenePageServices& services, const QString& sceneId, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_sceneId(sceneId) {
    connect(&m_services.navigation, &navigation::NavigationCoordinator::unsentJobReturned, this,
            [this](const QString& returnedTo) {
                if (returnedTo == m_sceneId)
                    restore();
            });
}

void ScenePageDraft::setText(const QString& text) {
    show(text);
    m_services.draftSaver.schedule(text, store::ComposerDraftStore::Context::scene(m_sceneId));
}

void ScenePageDraft::restore() {
    // Flushed first, since a save still waiting would leave the load below with older text.
    m_services.draftSaver.flush();
    auto text = m_services.drafts.restoreUnsentJobDraft(m_sceneId);
    if (!text)
        text = m_services.drafts.load(store::ComposerDraftStore::Context::scene(m_sceneId));
    show(text.value_or(QString()));
}

void ScenePageDraft::show(const QString& text) {
    if (m_text == text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

} // namespace tarvik::scene
