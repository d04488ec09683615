#include "widgets/web/bridge/WebFileTransfer.h"

#include "model/async/Launch.h"
#include "services/LoggingService.h"

#include <QDir>
#include <QFileInfo>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickWebEngineProfile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <algorithm>
#include <filesystem>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {

// The script world of the link that asks a page for a file again (none of the page's own).
constexpr quint32 kOfferWorld = 12;
// How long a page has to offer a file again once the person chose its place.
constexpr int kOfferWait = 30000;

QString randomName() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString name;
    for (quint32 w : words)
        name += QString::number(w, 16).rightJustified(8, u'0');
    return name;
}

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

} // namespace

QString proposedDownloadName(const QString& suggested) {
    QString name = suggested;
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (cut >= 0)
        name = name.mid(cut + 1);
    QString kept;
    for (const QChar c : std::as_const(name))
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            kept += c;
    qsizetype start = 0;
    while (start < kept.size() && (kept[start] == u'.' || kept[start].isSpace()))
        ++start;
    kept = kept.mid(start).trimmed();
    return kept.isEmpty() ? u"download"_s : kept;
}

struct WebFileTransfer::Entry {
    QPointer<QWebEngineDownloadRequest> download; // the one taken, once the page offered it again
    QUrl url;
    QPointer<QTimer> offerTimer;
    QPointer<QObject> near;
    quint64 serial = 0;
    quint32 id = 0;
    QString proposed;
    QString staging;
    std::optional<QString> destination;
    bool completed = false;
    bool cancelledByUs = false;
    bool done = false;
};

WebFileTransfer& WebFileTransfer::shared() {
    static auto* instance = new WebFileTransfer();
    return *instance;
}

WebFileTransfer::WebFileTransfer(QObject* parent)
    : DownloadSource(parent) {}

WebFileTransfer::~WebFileTransfer() = default;

void WebFileTransfer::setPanels(std::shared_ptr<FilePanels> panels) {
    m_panels = std::move(panels);
}

void WebFileTransfer::setStagingFolder(const QString& folder) {
    m_stagingFolder = folder;
}

QString WebFileTransfer::stagingFolder() {
    if (m_stagingFolder.isEmpty())
        m_stagingFolder =
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/web-downloads"_s;
    QDir().mkpath(m_stagingFolder);
    QFile::setPermissions(m_stagingFolder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return m_stagingFolder;
}

void WebFileTransfer::watch(QObject* profile) {
    if (!profile)
        return;
    if (auto* core = qobject_cast<QWebEngineProfile*>(profile)) {
        connect(core, &QWebEngineProfile::downloadRequested, this,
                [this](QWebEngineDownloadRequest* download) { handle(download); });
        return;
    }
    // A QML profile's signal names its own download type, whose header is not public; it is a
    // QWebEngineDownloadRequest underneath (its only base), so the slot takes the object as a QObject.
    if (qobject_cast<QQuickWebEngineProfile*>(profile)) {
        const int signal =
            profile->metaObject()->indexOfSignal("downloadRequested(QQuickWebEngineDownloadRequest*)");
        const int slot = metaObject()->indexOfSlot("takeQuickDownload(QObject*)");
        if (signal >= 0 && slot >= 0)
            QMetaObject::connect(profile, signal, this, slot, Qt::DirectConnection);
    }
}

void WebFileTransfer::takeQuickDownload(QObject* download) {
    handle(qobject_cast<QWebEngineDownloadRequest*>(download));
}

void WebFileTransfer::handle(QWebEngineDownloadRequest* download, QObject* near) {
    if (!download || download->state() != QWebEngineDownloadRequest::DownloadRequested)
        return;
    // The page offers again a file whose place the person has chosen: it goes there.
    for (const std::shared_ptr<Entry>& entry : std::as_const(m_entries)) {
        if (entry->done || entry->download || !entry->destination || entry->url != download->url())
            continue;
        take(entry.get(), download);
        return;
    }
    // A new download: the engine's request is refused, so that nothing of it is written, and the
    // person is asked where it goes; the page then offers it again (offerAgain).
    auto entry = std::make_shared<Entry>();
    entry->serial = ++m_serial;
    entry->id = download->id();
    entry->url = download->url();
    entry->proposed = proposedDownloadName(download->suggestedFileName());
    entry->near = near ? near : download->property("view").value<QObject*>();
    if (!entry->near)
        entry->near = download->page();
    download->cancel();
    m_entries.insert(entry.get(), entry);
    Q_EMIT progressChanged();
    // The save panels ask one at a time, oldest first.
    m_questions.push_back(entry);
    askNext();
}

void WebFileTransfer::take(Entry* entry, QWebEngineDownloadRequest* download) {
    entry->download = download;
    if (entry->offerTimer)
        entry->offerTimer->stop();
    const QString folder = stagingFolder();
    const QString name = randomName() + u".part"_s;
    entry->staging = folder + u'/' + name;
    download->setDownloadDirectory(folder);
    download->setDownloadFileName(name);
    Entry* key = entry;
    const QString staging = entry->staging;
    connect(download, &QWebEngineDownloadRequest::stateChanged, this, [this, key, staging] {
        if (m_entries.contains(key))
            onStateChanged(key);
        else
            QFile::remove(staging); // the engine may still write or keep a part after we let go
    });
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this,
            &WebFileTransfer::progressChanged);
    connect(download, &QWebEngineDownloadRequest::isPausedChanged, this, &WebFileTransfer::progressChanged);
    connect(download, &QWebEngineDownloadRequest::totalBytesChanged, this, &WebFileTransfer::progressChanged);
    download->accept();
    Q_EMIT progressChanged();
}

