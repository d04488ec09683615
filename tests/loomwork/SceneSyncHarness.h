#pragma once

#include "loomwork/SceneSync.h"
#include "model/core/Cancellation.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tarvik::loomwork::testing {

// How a scripted fetch ends.
struct Reply {
    enum class Kind { snapshot, notModified, failure, cancelled, thrown };
    Kind kind = Kind::failure;
    std::optional<QString> head;
    std::optional<QString> etag;
};

// A reply that arrives when the test says so.
class PendingReply : public QObject {
    Q_OBJECT
  public:
    Reply reply;
    bool answered = false;
  Q_SIGNALS:
    void arrived();
};

// A server whose scene fetches wait until the test answers them, in any order.
class ScriptedServer : public QObject {
    Q_OBJECT
  public:
    // One text per fetch: "scene since etag", "-" for an absent value.
    QStringList fetches;

    QCoro::Task<Reply> fetch(QString sceneId, std::optional<QString> since, std::optional<QString> etag) {
        fetches.append(sceneId + QLatin1Char(' ') + since.value_or(QStringLiteral("-")) + QLatin1Char(' ') +
                       etag.value_or(QStringLiteral("-")));
        auto pending = std::make_shared<PendingReply>();
        m_pending.push_back(pending);
        co_await qCoro(pending.get(), &PendingReply::arrived);
        co_return pending->reply;
    }

    // Answers the fetch with this position in `fetches`; false when there is none to answer.
    bool answer(std::size_t index, const Reply& reply) {
        if (index >= m_pending.size() || m_pending[index]->answered) {
            return false;
        }
        const auto pending = m_pending[index];
        pending->answered = true;
        pending->reply = reply;
        Q_EMIT pending->arrived();
        return true;
    }

    // Ends every fetch still waiting as cancelled, so that no load is left suspended.
    void cancelUnanswered() {
        for (std::size_t i = 0; i < m_pending.size(); ++i) {
            answer(i, Reply{Reply::Kind::cancelled, {}, {}});
        }
    }

    std::size_t unanswered() const {
        std::size_t count = 0;
        for (const auto& pending : m_pending) {
            count += pending->answered ? 0 : 1;
        }
        return count;
    }

  private:
    std::vector<std::shared_ptr<PendingReply>> m_pending;
};

// A scene load that uses the gate the way the application's store does: fetch from the held head
// and tag, finish on every path, start the pending reload as a new task on the event loop, and drop
// the result of a load that was cancelled meanwhile.
class GatedLoader : public QObject {
    Q_OBJECT
  public:
    GatedLoader(SceneSync& gate, ScriptedServer& server)
        : m_gate(gate)
        , m_server(server) {
        connect(&gate, &SceneSync::reloadDue, this, &GatedLoader::request);
    }

    int errors = 0;

    // Starts a load and returns at its first suspension, as a caller that does not await it.
    void request(const QString& sceneId) { QCoro::Task<> detached = load(sceneId); }

    // Every load running now drops what it fetched.
    void cancelAll() {
        m_token.cancel();
        m_token = model::CancellationToken();
    }

  private:
    QCoro::Task<> load(QString sceneId) {
        try {
            co_await loadOnce(sceneId);
        } catch (const std::exception&) {
            ++errors;
        }
    }

    QCoro::Task<> loadOnce(QString sceneId) {
        const SceneSync::LoadDecision decision = m_gate.begin(sceneId);
        if (!decision.isProceed()) {
            co_return;
        }
        SceneSync::LoadGuard guard(m_gate, sceneId, decision);
        const model::CancellationToken token = m_token;
        const Reply reply = co_await m_server.fetch(sceneId, decision.since, decision.etag);
        if (token.isCancelled() || reply.kind == Reply::Kind::cancelled) {
            guard.cancel();
            co_return;
        }
        if (reply.kind == Reply::Kind::thrown) {
            throw std::runtime_error("merge failed");
        }
        std::optional<QString> head;
        std::optional<QString> etag;
        if (reply.kind == Reply::Kind::snapshot) {
            head = reply.head;
            etag = reply.etag;
        }
        const bool reload = guard.finish(head, etag);
        if (reload) {
            QMetaObject::invokeMethod(
                this, [this, sceneId] { request(sceneId); }, Qt::QueuedConnection);
        }
    }

    SceneSync& m_gate;
    ScriptedServer& m_server;
    model::CancellationToken m_token;
};

} // namespace tarvik::loomwork::testing
