#pragma once

#include "jobs/browser/JobPageServices.h"

#include "model/assets/Agent.h"
#include "model/conversation/Conversation.h"
#include "model/workspace/Job.h"
#include "model/workspace/TKScene.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>

#include <optional>

namespace tarvik::kit {
class ToastState;
}

namespace tarvik::jobs::browser {

// The actions menu of a job page and what runs behind its entries: the sheets they open (the move
// picker, the report form, the asset browser a request from elsewhere opens on the page), the share
// link they fetch, and the calls that move, mark, share, open and delete the job. Failures show on
// the page's toast. Main thread.
class JobPageActions : public QObject {
    Q_OBJECT

  public:
    // What the menu reads of its page and asks of it.
    class Host {
      public:
        virtual const QString& jobId() const = 0;
        virtual const std::optional<model::Job>& job() const = 0;
        virtual const std::optional<model::TokenUsage>& lastTokenUsage() const = 0;
        virtual const model::Agent& selectedAgent() const = 0;
        virtual const model::Conversation& conversation() const = 0;
        virtual model::TKScene scene() const = 0;
        virtual std::optional<model::TKScene> world() const = 0;
        virtual void closePage() = 0;

      protected:
        ~Host() = default;
    };

    JobPageActions(const JobPageServices& services, Host& host, QString sceneId, kit::ToastState& toast);

    // Sections of [{action, title, symbol, destructive, arg}] or [{text}] lines, separated by
    // {divider: true}; empty while no job is held.
    QVariantList menu() const;
    void menuAction(const QString& action, const QString& argument);

    bool showingJobMovePicker() const { return m_showingMovePicker; }
    void setShowingJobMovePicker(bool value);
    bool reportingJob() const { return m_reportingJob; }
    void setReportingJob(bool value);
    bool showingAssetBrowser() const { return m_showingAssetBrowser; }
    // Closing it forgets the provider it opened on.
    void setShowingAssetBrowser(bool value);
    const std::optional<QString>& assetBrowserInitialProvider() const { return m_assetBrowserProvider; }
    // Opens the asset browser when the pending request is for this page's scene and job.
    void takeAssetBrowserRequest();

    const QUrl& shareLink() const { return m_shareLink; }
    void copyShareLink();
    void emailShareLink();
    void clearShareLink();

  Q_SIGNALS:
    void sheetsChanged();
    void shareLinkChanged();

  private:
    bool canMoveLayers(const model::Job& job) const;
    void setToast(const QString& message);
    void moveJobToLayer(const model::Job& job, const std::optional<QString>& layer);
    void shareJobLink(const model::Job& job);
    void copyAsMarkdown();
    void openInBrowser(const model::Job& job);
    void deleteJob(const model::Job& job);

    const JobPageServices& m_services;
    Host& m_host;
    QString m_sceneId;
    kit::ToastState& m_toast;
    bool m_showingMovePicker = false;
    bool m_reportingJob = false;
    bool m_showingAssetBrowser = false;
    std::optional<QString> m_assetBrowserProvider;
    QUrl m_shareLink;
};

} // namespace tarvik::jobs::browser
