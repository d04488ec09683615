/*
 * Keeps drafts as JSON records in the settings, one for each pair of account and composer. Saving,
 * loading and merging all reach a record through key(), which looks up the account anew on each
 * call, so the same composer leads to another record after an account switch. Exceptions from
 * encoding and decoding end here: a failed save stores nothing and a failed load gives nothing.
 */
#include "ComposerDraftStore.h"

#include "model/core/Settings.h"
#include "services/ServerConfig.h"

namespace tarvik::store {

using services::ServerConfig;

// This text goes into the storage key, so changing its wording would cut off the drafts already
// saved.
QString ComposerDraftStore::Context::text() const {
    const QString prefix = QStringLiteral("scene:") + m_sceneId;
    switch (m_kind) {
    case Kind::scene:
        return prefix + QStringLiteral(":job-composer");
    case Kind::job:
        return prefix + QStringLiteral(":job:") + m_jobId + QStringLiteral(":follow-up");
    case Kind::unsentJob:
        return prefix + QStringLiteral(":unsent-job");
    }
    return prefix;
}

namespace {
ComposerDraftStore* g_shared = nullptr;
} // namespace

ComposerDraftStore::ComposerDraftStore(model::Settings& defaults, const model::Clock& clock,
                                       CurrentUserId currentUserId)
    : m_defaults(&defaults)
    , m_clock(&clock)
    , m_currentUserId(std::move(currentUserId)) {}

ComposerDraftStore* ComposerDraftStore::shared() {
    return g_shared;
}
void ComposerDraftStore::setShared(ComposerDraftStore* store) {
    g_shared = store;
}

QString ComposerDraftStore::accountText() const {
    if (const auto stored = m_defaults->text(ServerConfig::activeAccountKey); stored && !stored->isEmpty())
        return *stored;
    const QString server = ServerConfig::currentServerURL(*m_defaults);
    // The callback may be unset, and calling an empty std::function would throw. Server "s1" with
    // user "u7" gives "s1|u7".
    if (const auto userId = m_currentUserId ? m_currentUserId() : std::nullopt)
        return server + QLatin1Char('|') + *userId;
    return server + QStringLiteral("|anonymous");
}

QString ComposerDraftStore::key(const Context& context) const {
    return QStringLiteral("tarvik_composer_draft_") + ServerConfig::serverKey(accountText()) +
           QLatin1Char('_') + ServerConfig::serverKey(context.text());
}

void ComposerDraftStore::save(const QString& text, const Context& context) const {
    const QString draftKey = key(context);
    if (text.trimmed().isEmpty()) {
        m_defaults->remove(draftKey);
        return;
    }
    QByteArray bytes;
    try {
        bytes = model::plainJSONEncoder().encode(Draft{text, m_clock->now()});
    } catch (const std::exception&) {
        // The draft stored earlier under this key stays as it was.
        return;
    }
    m_defaults->setData(draftKey, bytes);
}

std::optional<QString> ComposerDraftStore::load(const Context& context) const {
    const auto bytes = m_defaults->data(key(context));
    if (!bytes)
        return std::nullopt;
    try {
        Draft draft = model::plainJSONDecoder().decode<Draft>(*bytes);
        if (draft.text.trimmed().isEmpty())
            return std::nullopt;
        return std::move(draft.text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<QString> ComposerDraftStore::restoreUnsentJobDraft(const QString& sceneId) const {
    const Context unsentContext = Context::unsentJob(sceneId);
    const auto unsent = load(unsentContext);
    if (!unsent)
        return std::nullopt;
    // Removing the record makes the move happen once: a second call finds nothing and cannot put
    // the same text in front again.
    m_defaults->remove(key(unsentContext));
    const Context sceneContext = Context::scene(sceneId);
    const auto existing = load(sceneContext);
    // Unsent "Fix A" and existing "then B" become "Fix A", an empty line, "then B".
    const QString merged =
        existing && !existing->isEmpty() ? *unsent + QStringLiteral("\n\n") + *existing : *unsent;
    save(merged, sceneContext);
    return merged;
}

} // namespace tarvik::store