// The view's page is asked for the file again, as a download: a page of this program's own
// (QWebEnginePage) downloads it; a QML view's page clicks a download link to it of the tools' own,
// out of the page's scripts' reach (a link to another origin is a navigation there, which the
// answer of the file's server makes a download once more). A page that does not offer it within a
// while has failed it.
void WebFileTransfer::offerAgain(Entry* entry) {
    QObject* near = entry->near.data();
    if (auto* page = qobject_cast<QWebEnginePage*>(near)) {
        page->download(entry->url, entry->proposed);
    } else if (near && near->metaObject()->indexOfMethod("runJavaScript(QString,quint32,QJSValue)") >= 0) {
        const QString arguments = QString::fromUtf8(
            QJsonDocument(QJsonArray{entry->url.toString(QUrl::FullyEncoded), entry->proposed})
                .toJson(QJsonDocument::Compact));
        const QString script =
            u"(function (url, name) {"
            "  const a = document.createElement('a'); a.href = url; a.download = name;"
            "  a.style.display = 'none'; (document.body || document.documentElement).appendChild(a);"
            "  a.click(); a.remove(); })("_s +
            arguments.mid(1).chopped(1) + u")"_s;
        QMetaObject::invokeMethod(near, "runJavaScript", Q_ARG(QString, script), Q_ARG(quint32, kOfferWorld),
                                  Q_ARG(QJSValue, QJSValue()));
    } else {
        fail(entry, u"the page that offered it is gone"_s);
        return;
    }
    entry->offerTimer = new QTimer(this);
    entry->offerTimer->setSingleShot(true);
    Entry* key = entry;
    connect(entry->offerTimer, &QTimer::timeout, this, [this, key] {
        if (m_entries.contains(key) && !key->download && !key->done)
            fail(key, u"the page did not offer the file again"_s);
    });
    entry->offerTimer->start(kOfferWait);
}

void WebFileTransfer::askNext() {
    while (!m_asking && !m_questions.empty()) {
        std::shared_ptr<Entry> entry = m_questions.front().lock();
        m_questions.pop_front();
        if (!entry || entry->done)
            continue;
        m_asking = true;
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        model::launch(this, ask(this, entry, m_panels, entry->proposed, downloads, entry->near));
    }
}

QCoro::Task<void> WebFileTransfer::ask(WebFileTransfer* self, std::weak_ptr<Entry> weak,
                                       std::shared_ptr<FilePanels> panels, QString suggested, QString folder,
                                       QPointer<QObject> near) {
    std::optional<QString> chosen;
    if (panels)
        chosen = co_await panels->chooseSaveFile(suggested, folder, near);
    self->m_asking = false;
    // The next question opens once this one's answer is dealt with.
    QMetaObject::invokeMethod(
        self, [self] { self->askNext(); }, Qt::QueuedConnection);
    auto entry = weak.lock();
    if (!entry || entry->done)
        co_return;
    if (!chosen || chosen->isEmpty()) {
        self->forget(entry.get());
        co_return;
    }
    entry->destination = QFileInfo(*chosen).absoluteFilePath();
    Q_EMIT self->progressChanged();
    self->offerAgain(entry.get());
}

