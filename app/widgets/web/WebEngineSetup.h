#pragma once
// Setting the browser engine up for a program that shows web pages, and what the rest of the program
// reaches of it. The engine's own code (tarvik_webengine) is entered once, before its first profile
// or page: a program that links it in is entered as it sets the engine up; the tarvik program loads
// it as a module of its own after its first frame, or sooner, the moment something needs it. Nothing
// here links the engine.
#include "widgets/web/bridge/PageTokenSource.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvik::device {
class BrowserPage;
}
namespace tarvik::model {
class Clock;
}
namespace tarvik::services {
class SecretStore;
}

namespace tarvik::widgets::web {

class DownloadSource;
class ExperienceViewBridge;
class FilePanels;
struct ExperiencePageEnvironment;

// What the program asks of the engine's code. Every call is on the main thread.
class WebEngine {
  public:
    virtual ~WebEngine() = default;

    // The persistent profile of web widget pages (see widgetProfile()), made on first call, and
    // whether it was made yet.
    virtual QObject* widgetProfile() = 0;
    virtual bool widgetProfileMade() const = 0;
    // The profile of experience pages over the bundles under `root`.
    virtual QObject* experienceProfile(const QString& root) = 0;
    // The design page's previews' profile: off the record, shared by every preview.
    virtual QObject* designPreviewProfile() = 0;
    // A page bridge's script run in a view (a WebEngineView item or a page), its result dropped.
    virtual void evaluate(QObject* view, const QString& script) = 0;
    // The bridge of one experience page's view.
    virtual ExperienceViewBridge* makeExperienceBridge(QByteArray contextJson, bool dark,
                                                       ExperiencePageEnvironment environment,
                                                       QObject* parent) = 0;
    // Downloads of this profile go to the run's one transfer; the panels it asks.
    virtual void watchDownloads(QObject* profile) = 0;
    virtual std::shared_ptr<FilePanels> filePanels() const = 0;
    // The run's one transfer of the pages' downloads.
    virtual DownloadSource& downloads() = 0;
    // The browser cells made in this run, by asset id, and the tools' page of one (null when none).
    virtual QStringList browserCellIds() = 0;
    virtual std::shared_ptr<device::BrowserPage> browserCellPage(const QString& assetId,
                                                                 model::Clock& clock) = 0;
    // runAssetViewScript (widget/ViewScript.h).
    virtual QCoro::Task<std::optional<QString>> runAssetViewScript(QString assetId, QString site,
                                                                   QString body, model::Clock& clock) = 0;
    // The browser cells' cookie mirrors end, then their pages go (at the program's end).
    virtual void closeBrowserCells() = 0;
    // What installWebWidgets sets up on the engine's side: the file panels of downloads and file
    // inputs, the desktop's notice of each finished download (its announcer owned by `owner`), and the
    // browser cells' cookie mirrors into `secrets`.
    virtual void installWidgets(services::SecretStore* secrets, model::Clock* clock, QObject* owner) = 0;
};

// Sets the engine up, before the application object exists: its command-line flags (engineFlags of
// the person's QTWEBENGINE_CHROMIUM_FLAGS), the GL contexts it shares with the windows, and the
// message handler that drops its registration notices. Programs that never call it draw no web views
// (their cells show a plain stand-in).
void prepareWebEngine();
// prepareWebEngine(), and the engine's code entered at once where the program links it in (test
// programs, which make their own profiles and pages).
void initializeWebEngine();
// Enters the engine's code (loads the module, say), in place of the code linked in where there is
// any; true when it could. Set once by the program, before the first call below.
void setWebEngineLoader(std::function<bool()> load);

// The engine's code, entered first (loaded now, on the main thread, when it is not yet); null where
// there is none. Entering registers the engine's schemes and QML types, so it comes before any profile,
// page or file naming an engine type is made. Entering is tried once: where it fails (a module that is
// there but does not load), the engine stays away for the rest of the run (see whenWebEngineFails).
WebEngine* loadWebEngine();
// The engine's code once entered; null before, and where there is none (nothing is loaded).
WebEngine* loadedWebEngine();
// `run` once the engine's code is entered: now when it is, else as it is entered (not at all when
// `context` is gone by then).
void whenWebEngineLoaded(QObject* context, std::function<void(WebEngine&)> run);
// Called by the engine's entry, once.
void installWebEngine(WebEngine* engine);
// `run` once a try to enter the engine's code has failed, from then on webEngineAvailable() is false:
// on a later turn of the main thread (the try may be made inside a binding that reads whether the
// engine is there), not at all when `context` is gone by then. Never where the entry does not fail.
void whenWebEngineFails(QObject* context, std::function<void()> run);

// The engine's command-line flags: `personFlags` as they stand, with one page process per site and a
// page-process limit of one added. Past the limit a new page joins a process that may take it, one
// of its own profile, and gets one of its own only when there is none: the pages of one profile (every
// web widget page of the app's server) share a process even when they all start at once, while pages
// of different profiles never do, so a browser cell's own profile and the chat page's keep processes
// of their own. The person's own --process-per-site or --renderer-process-limit stands instead of
// ours; with --process-per-tab or --single-process nothing is added.
QByteArray engineFlags(const QByteArray& personFlags);
// Whether web views are drawn here: the engine was set up (prepareWebEngine) and its code is there
// to enter (entered, linked in, or its module beside the program), and no try to enter it failed.
bool webEngineAvailable();
// Qt 6.4's engine QML module warns about three of its own value types when it registers them; those
// notices say nothing about this program (message handlers that fail on warnings skip them).
bool isEngineRegistrationNotice(QtMsgType type, const QString& message);

// Where the widget profile's page loads get their token from.
void setWidgetTokenSource(const PageTokenSource& token);
const PageTokenSource& widgetTokenSource();

// Whether the engine is set up here and the widget profile not made yet: the first page then starts
// the engine itself, which takes tens of milliseconds on the main thread (and starts its helper
// processes) in the step that makes the page.
bool webEngineWaiting();
// Makes the widget profile ahead of the first page, which starts the engine, so that the first page
// costs what any other does. Nothing where the engine is not set up or already started; main thread.
void startWebEngine();

} // namespace tarvik::widgets::web
