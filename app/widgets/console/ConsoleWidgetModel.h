#pragma once

#include "widgets/common/WidgetViewModel.h"

#include "widgets/console/ConsoleSessionView.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::services::live {
class SceneStreamService;
}

namespace tarvik::widgets {

// The console view's state and what it shows: one tab per session, the selected session's own lines
// followed by the live lines the scene's stream holds for its job, cut to the newest
// `maxVisibleLines` (in full-content mode to the newest kFullContentLineCap).
//
// Tab selection: until the user picks a tab (`hasUserSelectedTab` false) the view follows the newest
// running session, or shows `selectedSessionIndex` when none runs; once picked, the picked tab stays,
// moved into range when sessions go away.
class ConsoleWidgetModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* sceneStream READ sceneStream WRITE setSceneStream NOTIFY changed)
    Q_PROPERTY(int maxVisibleLines READ maxVisibleLines WRITE setMaxVisibleLines NOTIFY changed)
    Q_PROPERTY(
        int selectedSessionIndex READ selectedSessionIndex WRITE setSelectedSessionIndex NOTIFY changed)
    Q_PROPERTY(bool hasUserSelectedTab READ hasUserSelectedTab WRITE setHasUserSelectedTab NOTIFY changed)

    // Each a map: title, running.
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
    // Each a map: text, isError.
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    Q_PROPERTY(int hiddenLineCount READ hiddenLineCount NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)

  public:
    static constexpr int kFullContentLineCap = 2000;
    // Longer lines are cut for drawing, so one runaway line cannot stall the grid.
    static constexpr int kLineCharacterCap = 2000;

    explicit ConsoleWidgetModel(QObject* parent = nullptr);

    QObject* sceneStream() const;
    void setSceneStream(QObject* stream);
    void setStream(services::live::SceneStreamService* stream);
    int maxVisibleLines() const { return m_maxVisibleLines; }
    void setMaxVisibleLines(int lines);
    int selectedSessionIndex() const { return m_selectedSessionIndex; }
    void setSelectedSessionIndex(int index);
    bool hasUserSelectedTab() const { return m_hasUserSelectedTab; }
    void setHasUserSelectedTab(bool on);

    // The user picks a tab.
    Q_INVOKABLE void selectTab(int index);

    QVariantList tabs() const { return m_tabs; }
    int currentIndex() const { return m_currentIndex; }
    QVariantList lines() const { return m_lineList; }
    const std::vector<model::ConsoleLine>& visibleLines() const { return m_visible; }
    int hiddenLineCount() const { return m_hidden; }
    bool isEmpty() const { return m_sessions.empty(); }
    const std::vector<ConsoleSessionView>& sessions() const { return m_sessions; }

  private:
    void readPayload(const WidgetPayload& payload) override;
    void recompute() override;

    QPointer<services::live::SceneStreamService> m_stream;
    QMetaObject::Connection m_streamConnection;
    int m_maxVisibleLines = 7;
    int m_selectedSessionIndex = 0;
    bool m_hasUserSelectedTab = false;

    std::vector<ConsoleSessionView> m_sessions;
    QVariantList m_tabs;
    int m_currentIndex = -1;
    std::vector<model::ConsoleLine> m_visible;
    QVariantList m_lineList;
    int m_hidden = 0;
};

// The session a console shows: see ConsoleWidgetModel. -1 without sessions.
int consoleSelectedSession(const std::vector<ConsoleSessionView>& sessions, int selectedIndex,
                           bool hasUserSelectedTab);

} // namespace tarvik::widgets
