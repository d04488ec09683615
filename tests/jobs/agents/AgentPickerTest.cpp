/*
 * Checks how the agent picker turns a flat list of agents into rows, and how choosing a row,
 * reasoning levels and measured heights change its state. Four list functions split the agents
 * into recommended, custom, plain and sectioned ones, and AgentPickerModel strings these together
 * with headers in between. One agent can therefore stand in several rows, and selection goes by
 * agent id rather than by row. Hooks carry the outcome outward, so the variables they capture must
 * outlive the picker.
 */
#include "jobs/agents/AgentPickerModel.h"
#include "jobs/agents/ThinkingEffort.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace tarvik::jobs::agents {
namespace {

using namespace Qt::Literals::StringLiterals;

// The id decides which list an agent falls into, the handle ties it to slots and the default, and
// the section puts it into a group.
model::Agent agent(const QString& id, const QString& handle, std::optional<QString> section = {}) {
    model::Agent a;
    a.id = id;
    a.agentId = handle;
    a.displayName = u"Agent "_s + id;
    a.icon = u"sparkles"_s;
    a.color = u"8B5CF6"_s;
    a.section = std::move(section);
    return a;
}

model::RecommendedAgent slot(const QString& role, const QString& handle) {
    return {role, u"Label "_s + role, std::nullopt, handle};
}

// The picker's rows as "H:<title>" for headers and "<section>/<id>" for agents.
QStringList rowsOf(const AgentPickerModel& picker) {
    // The section part is the list in which the row stands, not the agent's own section: an agent
    // ast_1 from Team gives both "Custom/ast_1" and "Team/ast_1".
    QStringList out;
    for (int i = 0; i < picker.rowCount(); ++i) {
        const QModelIndex index = picker.index(i);
        if (picker.data(index, AgentPickerModel::KindRole) == u"header"_s)
            out << u"H:"_s + picker.data(index, AgentPickerModel::TitleRole).toString();
        else
            out << picker.data(index, AgentPickerModel::SectionRole).toString() + u'/' +
                       picker.data(index, AgentPickerModel::AgentIdRole).toString();
    }
    return out;
}

TEST(AgentLists, TheFourListsFollowIdsSectionsAndHandles) {
    const std::vector<model::Agent> agents{agent(u"a1"_s, u"coder"_s),
                                           agent(u"a2"_s, u"coder"_s),
                                           agent(u"ast_1"_s, u"mine"_s),
                                           agent(u"ast_2"_s, u"mine2"_s, u"Team"_s),
                                           agent(u"loading"_s, u"x"_s),
                                           agent(u"loading"_s, u"y"_s, u"Lab"_s),
                                           agent(u"b1"_s, u"writer"_s, u"Team"_s)};
    // A slot whose handle matches no agent is dropped, so two slots give one entry.
    const auto recommended =
        recommendedEntries({slot(u"build"_s, u"coder"_s), slot(u"gone"_s, u"nobody"_s)}, agents);
    ASSERT_EQ(recommended.size(), 1u);
    EXPECT_EQ(recommended[0].agent.id, u"a1"_s); // the first of two sharing the handle

    // The "ast_" prefix of the id marks a custom agent. ast_2 counts although it also has a
    // section.
    const auto custom = customAgents(agents);
    ASSERT_EQ(custom.size(), 2u);
    EXPECT_EQ(custom[1].id, u"ast_2"_s);

    // What remains is a1 and a2: the others are custom, sectioned or the "loading" placeholder.
    const auto plain = modelAgents(agents);
    ASSERT_EQ(plain.size(), 2u); // the placeholder without a section is hidden
    EXPECT_EQ(plain[1].id, u"a2"_s);

    // Groups come in the order their titles first appear, Team before Lab, and not by alphabet.
    // Team holds ast_2 and b1, and a placeholder with a section is kept, which is what makes up
    // Lab.
    const auto groups = sectionGroups(agents);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].title, u"Team"_s);
    EXPECT_EQ(groups[0].agents.size(), 2u);
    EXPECT_EQ(groups[1].title, u"Lab"_s);
}

