#pragma once

#include "jobs/browser/JobPageServices.h"
#include "providers/browser/AssetBrowserModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tarvik::jobs::browser {

class AllJobsSheetModel;
class JobMovePickerModel;
class JobPageModel;

// Where QML job pages and all-jobs sheets get their models: the composition root installs the
// services, and each page or sheet asks for a model of its own (owned by its item). Without
// installed services, `available` is false and nothing is made.
//
// A page's host is the object that closes it: the job dock (its toggleExpanded() and
// closeDockedJob()), the tray panel (its closeJob()), the navigation stack (its popCompact()), or
// none (a card on the scene page: the page's `closed` signal is all it gets).
class JobPages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)

  public:
    static JobPages* create(QQmlEngine*, QJSEngine*);
    static JobPages& instance();

    void install(std::optional<JobPageServices> services);
    bool available() const { return m_services.has_value(); }
    const std::optional<JobPageServices>& services() const { return m_services; }

    // `kind`: "page" (the navigation stack), "docked", "card" (the scene page) or "panel" (the tray
    // panel's card).
    Q_INVOKABLE tarvik::jobs::browser::JobPageModel* makePage(QObject* owner, const QString& sceneId,
                                                              const QString& jobId, const QString& kind,
                                                              QObject* host, bool isExpanded);
    // The page moves to another host (a change of layout takes a docked page to the stack of
    // pages, or back): it takes that host's form and actions, and keeps all it holds.
    Q_INVOKABLE void rehost(tarvik::jobs::browser::JobPageModel* page, const QString& kind, QObject* host,
                            bool isExpanded);
    // The all-jobs sheet of the scene, owned by `owner`. Opening a job and scheduling one like it
    // go to `presenter`, a model that outlives the sheet (its invokable "allJobsSelected(jobId)",
    // and "allJobsScheduled(jobId)" where it has one: scheduling is offered only then), which
    // closes the sheet and then acts. The sheet's jobSelected and jobScheduled tell the same.
    Q_INVOKABLE tarvik::jobs::browser::AllJobsSheetModel* makeSheet(QObject* owner, const QString& sceneId,
                                                                    QObject* presenter);
    // The move picker of the page's job (null while the page holds none); a move closes the page.
    Q_INVOKABLE tarvik::jobs::browser::JobMovePickerModel*
    makeMovePicker(QObject* owner, tarvik::jobs::browser::JobPageModel* page);
    // The add-to-scene sheet the page shows (null without the provider screens' services): cells
    // added or taken out go into the store for the page's scene, and closing it ends the page's
    // sheet.
    Q_INVOKABLE tarvik::providers::AssetBrowserModel*
    makeAssetBrowser(QObject* owner, tarvik::jobs::browser::JobPageModel* page);

  Q_SIGNALS:
    void availableChanged();

  private:
    struct Key {};
    explicit JobPages(Key);
    std::optional<JobPageServices> m_services;
};

} // namespace tarvik::jobs::browser
