/*
 * Derives what the console shows from the sessions, the tab choice, the line limit and the live
 * stream. `readPayload` replaces the sessions, the setters change the other inputs, and
 * `recompute` rebuilds the tabs, current index, visible lines and hidden count from scratch. Those
 * derived fields are written in `recompute` alone, so a new input has to take effect there.
 */
#include "widgets/console/ConsoleWidgetModel.h"

#include "services/live/SceneStreamService.h"

#include <QVariantMap>

namespace tarvik::widgets {

int consoleSelectedSession(const std::vector<ConsoleSessionView>& sessions, int selectedIndex,
                           bool hasUserSelectedTab) {
    const int count = static_cast<int>(sessions.size());
    if (count == 0)
        return -1;
    if (!hasUserSelectedTab) {
        // The last session in the list counts as the newest: with 0 and 1 running out of three,
        // this gives 1.
        for (int i = count - 1; i >= 0; --i)
            if (sessions[static_cast<std::size_t>(i)].isRunning())
                return i;
    }
    // Index 5 with three sessions gives 2. qBound needs a minimum not above its maximum, which the
    // early return for no sessions ensures.
    return qBound(0, selectedIndex, count - 1);
}

ConsoleWidgetModel::ConsoleWidgetModel(QObject* parent)
    : WidgetViewModel(parent) {
    recompute();
}

QObject* ConsoleWidgetModel::sceneStream() const {
    return m_stream.data();
}

void ConsoleWidgetModel::setSceneStream(QObject* stream) {
    // An object of another type casts to null, which detaches the current stream.
    setStream(qobject_cast<services::live::SceneStreamService*>(stream));
}

void ConsoleWidgetModel::setStream(services::live::SceneStreamService* stream) {
    if (stream == m_stream)
        return;
    // Without this the previous stream would go on notifying the model after the switch.
    disconnect(m_streamConnection);
    m_stream = stream;
    if (stream)
        m_streamConnection = connect(stream, &services::live::SceneStreamService::consoleLinesChanged, this,
                                     &ConsoleWidgetModel::notifyChanged);
    notifyChanged();
}

void ConsoleWidgetModel::setMaxVisibleLines(int lines) {
    // `recompute` casts the limit to std::size_t, where a negative one would become huge and hide
    // nothing.
    lines = qMax(lines, 0);
    if (lines == m_maxVisibleLines)
        return;
    m_maxVisibleLines = lines;
    notifyChanged();
}

void ConsoleWidgetModel::setSelectedSessionIndex(int index) {
    assign(m_selectedSessionIndex, index);
}

void ConsoleWidgetModel::setHasUserSelectedTab(bool on) {
    assign(m_hasUserSelectedTab, on);
}

void ConsoleWidgetModel::selectTab(int index) {
    if (index < 0 || index >= static_cast<int>(m_sessions.size()))
        return;
    // Compared before the fields are overwritten. The flag counts too: while the view follows
    // running session 2 and the stored index is 0, picking tab 0 leaves the index as it is but
    // must still move the view.
    const bool picked = index != m_selectedSessionIndex || !m_hasUserSelectedTab;
    m_selectedSessionIndex = index;
    m_hasUserSelectedTab = true;
    if (picked)
        notifyChanged();
}

void ConsoleWidgetModel::readPayload(const WidgetPayload& payload) {
    // Cleared first, so a payload of another kind leaves no sessions behind.
    m_sessions.clear();
    if (const auto* record = payload.as<model::ConsoleWidgetData>())
        for (const auto& session : record->sessions)
            m_sessions.push_back(ConsoleSessionView::read(session));
}

void ConsoleWidgetModel::recompute() {
    m_tabs.clear();
    for (std::size_t i = 0; i < m_sessions.size(); ++i) {
        const auto& s = m_sessions[i];
        QVariantMap tab;
        tab[QStringLiteral("title")] = s.title.isEmpty() ? tr("Session %1").arg(i + 1) : s.title;
        tab[QStringLiteral("running")] = s.isRunning();
        m_tabs.push_back(tab);
    }
    m_currentIndex = consoleSelectedSession(m_sessions, m_selectedSessionIndex, m_hasUserSelectedTab);

    std::vector<model::ConsoleLine> all;
    if (m_currentIndex >= 0) {
        const auto& session = m_sessions[static_cast<std::size_t>(m_currentIndex)];
        // A copy, since the live lines are appended to it and the session must keep just its own.
        all = session.lines;
        if (m_stream && !session.jobId.isEmpty()) {
            const auto& live = m_stream->consoleLines();
            if (auto it = live.find(session.jobId); it != live.end())
                all.insert(all.end(), it->second.begin(), it->second.end());
        }
    }
    const std::size_t cap = static_cast<std::size_t>(fullContent() ? kFullContentLineCap : m_maxVisibleLines);
    const std::size_t first = all.size() > cap ? all.size() - cap : 0;
    m_hidden = static_cast<int>(first);
    m_visible.assign(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());

    m_lineList.clear();
    for (const auto& line : m_visible) {
        QVariantMap map;
        QString text = line.text;
        // Text split at line feeds keeps the carriage return of a CRLF ending. It goes before the
        // length check so that it does not count towards the cap; m_visible keeps the uncut text.
        if (text.endsWith(u'\r'))
            text.chop(1);
        if (text.size() > kLineCharacterCap)
            text = text.left(kLineCharacterCap) + u'…';
        map[QStringLiteral("text")] = text;
        map[QStringLiteral("isError")] = line.stream == QLatin1String("stderr");
        m_lineList.push_back(map);
    }
}

} // namespace tarvik::widgets
