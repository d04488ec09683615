// The composer's input row: measuring and placing its three children in both arrangements.

#include "jobs/inputs/ComposerLayout.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvik::jobs::inputs::test {
namespace {

// A child of fixed ideal size; the input's height may follow the width it is offered.
struct Child {
    // What the child answers to any offer that heightForWidth does not cover.
    QSizeF ideal;
    // Set only for the input. The lead and trailing children leave it empty, so they answer with
    // their ideal size whatever width they are offered.
    std::function<double(double width)> heightForWidth;
    // Each proposal received, in call order. Sizing and placing add to the same list, so a test
    // that reads an entry must know which call made it.
    std::vector<SizeProposal> offers;
};

// The callbacks refer to the elements of `children` itself, so the vector must outlive them and
// must not grow while they are in use.
std::vector<ComposerLayout::Measure> measures(std::vector<Child>& children) {
    std::vector<ComposerLayout::Measure> out;
    for (Child& c : children)
        out.push_back([&c](const SizeProposal& p) {
            c.offers.push_back(p);
            // An offered width of 0 still counts as an offer, since the optional is tested for
            // presence and not for its value.
            if (p.width && c.heightForWidth)
                return QSizeF(*p.width, c.heightForWidth(*p.width));
            return c.ideal;
        });
    return out;
}

// Lead 60 × 32, input one 20-point line, trailing 90 × 28.
std::vector<Child> row(std::function<double(double)> inputHeight = [](double) { return 20.0; }) {
    // The layout tells its children apart by position alone: index 0 is the lead, 1 the input, 2
    // the trailing child.
    return {{{60, 32}, {}, {}}, {{200, 20}, std::move(inputHeight), {}}, {{90, 28}, {}, {}}};
}

TEST(ComposerLayout, OnlyThreeChildrenAreArranged) {
    const ComposerLayout layout{false, 8};
    for (std::size_t n : {0u, 2u, 4u}) {
        std::vector<Child> children(n, Child{{10, 10}, {}, {}});
        EXPECT_EQ(layout.sizeThatFits({300, 100}, measures(children)), QSizeF(0, 0)) << n;
        EXPECT_TRUE(layout.placeSubviews(QRectF(0, 0, 300, 100), measures(children)).empty()) << n;
        // Refusing comes before measuring: with a wrong number of children, none may even be asked
        // for its size.
        for (const Child& c : children)
            EXPECT_TRUE(c.offers.empty());
    }
}

TEST(ComposerLayout, WithoutAFiniteWidthTheInputIsOfferedItsNaturalWidth) {
    for (bool fullWidth : {false, true}) {
        // Infinity and NaN are present values, so checking only that a width was given would let
        // them into the arithmetic.
        for (std::optional<double> width :
             {std::optional<double>(), std::optional<double>(std::numeric_limits<double>::infinity()),
              std::optional<double>(std::numeric_limits<double>::quiet_NaN())}) {
            auto children = row();
            const QSizeF size = ComposerLayout{fullWidth, 8}.sizeThatFits({width, 500}, measures(children));
            // Two gaps of 8 plus 60, 90 and 200 make 366, the same total for both arrangements.
            const double expected = 2 * 8 + 60 + 90 + 200;
            EXPECT_EQ(size.width(), expected);
            // The input is measured once, already at its final width, so the layout settles on 200
            // without first asking the input for its ideal size.
            ASSERT_EQ(children[1].offers.size(), 1u);
            // One row offers the 200 points left; full width the whole computed width.
            EXPECT_EQ(children[1].offers[0].width, fullWidth ? expected : 200.0);
            // The height stays open so that the input can answer with the height its text needs.
            EXPECT_FALSE(children[1].offers[0].height);
            EXPECT_EQ(children[0].offers[0], SizeProposal{});
        }
    }
}

TEST(ComposerLayout, TheProposedHeightChangesNothing) {
    auto a = row();
    auto b = row();
    const ComposerLayout layout{false, 8};
    // A height of 3 is less than any child needs, so clamping to the offer would make the two
    // results differ.
    EXPECT_EQ(layout.sizeThatFits({400, std::nullopt}, measures(a)),
              layout.sizeThatFits({400, 3}, measures(b)));
}

TEST(ComposerLayout, OneRowHeightIsTheTallerOfInputAndControls) {
    struct Case {
        const char* name;
        double inputHeight;
        double expected;
    };
    // The controls need max(32, 28) = 32 points: an input of 20 loses to that, one of 66 wins.
    for (const Case& c : {Case{"one line, shorter than the controls", 20, 32},
                          Case{"three lines, taller than the controls", 66, 66}}) {
        auto children = row([h = c.inputHeight](double) { return h; });
        const ComposerLayout layout{false, 8};
        EXPECT_EQ(layout.sizeThatFits({400, {}}, measures(children)), QSizeF(400, c.expected)) << c.name;
        // Bounds that start at (10, 5) catch a placement that forgets the origin. The bottom line
        // is 5 + 32 = 37 in the first case and 5 + 66 = 71 in the second.
        const auto placed = layout.placeSubviews(QRectF(10, 5, 400, c.expected), measures(children));
        ASSERT_EQ(placed.size(), 3u);
        // Everything sits on the bottom line.
        EXPECT_EQ(placed[0], (Placement{{10, 5 + c.expected}, PlacementAnchor::bottomLeading, {}})) << c.name;
        // The input starts at 78 and is 234 wide, so it ends at 312. The trailing child covers 320
        // to 410, which leaves the gap of 8.
        EXPECT_EQ(placed[1], (Placement{{10 + 60 + 8, 5 + c.expected},
                                        PlacementAnchor::bottomLeading,
                                        {400 - 60 - 90 - 16, c.inputHeight}}))
            << c.name;
        EXPECT_EQ(placed[2], (Placement{{410, 5 + c.expected}, PlacementAnchor::bottomTrailing, {}}))
            << c.name;
    }
}

TEST(ComposerLayout, ControlsWiderThanTheRowLeaveTheInputNothing) {
    auto children = row();
    const ComposerLayout layout{false, 8};
    layout.sizeThatFits({100, {}}, measures(children));
    // 100 - 60 - 90 - 16 gives -66, which is cut to 0. The last offer is the one from
    // sizeThatFits, as nothing has been placed yet.
    EXPECT_EQ(children[1].offers.back().width, 0.0);
    const auto placed = layout.placeSubviews(QRectF(0, 0, 100, 32), measures(children));
    EXPECT_EQ(placed[1].proposal.width, 0.0);
    // The controls stay at their own edges even when they collide: at their ideal widths they
    // cover 0 to 60 and 10 to 100.
    EXPECT_EQ(placed[0].point, QPointF(0, 32));
    EXPECT_EQ(placed[2].point, QPointF(100, 32));
}

TEST(ComposerLayout, FullWidthPutsTheInputOnTopAcrossTheWidth) {
    // The input wraps to more lines the narrower it is.
    auto children = row([](double width) { return width >= 400 ? 40.0 : 80.0; });
    const ComposerLayout layout{true, 8};
    const QSizeF size = layout.sizeThatFits({400, {}}, measures(children));
    // The input is measured at the full 400, where it needs 40 points. The 234 left over in one
    // row would have given 80.
    EXPECT_EQ(size, QSizeF(400, 32 + 8 + 40));
    const auto placed = layout.placeSubviews(QRectF(0, 0, 400, size.height()), measures(children));
    // From top to bottom: input 0 to 40, gap to 48, controls up to 80. The results keep the order
    // of the children, so the input is still index 1 although it is on top.
    EXPECT_EQ(placed[1], (Placement{{0, 0}, PlacementAnchor::topLeading, {400, 40}}));
    EXPECT_EQ(placed[0], (Placement{{0, 80}, PlacementAnchor::bottomLeading, {}}));
    EXPECT_EQ(placed[2], (Placement{{400, 80}, PlacementAnchor::bottomTrailing, {}}));
}

} // namespace
} // namespace tarvik::jobs::inputs::test
