/*
 * Lets the browser tools drive a cell's web view through device::BrowserPage. browserToolCells()
 * supplies the lookups by asset id, and each page it returns is a ViewPage around the view the
 * registry names. A ViewPage uses the C++ API when the object is a QWebEnginePage and otherwise
 * goes by property and method names. It does not keep the view alive: once the view is gone,
 * queries answer false or empty, commands do nothing, scripts give no value and capture() throws.
 */
#include "widgets/web/browser/BrowserToolPages.h"

#include "widgets/web/browser/BrowserCellRegistry.h"
#include "widgets/web/widget/ViewScript.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <boost/json.hpp>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {

// Callers outside this namespace cannot name the type and catch it as std::runtime_error.
class CaptureFailed final : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A browser cell's WebEngineView item, or a bare page in tests.
class ViewPage final : public device::BrowserPage {
  public:
    ViewPage(QObject* view, model::Clock& clock)
        : m_view(view)
        , m_clock(clock) {}

    bool isLoading() const override {
        // The cast gives null for a destroyed view as well as for an item, so the fallback has to
        // test m_view again.
        if (auto* page = qobject_cast<QWebEnginePage*>(m_view.data()))
            return page->isLoading();
        return m_view && m_view->property("loading").toBool();
    }
    void load(const QUrl& url) override {
        if (auto* page = qobject_cast<QWebEnginePage*>(m_view.data()))
            page->load(url);
        else if (m_view)
            m_view->setProperty("url", url);
    }
    void stop() override {
        if (auto* page = qobject_cast<QWebEnginePage*>(m_view.data()))
            page->triggerAction(QWebEnginePage::Stop);
        else if (m_view)
            QMetaObject::invokeMethod(m_view, "stop");
    }
    QString url() const override {
        if (!m_view)
            return {};
        const QUrl url = m_view->property("url").toUrl();
        // An empty URL has no scheme and counts as relative, so a view with no page answers an
        // empty string; about:blank is returned as it is.
        return url.isRelative() ? QString() : url.toString(QUrl::FullyEncoded);
    }
    QString title() const override { return m_view ? m_view->property("title").toString() : QString(); }

    QCoro::Task<std::optional<QString>> run(QString body, device::JSONObject arguments, World world,
                                            std::chrono::milliseconds deadline) override {
        if (!m_view)
            co_return std::nullopt;
        PageScript script;
        script.body = std::move(body);
        // The arguments cross into the page as JSON text.
        script.arguments = QString::fromStdString(boost::json::serialize(arguments));
        // The main world shares its globals with the page's own scripts; worlds with different ids
        // do not see each other's.
        script.world = world == World::tools ? browserToolsWorld : quint32(QWebEngineScript::MainWorld);
        script.plainValuesOnly = true;
        script.deadline = deadline;
        auto running = runPageScript(m_view.data(), std::move(script), m_clock);
        co_return co_await std::move(running);
    }

    QCoro::Task<std::optional<QString>> runAgent(QString body, QString site,
                                                 std::chrono::milliseconds deadline) override {
        if (!m_view)
            co_return std::nullopt;
        auto running = runAgentScript(m_view.data(), std::move(body), std::move(site), m_clock,
                                      AgentScript{true, deadline});
        co_return co_await std::move(running);
    }

    QCoro::Task<QImage> capture() override {
        // A bare QWebEnginePage is no QQuickItem, so capturing one always throws.
        auto* item = qobject_cast<QQuickItem*>(m_view.data());
        // A grab needs a window to render in and an area to render, so a hidden or collapsed cell
        // is turned away before asking.
        if (!item || !item->window() || item->width() <= 0 || item->height() <= 0)
            throw CaptureFailed("The browser cell is not on screen, so its page cannot be captured");
        const QSharedPointer<QQuickItemGrabResult> grab = item->grabToImage();
        if (!grab)
            throw CaptureFailed("The browser cell's page could not be captured");
        const QPointer<QQuickItemGrabResult> watched(grab.data());
        // The grab answers with the window's next frame.
        auto answered = qCoro(grab.data(), &QQuickItemGrabResult::ready, std::chrono::seconds(10));
        // The result is empty if no frame comes within ten seconds, as in a window that is not
        // being drawn; the caller then gets an exception instead of waiting forever. The shared
        // pointer in the coroutine frame keeps the grab alive until then.
        const auto ready = co_await std::move(answered);
        if (!ready || !watched)
            throw CaptureFailed("The browser cell's page could not be captured");
        co_return grab->image();
    }

  private:
    QPointer<QObject> m_view;
    model::Clock& m_clock;
};

} // namespace

// A null view gives a null page, so the result must be checked before use.
std::shared_ptr<device::BrowserPage> browserToolPage(QObject* webView, model::Clock& clock) {
    if (!webView)
        return nullptr;
    return std::make_shared<ViewPage>(webView, clock);
}

device::BrowserCells browserToolCells(model::Clock& clock) {
    device::BrowserCells cells;
    cells.assetIds = [] { return BrowserCellRegistry::shared().assetIds(); };
    // The view is looked up anew on every call. The clock is held by reference here and in each
    // page, so it must outlive them all.
    cells.page = [&clock](const QString& assetId) {
        return browserToolPage(BrowserCellRegistry::shared().webViewOf(assetId), clock);
    };
    return cells;
}

} // namespace tarvik::widgets::web
