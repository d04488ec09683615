/*
 * Flattens the agent lists into one vector of rows, which the view reads through roles, and acts
 * on the row the user picks. New inputs rebuild the rows in a model reset, while a new selection
 * only refreshes the selected flag and the effort model. The effort, editor and subscriptions
 * models are children of the picker, created on demand and dropped with deleteLater, each change
 * being announced by a signal. Row numbers hold only until the next rebuild, so handlers copy the
 * agent out of its row first.
 */
#include "jobs/agents/AgentPickerModel.h"

#include "jobs/agents/AgentEditorModel.h"
#include "jobs/agents/ThinkingEffort.h"

namespace tarvik::jobs::agents {

using namespace Qt::Literals::StringLiterals;

AgentPickerModel::AgentPickerModel(AgentPickerInputs inputs, model::Agent selected, AgentPickerHooks hooks,
                                   QObject* parent)
    : QAbstractListModel(parent)
    , m_inputs(std::move(inputs))
    , m_selected(std::move(selected))
    , m_hooks(std::move(hooks)) {
    // Filled without a model reset, as no view can be attached yet. buildRows asks canEdit(), so
    // the hooks must already be in place.
    m_rows = buildRows();
    updateEffort();
}

AgentPickerModel::~AgentPickerModel() = default;

std::vector<AgentPickerModel::Row> AgentPickerModel::buildRows() const {
    std::vector<Row> rows;
    // One agent can fill several rows, for example a recommended one that is listed again under
    // "Models". With one recommended agent, no custom ones and editing possible, the rows start:
    // Recommended, the agent, Custom, New Agent, Models.
    const auto recommended = recommendedEntries(m_inputs.recommended, m_inputs.agents);
    const auto custom = customAgents(m_inputs.agents);
    const QString recommendedTitle = u"Recommended"_s;
    const QString customTitle = u"Custom"_s;
    const QString modelsTitle = u"Models"_s;
    if (!recommended.empty()) {
        rows.push_back({true, recommendedTitle, recommendedTitle, std::nullopt});
        for (const auto& entry : recommended)
            rows.push_back({false, entry.slot.label, recommendedTitle, entry.agent});
    }
    // "Custom" also shows with no custom agent when the picker can make one (its New Agent row).
    const bool customHeader = !custom.empty() || canEdit();
    if (customHeader) {
        rows.push_back({true, customTitle, customTitle, std::nullopt});
        for (const auto& agent : custom)
            rows.push_back({false, agent.displayName, customTitle, agent});
        if (canEdit())
            rows.push_back({false, u"New Agent"_s, customTitle, std::nullopt, true});
    }
    // Under a shown "Custom" header (New Agent alone included) the model agents need their own
    // header, or they would read as custom agents.
    if (!recommended.empty() || customHeader)
        rows.push_back({true, modelsTitle, modelsTitle, std::nullopt});
    // These rows name "Models" as their section even when its header was left out above.
    for (const auto& agent : modelAgents(m_inputs.agents))
        rows.push_back({false, agent.displayName, modelsTitle, agent});
    for (const auto& group : sectionGroups(m_inputs.agents)) {
        rows.push_back({true, group.title, group.title, std::nullopt});
        for (const auto& agent : group.agents)
            rows.push_back({false, agent.displayName, group.title, agent});
    }
    return rows;
}

void AgentPickerModel::rebuild() {
    // The rows must change between the two reset calls, because views drop their indexes and read
    // everything again afterwards.
    beginResetModel();
    m_rows = buildRows();
    endResetModel();
}

int AgentPickerModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant AgentPickerModel::data(const QModelIndex& index, int role) const {
    // Refuses invalid, out-of-range and child indexes, so the row lookup below stays within
    // m_rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case KindRole:
        return row.header ? u"header"_s : row.newAgent ? u"new"_s : u"agent"_s;
    case TitleRole:
    case Qt::DisplayRole:
        return row.title;
    case SectionRole:
        return row.section;
    default:
        break;
    }
    // Headers and the New Agent row hold no agent and answer the remaining roles with an empty
    // value.
    if (!row.agent)
        return {};
    const model::Agent& agent = *row.agent;
    switch (role) {
    case AgentIdRole:
        return agent.id;
    case IconRole:
        return agent.icon;
    case ColorRole:
        return agent.color;
    case CostTierRole:
        return agent.costTier.value_or(QString());
    case CostTierStrongRole:
        return agent.costTier == u"$$$"_s;
    case SelectedRole:
        // Selection goes by `id` while the default below goes by `agentId`. Every row holding the
        // selected agent reports true, not just the one that was clicked.
        return agent.id == m_selected.id;
    case DefaultRole:
        return m_inputs.defaultAgentId && *m_inputs.defaultAgentId == agent.agentId;
    case CustomRole:
        return isCustomAgent(agent);
    default:
        return {};
    }
}

QHash<int, QByteArray> AgentPickerModel::roleNames() const {
    return {{KindRole, "kind"},
            {TitleRole, "title"},
            {AgentIdRole, "agentId"},
            {IconRole, "icon"},
            {ColorRole, "tint"},
            {CostTierRole, "costTier"},
            {CostTierStrongRole, "costTierStrong"},
            {SelectedRole, "selected"},
            {DefaultRole, "isDefault"},
            {CustomRole, "custom"},
            {SectionRole, "section"}};
}

std::optional<model::Agent> AgentPickerModel::agentAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size())
        return std::nullopt;
    return m_rows[static_cast<std::size_t>(row)].agent;
}