TEST(AgentPicker, HeadersShowOnlyWhenTheirRulesHold) {
    struct Case {
        std::vector<model::Agent> agents;
        std::vector<model::RecommendedAgent> recommended;
        QStringList rows;
    };
    const Case cases[] = {
        {{}, {}, {}},
        // No recommended match and no custom agent: no "Models" header.
        {{agent(u"a1"_s, u"c"_s), agent(u"b1"_s, u"w"_s, u"Team"_s)},
         {slot(u"r"_s, u"nobody"_s)},
         {u"Models/a1"_s, u"H:Team"_s, u"Team/b1"_s}},
        // Recommended, but every other agent in a section: "Models" with no rows.
        {{agent(u"b1"_s, u"w"_s, u"Team"_s)},
         {slot(u"r"_s, u"w"_s)},
         {u"H:Recommended"_s, u"Recommended/b1"_s, u"H:Models"_s, u"H:Team"_s, u"Team/b1"_s}},
        // A custom agent with a section shows in both places.
        {{agent(u"ast_1"_s, u"m"_s, u"Team"_s), agent(u"a1"_s, u"c"_s)},
         {},
         {u"H:Custom"_s, u"Custom/ast_1"_s, u"H:Models"_s, u"Models/a1"_s, u"H:Team"_s, u"Team/ast_1"_s}},
    };
    for (const auto& c : cases) {
        AgentPickerModel picker({c.agents, std::nullopt, c.recommended, u"s1"_s, u"w1"_s},
                                model::Agent::placeholder(), {});
        // The tester checks the model's index and row-count rules and aborts on a breach. Declared
        // after the picker, it is destroyed first and never outlives the model it watches.
        QAbstractItemModelTester tester(&picker, QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(rowsOf(picker), c.rows);
    }
}

TEST(AgentPicker, SelectionFollowsIdAndDefaultFollowsTheHandle) {
    const std::vector<model::Agent> agents{agent(u"a1"_s, u"coder"_s), agent(u"a2"_s, u"writer"_s)};
    std::optional<model::Agent> chosen;
    int dismissed = 0;
    AgentPickerHooks hooks;
    hooks.onSelect = [&](const model::Agent& a) { chosen = a; };
    // Selected is a1, passed as an agent, while the default is given by the handle "writer" and so
    // falls on a2.
    AgentPickerModel picker({agents, u"writer"_s, {slot(u"r"_s, u"coder"_s)}, u"s1"_s, u"w1"_s}, agents[0],
                            hooks);
    QObject::connect(&picker, &AgentPickerModel::dismissed, [&] { ++dismissed; });
    // Rows: H:Recommended, a1 (slot), H:Models, a1, a2.
    ASSERT_EQ(picker.rowCount(), 5);
    EXPECT_TRUE(picker.data(picker.index(1), AgentPickerModel::SelectedRole).toBool());
    EXPECT_TRUE(picker.data(picker.index(3), AgentPickerModel::SelectedRole).toBool()); // listed twice
    EXPECT_EQ(picker.data(picker.index(1), AgentPickerModel::TitleRole), u"Label r"_s);
    EXPECT_FALSE(picker.data(picker.index(3), AgentPickerModel::DefaultRole).toBool());
    EXPECT_TRUE(picker.data(picker.index(4), AgentPickerModel::DefaultRole).toBool());

    picker.choose(0); // a header: nothing
    EXPECT_FALSE(chosen);
    picker.choose(4);
    ASSERT_TRUE(chosen);
    // Row 4 is the fifth row, a2 under Models. The dismissal count of 1 also covers the earlier
    // click on the header, which must not close the picker.
    EXPECT_EQ(chosen->id, u"a2"_s);
    EXPECT_EQ(dismissed, 1);
    // The picker moves its own selection as well as calling the hook, so a1 loses its mark.
    EXPECT_TRUE(picker.data(picker.index(4), AgentPickerModel::SelectedRole).toBool());
    EXPECT_FALSE(picker.data(picker.index(1), AgentPickerModel::SelectedRole).toBool());
}

TEST(AgentPicker, SliderOnlyForTwoLevelsOrMoreAndTheHeightIsClamped) {
    model::Agent one = agent(u"a1"_s, u"c"_s);
    // A single level leaves nothing to slide between, so no effort model is made for it.
    one.reasoning = model::ModelReasoningConfig{{u"medium"_s}, std::nullopt};
    AgentPickerModel picker({{one}, std::nullopt, {}, u"s1"_s, u"w1"_s}, one, {});
    EXPECT_EQ(picker.effort(), nullptr);
    model::Agent two = one;
    two.id = u"a2"_s;
    two.reasoning = model::ModelReasoningConfig{{u"low"_s, u"high"_s}, u"low"_s};
    // Changing the agent must rebuild the effort model, as the levels belong to the agent.
    picker.setSelectedAgent(two);
    ASSERT_NE(picker.effort(), nullptr);
    EXPECT_EQ(picker.effort()->levels(), (QStringList{u"low"_s, u"high"_s}));

    // The starting height before anything is measured. After that it is scroll plus footer, held
    // between 160 and 460: 0 + 40 gives 160, 460 + 40 gives 460, and 300 + 40 fits as 340.
    EXPECT_EQ(picker.height(), 320);
    picker.setScrollHeight(0);
    picker.setFooterHeight(40);
    EXPECT_EQ(picker.height(), 160);
    picker.setScrollHeight(460);
    EXPECT_EQ(picker.height(), 460);
    picker.setScrollHeight(100);
    EXPECT_EQ(picker.height(), 160); // 140 measured
    picker.setScrollHeight(300);
    EXPECT_EQ(picker.height(), 340);
}

TEST(AgentPicker, SubscriptionsRowNeedsTheWorldInTheStore) {
    bool held = false;
    AgentPickerHooks hooks;
    // True just for the world id given to the picker, so the row also proves that this id is the
    // one passed to the hook.
    hooks.holdsWorld = [&](const QString& id) { return held && id == u"w1"_s; };
    AgentPickerModel picker({{}, std::nullopt, {}, u"s1"_s, u"w1"_s}, model::Agent::placeholder(), hooks);
    EXPECT_FALSE(picker.showsSubscriptionsRow());
    // Flipping the variable is enough, with no call to the picker: the hook is asked again each
    // time, and the answer isn't kept from construction.
    held = true;
    EXPECT_TRUE(picker.showsSubscriptionsRow());
}

} // namespace
} // namespace tarvik::jobs::agents
