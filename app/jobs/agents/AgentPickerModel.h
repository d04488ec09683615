#pragma once

#include "jobs/agents/AgentEditorModel.h"
#include "jobs/agents/AgentLists.h"
#include "jobs/agents/ModelSubscriptionsModel.h"
#include "jobs/agents/ThinkingEffort.h"
#include "model/assets/Agent.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarvik::api {
class APIService;
}
namespace tarvik::model {
class Settings;
}

namespace tarvik::jobs::agents {

// What the composer hands the picker: the agent lists it loaded for its scene and the world's id.
struct AgentPickerInputs {
    std::vector<model::Agent> agents;
    std::optional<QString> defaultAgentId;
    std::vector<model::RecommendedAgent> recommended;
    QString sceneId;
    QString rootSceneId;
};

// What the picker reaches outside itself. All optional.
struct AgentPickerHooks {
    // The composer's selection: written when a row is chosen.
    std::function<void(const model::Agent&)> onSelect;
    // The composer reloads its lists; called after the editor saved or deleted an agent.
    std::function<void()> onAgentsChanged;
    // Whether the store holds the world (it then shows the "Model Subscriptions" row).
    std::function<bool(const QString& worldId)> holdsWorld;
    // The client the agent editor saves through (none: the picker offers no editing).
    api::APIService* api = nullptr;
    // Opens the asset browser of the world on a provider (the subscriptions sheet's rows).
    ModelSubscriptionsModel::OpenProvider openProvider;
    // The editor's calls (none: through `api`).
    std::function<AgentEditorCalls()> editorCalls;
    // The thinking-effort preference's home (none: kept in the picker).
    model::Settings* settings = nullptr;
};

// The agent picker: one flat list of section headers and agent rows ("Recommended", "Custom",
// "Models" when one of the first two shows, then each section group), the thinking-effort slider of
// the selected agent's model, the subscriptions row and the height rule. Choosing a row writes
// the whole agent through onSelect and ends the picker (`dismissed`). The picker also opens the
// agent editor: New Agent under "Custom", Edit on a custom row, Customize on a built-in one.
// Main thread.
class AgentPickerModel final : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the job composer")
    Q_PROPERTY(tarvik::jobs::agents::ThinkingEffortModel* effort READ effort NOTIFY selectionChanged)
    Q_PROPERTY(bool showsSubscriptionsRow READ showsSubscriptionsRow NOTIFY worldChanged)
    Q_PROPERTY(bool showingSubscriptions READ showingSubscriptions NOTIFY showingSubscriptionsChanged)
    Q_PROPERTY(double height READ height NOTIFY heightChanged)
    Q_PROPERTY(bool canEdit READ canEdit CONSTANT)
    Q_PROPERTY(tarvik::jobs::agents::AgentEditorModel* editor READ editor NOTIFY editorChanged)
    Q_PROPERTY(QString rootSceneId READ rootSceneId CONSTANT)
    // The subscriptions sheet's model while it is shown, else null.
    Q_PROPERTY(tarvik::jobs::agents::ModelSubscriptionsModel* subscriptions READ subscriptions NOTIFY
                   showingSubscriptionsChanged)

  public:
    // Roles of a row. Headers carry only kind and title.
    enum Roles {
        KindRole = Qt::UserRole + 1, // "header", "agent" or "new" (the New Agent row)
        TitleRole,                   // the header text, or the row's name (the slot's label in "Recommended")
        AgentIdRole,                 // the agent's `id`
        IconRole,
        ColorRole,
        CostTierRole,       // "" when none
        CostTierStrongRole, // "$$$"
        SelectedRole,
        DefaultRole,
        CustomRole,
        SectionRole, // the header the row is under
    };

    AgentPickerModel(AgentPickerInputs inputs, model::Agent selected, AgentPickerHooks hooks,
                     QObject* parent = nullptr);
    ~AgentPickerModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const model::Agent& selectedAgent() const { return m_selected; }
    void setSelectedAgent(const model::Agent& agent);
    void setInputs(AgentPickerInputs inputs);
    // The agent of a row (none for headers).
    std::optional<model::Agent> agentAt(int row) const;

    ThinkingEffortModel* effort() const { return m_effort; }
    bool showsSubscriptionsRow() const;
    bool showingSubscriptions() const { return m_showingSubscriptions; }
    double height() const { return pickerHeight(m_scrollHeight, m_footerHeight); }
    bool canEdit() const { return m_hooks.api != nullptr || static_cast<bool>(m_hooks.editorCalls); }
    AgentEditorModel* editor() const { return m_editor; }
    QString rootSceneId() const { return m_inputs.rootSceneId; }
    ModelSubscriptionsModel* subscriptions() const { return m_subscriptions; }

    // A row: an agent is chosen, the New Agent row opens the editor.
    Q_INVOKABLE void choose(int row);
    Q_INVOKABLE void setScrollHeight(double value);
    Q_INVOKABLE void setFooterHeight(double value);
    Q_INVOKABLE void setShowingSubscriptions(bool value);
    Q_INVOKABLE void newAgent();
    Q_INVOKABLE void editAgent(int row);
    Q_INVOKABLE void closeEditor();
    // The world changed in the store.
    Q_INVOKABLE void refreshWorld() { Q_EMIT worldChanged(); }

  Q_SIGNALS:
    void selectionChanged();
    void worldChanged();
    void showingSubscriptionsChanged();
    void heightChanged();
    void editorChanged();
    void dismissed();

  private:
    struct Row {
        bool header = false;
        QString title;
        QString section;
        std::optional<model::Agent> agent;
        bool newAgent = false; // the row that opens the editor for a new agent
    };
    std::vector<Row> buildRows() const;
    void rebuild();
    void updateEffort();
    void openEditor(const model::Agent* agent, bool customize);

    AgentPickerInputs m_inputs;
    model::Agent m_selected;
    AgentPickerHooks m_hooks;
    std::vector<Row> m_rows;
    QPointer<ThinkingEffortModel> m_effort;
    QPointer<AgentEditorModel> m_editor;
    QPointer<ModelSubscriptionsModel> m_subscriptions;
    bool m_showingSubscriptions = false;
    double m_scrollHeight = 0;
    double m_footerHeight = 0;
};

} // namespace tarvik::jobs::agents
