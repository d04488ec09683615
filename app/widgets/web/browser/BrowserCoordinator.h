#pragma once
// Takes over a browser cell's web view each time it arrives in the cell's host: becomes its
// delegate (navigation log, new windows kept in the same view, reload after a crashed page process,
// file inputs through the open panel) and copies its navigation state into the cell's state. The
// previous cell's coordinator stops answering for the view but still follows its properties.
#include "widgets/web/bridge/FileTransferWebDelegate.h"

#include <QPointer>
#include <QWebEngineNavigationRequest>
#include <QWebEngineNewWindowRequest>

namespace tarvik::widgets::web {

class BrowserCellState;

class BrowserCoordinator : public FileTransferWebDelegate {
    Q_OBJECT

  public:
    explicit BrowserCoordinator(BrowserCellState* state, QObject* parent = nullptr);

    void attach(QObject* view, const QString& assetId);
    bool isDelegate() const;
    QObject* view() const { return m_view; }

    // The log text of a navigation type (QWebEngineNavigationRequest::NavigationType).
    static QString navigationTypeText(int type);

  private Q_SLOTS:
    void refresh();
    void onNavigationRequested(QWebEngineNavigationRequest* request);
    void onNewWindowRequested(QWebEngineNewWindowRequest* request);
    void onRenderProcessTerminated();

  private:
    QPointer<BrowserCellState> m_state;
    QPointer<QObject> m_view;
    QString m_assetId;
};

} // namespace tarvik::widgets::web
