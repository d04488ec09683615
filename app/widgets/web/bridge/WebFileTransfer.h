#pragma once
// Downloads of every embedded web view, one instance for the run.
//
// A page's download is not taken when the engine first offers it: the engine's request is refused
// (it must be answered while its signal is delivered, and the engine writes what it receives from
// the start), and the person is asked where it goes in the save panel. Once they chose, the page is
// asked for the file again, and that download is taken into a private staging file: nothing of it is
// written before the person's choice. The save panels ask one at a time, oldest first, whichever
// pages started the downloads. A cancelled panel drops the download, and `cancel` does at any time.
// The name the panel proposes is the page's file name without any folder part and without leading
// dots. Only a download that completed replaces the chosen file, in one rename (a copy beside it first
// when the staging folder is on another file system); until then whatever is at the chosen place stays
// as it was, and a folder there is never replaced. A failed download logs
// "Download <name> failed: <reason>" (source "WebFileTransfer"; "?" before a file was chosen) and
// leaves nothing behind.
#include "widgets/web/bridge/DownloadSource.h"
#include "widgets/web/bridge/FilePanels.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class QWebEngineDownloadRequest;

namespace tarvik::widgets::web {

// The name the save panel proposes for a page's suggested file name: its last path component, with
// no control characters and no leading dots or spaces ("download" when nothing is left).
QString proposedDownloadName(const QString& suggested);

class WebFileTransfer : public DownloadSource {
    Q_OBJECT
  public:
    // The shared instance, made on first use.
    static WebFileTransfer& shared();

    explicit WebFileTransfer(QObject* parent = nullptr);
    ~WebFileTransfer() override;

    // The panels downloads and file inputs ask; without any, downloads are cancelled and file inputs
    // stay unchanged.
    void setPanels(std::shared_ptr<FilePanels> panels);
    std::shared_ptr<FilePanels> panels() const { return m_panels; }
    // Where downloads are staged (created 0700 when first used); the cache folder's "web-downloads"
    // unless set.
    void setStagingFolder(const QString& folder);

    // Takes every download of a profile (a QWebEngineProfile or a QML WebEngineProfile).
    void watch(QObject* profile);
    // Handles one download; `near` is the view it came from, for the panel's window.
    void handle(QWebEngineDownloadRequest* download, QObject* near = nullptr);

    // The chosen file of each running download.
    int runningCount() const { return static_cast<int>(m_entries.size()); }
    std::vector<DownloadProgress> progress() const override;
    void cancel(quint32 id) override;

  private Q_SLOTS:
    void takeQuickDownload(QObject* download);

  private:
    struct Entry;
    QString stagingFolder();
    void onStateChanged(Entry* entry);
    void take(Entry* entry, QWebEngineDownloadRequest* download);
    void offerAgain(Entry* entry);
    void place(Entry* entry);
    void fail(Entry* entry, const QString& reason);
    void forget(Entry* entry);
    void askNext();
    static QCoro::Task<void> ask(WebFileTransfer* self, std::weak_ptr<Entry> weak,
                                 std::shared_ptr<FilePanels> panels, QString suggested, QString folder,
                                 QPointer<QObject> near);

    std::shared_ptr<FilePanels> m_panels;
    QString m_stagingFolder;
    QHash<Entry*, std::shared_ptr<Entry>> m_entries;
    quint64 m_serial = 0;
    std::deque<std::weak_ptr<Entry>> m_questions; // downloads whose panel has not opened yet
    bool m_asking = false;                        // a save panel is open
};

} // namespace tarvik::widgets::web
