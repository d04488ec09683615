/*
 * Shows a QML file panel inside a window and turns its answer into local paths. Both public
 * methods prepare a mode, folder and filters and hand them to run(), which builds the panel, waits
 * for its finished signal and removes it. Cancelling, a missing window or engine, and a panel that
 * fails to load all come back as nullopt.
 */
#include "widgets/web/bridge/QuickFilePanels.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {

// A guarded pointer, so it reads null once the panel has been deleted.
QPointer<QObject>& lastPanelRef() {
    static QPointer<QObject> panel;
    return panel;
}

// Takes the panel's answer from QML.
class PanelAnswer : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
  public Q_SLOTS:
    void take(const QVariant& urls) { Q_EMIT answered(urls.toList()); }
  Q_SIGNALS:
    void answered(const QVariantList& urls);
};

// The item the panel sits in: the page's view, else the focused window's content.
QQuickItem* hostFor(QObject* near) {
    if (auto* item = qobject_cast<QQuickItem*>(near); item && item->window())
        return item->window()->contentItem();
    if (auto* window = qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow()))
        return window->contentItem();
    return nullptr;
}

// Prefers the engine that made the asking object, else the first child of the host that belongs to
// one; a host without QML children gives null.
QQmlEngine* engineFor(QObject* near, QQuickItem* host) {
    if (near)
        if (QQmlEngine* engine = qmlEngine(near))
            return engine;
    if (!host)
        return nullptr;
    for (QQuickItem* child : host->childItems())
        if (QQmlEngine* engine = qmlEngine(child))
            return engine;
    return nullptr;
}

// Shows the panel and waits for its answer: the chosen local files, or none when cancelled.
QCoro::Task<std::optional<QStringList>> run(int mode, QString suggestedName, QString folder,
                                            QStringList nameFilters, QPointer<QObject> near) {
    QQuickItem* host = hostFor(near);
    QQmlEngine* engine = engineFor(near, host);
    if (!host || !engine)
        co_return std::nullopt;
    QQmlComponent component(engine, QUrl(u"qrc:/qt/qml/Tarvik/Widgets/WebFilePanel.qml"_s));
    QObject* made = component.beginCreate(engine->rootContext());
    QPointer<QQuickItem> panel = qobject_cast<QQuickItem*>(made);
    if (!panel) {
        delete made;
        co_return std::nullopt;
    }
    // Parent first, then completion, so the panel's own start-up code already finds itself in the
    // window.
    panel->setParentItem(host);
    component.completeCreate();
    panel->setProperty("mode", mode);
    panel->setProperty("suggestedName", suggestedName);
    if (!folder.isEmpty())
        panel->setProperty("folder", QUrl::fromLocalFile(folder));
    panel->setProperty("nameFilters", nameFilters);
    // Recorded before the panel shows, so lastPanel() can already reach it while the answer is
    // awaited.
    lastPanelRef() = panel.data();

    PanelAnswer answer;
    // The signal is declared in QML and has no C++ member to point at, hence the connection by
    // name. It is made before "show", so an immediate answer has a receiver.
    QObject::connect(panel, SIGNAL(finished(QVariant)), &answer, SLOT(take(QVariant)));
    QMetaObject::invokeMethod(panel, "show");
    const QVariantList urls = co_await qCoro(&answer, &PanelAnswer::answered);
    // The window may have taken the panel down during the wait. Deletion is deferred because this
    // can run from within the panel's own signal.
    if (panel)
        panel->deleteLater();
    QStringList paths;
    for (const QVariant& v : urls) {
        const QUrl url = v.toUrl();
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    // Addresses that are not local files were skipped above; if none is left, the answer counts as
    // cancelled, so a returned list is never empty.
    if (paths.isEmpty())
        co_return std::nullopt;
    co_return paths;
}

QStringList filtersFor(const QStringList& mimeTypes) {
    // A hint only: the page's accept list as patterns ("image/*" → images); anything else is allowed.
    QStringList patterns;
    for (const QString& type : mimeTypes) {
        if (type.startsWith(u'.'))
            patterns << u"*"_s + type;
        else if (type == u"image/*"_s)
            patterns << u"*.png"_s << u"*.jpg"_s << u"*.jpeg"_s << u"*.gif"_s << u"*.webp"_s;
    }
    if (patterns.isEmpty())
        return {};
    return {QCoreApplication::translate("QuickFilePanels", "Accepted files") + u" ("_s + patterns.join(u' ') +
                u')',
            QCoreApplication::translate("QuickFilePanels", "All files") + u" (*)"_s};
}

} // namespace

QObject* QuickFilePanels::lastPanel() {
    return lastPanelRef().data();
}

QCoro::Task<std::optional<QString>> QuickFilePanels::chooseSaveFile(QString suggestedName, QString folder,
                                                                    QPointer<QObject> near) {
    // The Downloads folder, or the home folder where there is none: a panel opened on a missing
    // folder would offer a place that cannot be written.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const auto chosen = co_await run(0, suggestedName, folder, {}, near);
    if (!chosen)
        co_return std::nullopt;
    // front() is there because run() answers with at least one path or nullopt.
    co_return chosen->front();
}

QCoro::Task<std::optional<QStringList>> QuickFilePanels::chooseOpenFiles(OpenPanelOptions options,
                                                                         QPointer<QObject> near) {
    // 0 is the save panel, 1 opens one file, 2 several, 3 folders. Folders win: with both options
    // set the mode is 3.
    const int mode = options.canChooseFolders ? 3 : options.allowsMultipleSelection ? 2 : 1;
    co_return co_await run(mode, QString(), QString(), filtersFor(options.mimeTypes), near);
}

} // namespace tarvik::widgets::web

#include "QuickFilePanels.moc"
