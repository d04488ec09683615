/*
 * Exercises PlanViewModel with small plans written as JSON, so the parsing in WidgetPayload and
 * the view model's output are covered together. The plan helper turns a list of statuses into a
 * payload; the tests hand that to a fresh view model, set a limit or a size, and read back rows,
 * counts and summary. The mapping from a status to its symbol and tone goes through static
 * functions that need no payload.
 */
#include "widgets/plan/PlanViewModel.h"
#include "widgets/common/WidgetLook.h"

#include <gtest/gtest.h>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;
using Summary = PlanViewModel::Summary;
using State = PlanViewModel::StepState;

// Steps are numbered from 1, so two statuses give ids s1 and s2 with the labels Step 1 and Step 2.
// The statuses are pasted in unescaped and must hold no quotes or backslashes.
WidgetPayload plan(std::initializer_list<const char*> statuses) {
    QByteArray json = R"({"type":"plan","title":"P","steps":[)";
    int i = 0;
    for (const char* s : statuses) {
        // Here i is still the number of steps already written, so the comma goes before every step
        // but the first.
        if (i)
            json += ',';
        ++i;
        json += "{\"id\":\"s" + QByteArray::number(i) + "\",\"label\":\"Step " + QByteArray::number(i) +
                "\",\"status\":\"" + s + "\"}";
    }
    return WidgetPayload::fromJson(QByteArray(json + "]}"));
}

TEST(PlanViewModel, LimitCutsTheStepsAndCountsTheRest) {
    struct Case {
        int limit; // negative: none
        int rows;
        int hidden;
        std::vector<bool> dividers;
    };
    // A row has a divider when another step follows it, hidden ones included: at limit 3 of 5 the
    // third row keeps its divider, while with all five shown the last has none. A limit of 0 is a
    // real limit, with no rows and 5 hidden.
    const Case cases[] = {
        {3, 3, 2, {true, true, true}},
        {5, 5, 0, {true, true, true, true, false}},
        {-1, 5, 0, {true, true, true, true, false}},
        {9, 5, 0, {true, true, true, true, false}},
        {0, 0, 5, {}},
    };
    for (const auto& c : cases) {
        PlanViewModel vm;
        vm.setPayload(plan({"completed", "completed", "in_progress", "pending", "pending"}));
        vm.setMaxVisibleSteps(c.limit);
        const QVariantList steps = vm.steps();
        ASSERT_EQ(steps.size(), c.rows) << c.limit;
        EXPECT_EQ(vm.hiddenCount(), c.hidden) << c.limit;
        for (int i = 0; i < c.rows; ++i)
            EXPECT_EQ(steps[i].toMap()[u"divider"_s].toBool(), c.dividers[size_t(i)]) << c.limit << " " << i;
    }
    // Five steps less the three shown leave "+2 more"; statuses the view model does not know are
    // counted like the others.
    PlanViewModel vm;
    vm.setPayload(plan({"a", "b", "c", "d", "e"}));
    vm.setMaxVisibleSteps(3);
    EXPECT_EQ(vm.moreText(), u"+2 more"_s);
}

TEST(PlanViewModel, SmallSummaryShowsTheFirstRunningStepOrAllDone) {
    struct Case {
        std::initializer_list<const char*> statuses;
        Summary summary;
        const char* label;
    };
    // With two steps running, the first gives the label. A failed step keeps a plan from being all
    // done, and so does "Completed" with a capital, because the statuses are matched exactly.
    const Case cases[] = {
        {{"completed", "in_progress", "pending"}, Summary::Running, "Step 2"},
        {{"in_progress", "in_progress"}, Summary::Running, "Step 1"},
        {{"completed", "completed"}, Summary::AllDone, ""},
        {{}, Summary::None, ""},
        {{"completed", "failed"}, Summary::None, ""},
        {{"Completed"}, Summary::None, ""},
    };
    for (const auto& c : cases) {
        PlanViewModel vm;
        vm.setPayload(plan(c.statuses));
        vm.setSize(int(model::WidgetSize::small));
        EXPECT_TRUE(vm.small());
        EXPECT_EQ(vm.summary(), c.summary);
        EXPECT_EQ(vm.currentLabel(), QString::fromUtf8(c.label));
    }
}

TEST(PlanViewModel, StatusDecidesSymbolAndLabelColour) {
    struct Case {
        const char* status;
        State state;
        const char* symbol;
        int tone;
    };
    // An unmatched status falls back to NotStarted, as "pending" does. InProgress and NotStarted
    // both have an empty symbol name, so state and tone are what tell them apart.
    const Case cases[] = {
        {"completed", State::Completed, "checkmark.circle.fill", WidgetTone::Secondary},
        {"in_progress", State::InProgress, "", WidgetTone::Primary},
        {"failed", State::Failed, "xmark.circle.fill", WidgetTone::Failure},
        {"skipped", State::Skipped, "arrow.right.circle", WidgetTone::Tertiary},
        {"Completed", State::NotStarted, "", WidgetTone::Tertiary},
        {"pending", State::NotStarted, "", WidgetTone::Tertiary},
    };
    for (const auto& c : cases) {
        const State s = PlanViewModel::stepState(QString::fromUtf8(c.status));
        EXPECT_EQ(s, c.state) << c.status;
        EXPECT_EQ(PlanViewModel::statusSymbol(s), QString::fromUtf8(c.symbol)) << c.status;
        EXPECT_EQ(PlanViewModel::labelTone(s), c.tone) << c.status;
    }
    PlanViewModel vm;
    vm.setPayload(plan({"skipped", "in_progress"}));
    const QVariantList steps = vm.steps();
    EXPECT_TRUE(steps[0].toMap()[u"struck"_s].toBool());
    EXPECT_FALSE(steps[0].toMap()[u"semibold"_s].toBool());
    EXPECT_TRUE(steps[1].toMap()[u"semibold"_s].toBool());
}

} // namespace
} // namespace tarvik::widgets
