/*
 * Drains a queue of rules through one coroutine at a time: `remove` appends and starts `run` only
 * when none is active, and `run` re-reads the held list before each save.
 */
#include "settings/scene/RuleRemovals.h"

#include "model/async/Launch.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings {

void RuleRemovals::remove(QObject* owner, model::ApprovalRule rule) {
    m_queue.push_back(std::move(rule));
    if (m_running)
        return;
    m_running = true;
    model::launch(owner, run(QPointer<QObject>(owner), this), u"approval rule removal"_s);
}

QCoro::Task<void> RuleRemovals::run(QPointer<QObject> owner, RuleRemovals* self) {
    // `self` belongs to `owner`: it is read only while the owner is there.
    while (owner && !self->m_queue.empty()) {
        const model::ApprovalRule rule = self->m_queue.front();
        self->m_queue.pop_front();
        Rules list = self->held();
        const auto it = std::find(list.begin(), list.end(), rule);
        // A rule already gone costs no save and no `saved` call, but `finished` still follows once
        // the queue is empty.
        if (it == list.end())
            continue;
        list.erase(it);
        std::exception_ptr failure;
        try {
            co_await self->save(std::move(list));
        } catch (...) {
            failure = std::current_exception();
        }
        if (!owner)
            co_return;
        if (self->saved)
            self->saved(failure);
    }
    if (!owner)
        co_return;
    // Cleared before `finished`, so a removal queued from that callback starts a new run.
    self->m_running = false;
    if (self->finished)
        self->finished();
}

} // namespace tarvik::settings
