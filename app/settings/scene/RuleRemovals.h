#pragma once

#include "model/workspace/ApprovalRule.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <deque>
#include <exception>
#include <functional>
#include <vector>

namespace tarvik::settings {

// Approval rules a settings page removes, one after the other, each from the list the store holds
// at that moment: a removal that ran before stays done, and a rule that is already gone is skipped.
// The page gives the three steps; the queue lives as long as the page that owns it.
class RuleRemovals {
  public:
    using Rules = std::vector<model::ApprovalRule>;

    // The store's list of this moment.
    std::function<Rules()> held;
    // Saves the list without the removed rule.
    std::function<QCoro::Task<void>(Rules)> save;
    // Told after each save: null when it went through.
    std::function<void(std::exception_ptr)> saved;
    // Told when the queue has run dry.
    std::function<void()> finished;

    // Queues `rule` and starts the removals if none are running, tied to `owner`.
    void remove(QObject* owner, model::ApprovalRule rule);
    bool running() const { return m_running; }

  private:
    static QCoro::Task<void> run(QPointer<QObject> owner, RuleRemovals* self);

    std::deque<model::ApprovalRule> m_queue;
    bool m_running = false;
};

} // namespace tarvik::settings
