#pragma once

#include "jobs/browser/JobPageServices.h"

#include "model/coding/TKDate.h"
#include "model/conversation/Conversation.h"
#include "model/workspace/Job.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace tarvik::jobs::browser {

// Keeps the job of a shown job page current. It loads the job when the page opens on one the store
// does not hold, or once the chat page is ready; while the page is shown it polls (a soft refresh of
// the chat page, a load again once the last one is old, a probe of the server after the chat page
// failed) and checks again when the application becomes active or the network returns. When the
// server fails, the conversation comes from the cache. What it loads goes to its page. Main thread.
class JobPageLoader : public QObject {
    Q_OBJECT

  public:
    static constexpr int pollSeconds = 30;
    static constexpr int errorPollSeconds = 5;
    static constexpr int hardRefreshAgeSeconds = 120;

    // What the loader reads of its page and hands to it.
    class Host {
      public:
        virtual const QString& jobId() const = 0;
        virtual bool hasJob() const = 0;
        // The chat page's own load failure, if any.
        virtual const std::optional<QString>& loadError() const = 0;
        // The chat page is to refresh what it shows.
        virtual void refreshChat() = 0;
        // The server answers again after the chat page failed: the failure goes, the chat page
        // loads again.
        virtual void serverAnswered() = 0;
        // The server's answer, in two steps: its conversation, then (once that is cached) the job.
        virtual void conversationLoaded(const model::Conversation& conversation) = 0;
        virtual void jobLoaded(model::Job job) = 0;
        // The server failed and the cache held the conversation; `job`, made from it, stands in for
        // a record the page does not hold yet.
        virtual void cachedConversationLoaded(model::Conversation conversation, model::Job job) = 0;
        // The server failed and nothing was cached.
        virtual void nothingLoaded() = 0;

      protected:
        ~Host() = default;
    };

    JobPageLoader(const JobPageServices& services, Host& host, QString sceneId);

    // The page came on screen: a job not held is loaded, and the poll runs until stop().
    void start();
    void stop();
    // Starts the poll over (the page shows another job now).
    void startPoll();
    void applicationActivated();
    // The chat page is ready: a real job is loaded the first time.
    void hydrate();
    // Loads the job the page shows; an answer that comes once the page shows another is dropped.
    QCoro::Task<void> loadJob();
    // A soft refresh of the chat page, and a load again when `hard` or the last one is old.
    QCoro::Task<void> refreshJob(bool hard);

    bool wasOnline() const { return m_wasOnline; }
    bool isRefreshingJob() const { return m_isRefreshingJob; }
    const std::optional<model::TKDate>& lastHardRefreshAt() const { return m_lastHardRefreshAt; }
    bool hasHydrated() const { return m_hasHydrated; }

  private:
    QCoro::Task<void> openingTask();
    QCoro::Task<void> pollLoop(quint64 generation);
    QCoro::Task<void> activationCheck();
    bool isConnected() const;

    const JobPageServices& m_services;
    Host& m_host;
    QString m_sceneId;
    bool m_wasOnline = true;
    bool m_isRefreshingJob = false;
    std::optional<model::TKDate> m_lastHardRefreshAt;
    bool m_hasHydrated = false;
    quint64 m_pollGeneration = 0;
};

} // namespace tarvik::jobs::browser
