/*
 * Copies a web view's navigation properties, read by name, into the cell state, and signals only
 * when at least one of them differs from the value held.
 */
#include "widgets/web/browser/BrowserCellState.h"

#include <QVariant>

namespace tarvik::widgets::web {

void BrowserCellState::update(QObject* view) {
    if (!view)
        return;
    const bool back = view->property("canGoBack").toBool();
    const bool forward = view->property("canGoForward").toBool();
    const bool loading = view->property("loading").toBool();
    // The view reports a percentage, so 45 becomes 0.45; values outside 0 to 100 are clamped.
    const double progress = std::clamp(view->property("loadProgress").toInt() / 100.0, 0.0, 1.0);
    const QUrl url = view->property("url").toUrl();
    const bool urlChanged = url != m_currentURL;
    if (back == m_canGoBack && forward == m_canGoForward && loading == m_isLoading &&
        progress == m_progress && !urlChanged)
        return;
    // The fields are all set before the first signal, so a slot reads one consistent set.
    m_canGoBack = back;
    m_canGoForward = forward;
    m_isLoading = loading;
    m_progress = progress;
    m_currentURL = url;
    Q_EMIT changed();
    if (urlChanged)
        Q_EMIT currentURLChanged();
}

} // namespace tarvik::widgets::web