void AgentPickerModel::setSelectedAgent(const model::Agent& agent) {
    // Compares the whole agent, so the same id with other reasoning levels still gets through and
    // updates the effort model.
    if (agent == m_selected)
        return;
    m_selected = agent;
    // The old and the new agent may each sit in several rows, so the whole range is refreshed. An
    // empty list has no last row to name.
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0), index(static_cast<int>(m_rows.size()) - 1), {SelectedRole});
    updateEffort();
}

void AgentPickerModel::setInputs(AgentPickerInputs inputs) {
    m_inputs = std::move(inputs);
    rebuild();
}

void AgentPickerModel::updateEffort() {
    const auto& reasoning = m_selected.reasoning;
    // With fewer than two levels there is nothing to choose, so no effort model is kept.
    const bool wanted = reasoning && reasoning->levels.size() >= 2;
    if (!wanted) {
        if (m_effort) {
            m_effort->deleteLater();
            m_effort = nullptr;
        }
    } else if (m_effort) {
        // The existing object is reused when the agent changes, so bindings to it stay valid.
        m_effort->setLevels(reasoning->levels, reasoning->defaultLevel);
    } else {
        m_effort =
            new ThinkingEffortModel(reasoning->levels, reasoning->defaultLevel, m_hooks.settings, this);
    }
    // Sent even when the effort object stays the same. On removal the pointer is already null
    // here, so readers of `effort` get null.
    Q_EMIT selectionChanged();
}

bool AgentPickerModel::showsSubscriptionsRow() const {
    // The hook is tested before the call because calling an empty std::function throws.
    return m_hooks.holdsWorld && !m_inputs.rootSceneId.isEmpty() && m_hooks.holdsWorld(m_inputs.rootSceneId);
}

void AgentPickerModel::choose(int row) {
    // The New Agent row must be tested first: agentAt returns nothing for it, just as for a
    // header, and the click would be ignored.
    if (row >= 0 && static_cast<std::size_t>(row) < m_rows.size() &&
        m_rows[static_cast<std::size_t>(row)].newAgent) {
        newAgent();
        return;
    }
    const auto agent = agentAt(row);
    if (!agent)
        return;
    // The picker's own state changes before the hook runs, so a hook that reads it sees the new
    // agent. Choosing the agent already selected still calls the hook and dismisses the picker.
    setSelectedAgent(*agent);
    if (m_hooks.onSelect)
        m_hooks.onSelect(*agent);
    Q_EMIT dismissed();
}

void AgentPickerModel::setScrollHeight(double value) {
    if (value == m_scrollHeight)
        return;
    m_scrollHeight = value;
    Q_EMIT heightChanged();
}

void AgentPickerModel::setFooterHeight(double value) {
    if (value == m_footerHeight)
        return;
    m_footerHeight = value;
    Q_EMIT heightChanged();
}

void AgentPickerModel::setShowingSubscriptions(bool value) {
    if (value == m_showingSubscriptions)
        return;
    m_showingSubscriptions = value;
    // The model is deleted later, not at once, since the view may still be using it until the
    // signal below makes it read the property again.
    if (m_subscriptions)
        m_subscriptions->deleteLater();
    m_subscriptions =
        value ? new ModelSubscriptionsModel(m_inputs.rootSceneId, m_hooks.openProvider, this) : nullptr;
    Q_EMIT showingSubscriptionsChanged();
}

void AgentPickerModel::newAgent() {
    openEditor(nullptr, false);
}

void AgentPickerModel::editAgent(int row) {
    const auto agent = agentAt(row);
    if (!agent)
        return;
    // A custom agent is edited; a built-in one is the start of a new custom agent.
    openEditor(&*agent, !isCustomAgent(*agent));
}

void AgentPickerModel::openEditor(const model::Agent* agent, bool customize) {
    // QML can call newAgent and editAgent at any time, so the check sits here. It also guarantees
    // that `api` is set when editorCalls is empty, which the dereference below relies on.
    if (!canEdit())
        return;
    // One editor exists at a time, and opening another drops the current one first. Listeners then
    // get editorChanged twice, first with null.
    closeEditor();
    // The built-in agents decide the cost tier of a model.
    std::vector<model::Agent> builtIns;
    for (const auto& a : m_inputs.agents)
        if (!isCustomAgent(a) && !a.isPlaceholder())
            builtIns.push_back(a);
    const AgentEditorMode mode = !agent      ? AgentEditorMode::create
                                 : customize ? AgentEditorMode::customize
                                             : AgentEditorMode::edit;
    m_editor = new AgentEditorModel(
        m_hooks.editorCalls ? m_hooks.editorCalls() : AgentEditorCalls::through(*m_hooks.api),
        m_inputs.rootSceneId, std::move(builtIns), mode, agent ? std::optional(*agent) : std::nullopt, this);
    // A save can finish after the sheet has closed, when the picker may be gone too. The QPointer
    // then reads null and the callback does nothing.
    QPointer<AgentPickerModel> self(this);
    m_editor->setOnSaved([self] {
        if (self && self->m_hooks.onAgentsChanged)
            self->m_hooks.onAgentsChanged();
    });
    // The editor itself emits `closed`, so closeEditor must not delete it directly while that
    // signal is still running.
    connect(m_editor, &AgentEditorModel::closed, this, &AgentPickerModel::closeEditor);
    Q_EMIT editorChanged();
}

void AgentPickerModel::closeEditor() {
    // Makes a repeated close harmless: the second call finds null and emits nothing.
    if (!m_editor)
        return;
    m_editor->deleteLater();
    m_editor = nullptr;
    Q_EMIT editorChanged();
}

} // namespace tarvik::jobs::agents
