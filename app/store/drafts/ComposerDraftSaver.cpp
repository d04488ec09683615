/*
 * Delays draft saves: each schedule() call replaces the pending text and cancels the running wait,
 * and a wait that ends uncancelled calls flush(), which writes through the draft store.
 */
#include "ComposerDraftSaver.h"

namespace tarvik::store {

ComposerDraftSaver::ComposerDraftSaver(const ComposerDraftStore& store, model::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_store(&store)
    , m_clock(&clock) {}

// A wait still running finds its token cancelled and never reaches this object again.
ComposerDraftSaver::~ComposerDraftSaver() {
    // Ends only the wait. A pending draft is not written here, so call flush() first to keep it.
    cancelTask();
}

namespace {
ComposerDraftSaver* g_shared = nullptr;
} // namespace

ComposerDraftSaver* ComposerDraftSaver::shared() {
    return g_shared;
}
void ComposerDraftSaver::setShared(ComposerDraftSaver* saver) {
    g_shared = saver;
}

void ComposerDraftSaver::cancelTask() {
    if (m_task)
        m_task->cancel();
    m_task.reset();
}

void ComposerDraftSaver::schedule(const QString& text, const ComposerDraftStore::Context& context) {
    if (m_pending && !(m_pending->context == context)) {
        const Pending previous = std::move(*m_pending);
        // A moved-from optional still holds a value, so it is reset explicitly.
        m_pending.reset();
        m_store->save(previous.text, previous.context);
    }
    m_pending = Pending{context, text};
    cancelTask();
    const model::CancellationToken token;
    m_task = token;
    saveAfterDelay(token);
}

QCoro::Task<void> ComposerDraftSaver::saveAfterDelay(model::CancellationToken token) {
    co_await m_clock->sleep(delay);
    // The token is the coroutine's own copy; it is checked before any member because the saver may
    // be gone by now.
    if (token.isCancelled())
        co_return;
    flush();
}

void ComposerDraftSaver::flush() {
    cancelTask();
    if (!m_pending)
        return;
    const Pending pending = std::move(*m_pending);
    m_pending.reset();
    m_store->save(pending.text, pending.context);
}

} // namespace tarvik::store