std::vector<DownloadProgress> WebFileTransfer::progress() const {
    std::vector<std::pair<quint64, DownloadProgress>> running;
    for (const auto& entry : m_entries) {
        if (entry->done)
            continue;
        DownloadProgress p;
        p.id = entry->id;
        p.name = entry->destination ? QFileInfo(*entry->destination).fileName() : entry->proposed;
        p.placed = entry->destination.has_value();
        if (entry->download) {
            p.received = entry->download->receivedBytes();
            p.total = entry->download->totalBytes();
            p.paused = entry->download->isPaused();
        } else {
            p.paused = true; // not asked for again yet
        }
        running.emplace_back(entry->serial, p);
    }
    std::sort(running.begin(), running.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DownloadProgress> out;
    for (auto& [serial, p] : running)
        out.push_back(std::move(p));
    return out;
}

void WebFileTransfer::cancel(quint32 id) {
    for (const auto& entry : m_entries) {
        if (entry->id != id || entry->done)
            continue;
        const std::shared_ptr<Entry> kept = entry; // forget() lets go of the table's own
        kept->cancelledByUs = true;
        const QPointer<QWebEngineDownloadRequest> download = kept->download;
        forget(kept.get());
        if (download)
            download->cancel();
        return;
    }
}

void WebFileTransfer::onStateChanged(Entry* entry) {
    if (!entry->download || entry->done)
        return;
    switch (entry->download->state()) {
    case QWebEngineDownloadRequest::DownloadInProgress:
        Q_EMIT progressChanged();
        break;
    case QWebEngineDownloadRequest::DownloadCompleted:
        entry->completed = true;
        if (entry->destination)
            place(entry);
        break;
    case QWebEngineDownloadRequest::DownloadCancelled:
        if (entry->cancelledByUs)
            forget(entry);
        else
            fail(entry, entry->download->interruptReasonString());
        break;
    case QWebEngineDownloadRequest::DownloadInterrupted: {
        const QString reason = entry->download->interruptReasonString();
        QPointer<QWebEngineDownloadRequest> download = entry->download;
        fail(entry, reason);
        if (download)
            download->cancel(); // not kept for resuming: the engine drops its part file
        break;
    }
    default:
        break;
    }
}

void WebFileTransfer::place(Entry* entry) {
    const QString destination = *entry->destination;
    if (QFileInfo(destination).isDir()) {
        fail(entry, u"a folder is in the way"_s);
        return;
    }
    std::error_code error;
    std::filesystem::rename(fsPath(entry->staging), fsPath(destination), error);
    if (error == std::errc::cross_device_link) {
        // Another file system: copy beside the destination, then rename over it.
        const QString beside = QFileInfo(destination).absolutePath() + u"/."_s + randomName() + u".part"_s;
        error.clear();
        std::filesystem::copy_file(fsPath(entry->staging), fsPath(beside), error);
        if (!error)
            std::filesystem::rename(fsPath(beside), fsPath(destination), error);
        if (error)
            QFile::remove(beside);
    }
    if (error) {
        fail(entry, QString::fromStdString(error.message()));
        return;
    }
    forget(entry);
    Q_EMIT finished(destination);
}

void WebFileTransfer::fail(Entry* entry, const QString& reason) {
    const QString name = entry->destination ? QFileInfo(*entry->destination).fileName() : u"?"_s;
    forget(entry);
    const QString message = u"Download "_s + name + u" failed: "_s + reason;
    if (auto* log = services::LoggingService::shared())
        log->warn(message, u"WebFileTransfer"_s);
    Q_EMIT failed(message);
}

void WebFileTransfer::forget(Entry* entry) {
    entry->done = true;
    if (entry->offerTimer)
        entry->offerTimer->deleteLater();
    if (!entry->staging.isEmpty())
        QFile::remove(entry->staging);
    m_entries.remove(entry);
    Q_EMIT progressChanged();
}

} // namespace tarvik::widgets::web
