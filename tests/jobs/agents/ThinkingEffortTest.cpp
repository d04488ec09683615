/*
 * Checks how thinking levels are resolved for display, stored, reached by dragging and spelled for
 * the user. The functions in the effort namespace get all they need as arguments, so their cases
 * run from tables and none depends on another. The drag test goes one step further and drives a
 * ThinkingEffortModel, whose preference carries over from one drag to the next.
 */
#include "jobs/agents/ThinkingEffort.h"

#include <gtest/gtest.h>

namespace tarvik::jobs::agents {
namespace {

using namespace Qt::Literals::StringLiterals;
using Levels = std::vector<QString>;

struct CurrentCase {
    Levels levels;
    std::optional<QString> defaultLevel;
    QString preference;
    QString expected;
};

// An offered preference wins. A ranked one that is not offered goes to the nearest rank, so "max"
// over low, medium and high gives "high". With neither levels nor a default the answer is
// "medium".
TEST(ThinkingEffortCurrentLevel, FollowsThePreferenceTheRankTableAndTheDefault) {
    const Levels four{u"none"_s, u"medium"_s, u"high"_s, u"max"_s};
    const CurrentCase cases[] = {
        {four, u"medium"_s, u""_s, u"medium"_s},
        {four, u"medium"_s, u"high"_s, u"high"_s},
        {four, u"medium"_s, u"low"_s, u"none"_s}, // one rank from "none" and "medium": the first wins
        {{u"low"_s, u"medium"_s, u"high"_s}, {}, u"max"_s, u"high"_s},
        {{u"low"_s, u"turbo"_s}, {}, u"medium"_s, u"turbo"_s},    // an unranked level counts as 2
        {four, u"medium"_s, u"extreme"_s, u"medium"_s},           // unranked and unoffered: the default
        {four, {}, u"extreme"_s, u"none"_s},                      // … or the first level
        {{u"low"_s, u"high"_s}, u"medium"_s, u""_s, u"medium"_s}, // an unlisted default still shows
        {{}, {}, u""_s, u"medium"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(effort::currentLevel(c.levels, c.defaultLevel, c.preference), c.expected)
            << c.preference.toStdString();
    // A level missing from the list has no index of its own, so it sits at the first stop.
    EXPECT_EQ(effort::position({u"low"_s, u"high"_s}, u"medium"_s), 0);
}

TEST(ThinkingEffortSelect, StoresEmptyForTheDefaultAndNothingWhenUnchanged) {
    const Levels levels{u"low"_s, u"medium"_s, u"high"_s};
    EXPECT_EQ(effort::valueToStore(levels, u"medium"_s, u"high"_s, 1), u""_s);
    EXPECT_EQ(effort::valueToStore(levels, u"medium"_s, u"medium"_s, 1), u""_s); // same picture, new text
    // Position 1 is the default and the stored text is already empty, so there is no value at all.
    // That differs from an empty string, which is a value to store.
    EXPECT_FALSE(effort::valueToStore(levels, u"medium"_s, u""_s, 1));
    EXPECT_FALSE(effort::valueToStore(levels, u"medium"_s, u"high"_s, 2));
    EXPECT_EQ(effort::valueToStore(levels, u"medium"_s, u""_s, 9), u"high"_s); // clamped
    EXPECT_EQ(effort::valueToStore(levels, u"medium"_s, u""_s, -3), u"low"_s);
    // Without levels even position 0 names nothing, so nothing is stored.
    EXPECT_FALSE(effort::valueToStore({}, {}, u""_s, 0));
}

TEST(ThinkingEffortDrag, PositionsRoundToTheNearestStopPastBothEnds) {
    // Four stops on a 314-wide track: usable width 300, stops at 7, 107, 207, 307.
    struct Case {
        // The result is (x - 7) / 100 rounded: 56 gives 0.49 and so 0, 57 gives 0.5 and so 1.
        // Nothing is clamped here, so -60 gives -1 and 500 gives 5.
        double x;
        int position;
    } cases[] = {{-60, -1}, {7, 0}, {56, 0}, {57, 1}, {157, 2}, {307, 3}, {500, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(effort::dragPosition(4, c.x, 314), c.position) << c.x;
    EXPECT_EQ(effort::dragPosition(1, 300, 314), 1); // a single level still has two stops

    // Three levels put the stops at 7, 157 and 307. The model clamps what dragPosition leaves
    // open, and landing on the default stores empty text.
    ThinkingEffortModel slider({u"low"_s, u"medium"_s, u"high"_s}, u"medium"_s, nullptr);
    slider.dragTo(-100, 314);
    EXPECT_EQ(slider.preference(), u"low"_s);
    slider.dragTo(1000, 314);
    EXPECT_EQ(slider.preference(), u"high"_s);
    slider.dragTo(157, 314);
    EXPECT_EQ(slider.preference(), u""_s);
    EXPECT_TRUE(slider.currentIsDefault());
    EXPECT_EQ(slider.accessibleName(), u"Thinking effort: Medium"_s);
}

// "none" and the short "medium" have words of their own; other levels get a capital on each word
// and lower case after it, so "XHIGH" becomes "Xhigh".
TEST(ThinkingEffortLabels, ShortAndLongForms) {
    EXPECT_EQ(effort::label(u"none"_s, false), u"Off"_s);
    EXPECT_EQ(effort::label(u"medium"_s, true), u"Med"_s);
    EXPECT_EQ(effort::label(u"medium"_s, false), u"Medium"_s);
    EXPECT_EQ(effort::label(u"extra high"_s, true), u"Extra High"_s);
    EXPECT_EQ(effort::label(u"XHIGH"_s, false), u"Xhigh"_s);
}

} // namespace
} // namespace tarvik::jobs::agents
