/*
 * Pins the exact HTML that inlineMarkdown makes from a piece of text: emphasis, code spans and
 * links become tags, while what does not parse is escaped and shown as written. Two tables pair an
 * input with its whole expected output, so a change in escaping or tag order fails as surely as a
 * wrong span does. The other tests cover the link options and input of unusual depth. Every test
 * calls the function directly and shares no state with the others.
 */
#include "widgets/markdown/InlineMarkdown.h"

#include <gtest/gtest.h>

using tarvik::widgets::inlineMarkdown;
using tarvik::widgets::InlineMarkdownOptions;
using namespace Qt::Literals::StringLiterals;

TEST(InlineMarkdown, Cases) {
    struct Case {
        QString text;
        QString styled;
    };
    // HTML folds a run of blanks into one, so the second of two spaces, or a leading one, has to
    // come out as a no-break space, and a newline as a break tag.
    const Case cases[] = {
        {u""_s, u""_s},
        {u"plain"_s, u"plain"_s},
        // Block syntax stays literal; white space is kept.
        {u"# Not a heading"_s, u"# Not a heading"_s},
        {u"- not a list"_s, u"- not a list"_s},
        {u"two  spaces\nand a break"_s, u"two &nbsp;spaces<br>and a break"_s},
        {u" lead"_s, u"&nbsp;lead"_s},
        {u"**strong** and *em* and _em_ and ~~gone~~"_s,
         u"<b>strong</b> and <i>em</i> and <i>em</i> and <s>gone</s>"_s},
        {u"***both***"_s, u"<b><i>both</i></b>"_s},
        {u"`a *b* <c>`"_s, u"<font face=\"monospace\">a *b* &lt;c&gt;</font>"_s},
        {u"`` a ` b ``"_s, u"<font face=\"monospace\">a ` b</font>"_s},
        {u"an `unclosed code"_s, u"an `unclosed code"_s},
        {u"snake_case_name"_s, u"snake_case_name"_s},
        {u"2 * 3 * 4"_s, u"2 * 3 * 4"_s},
        {u"\\*not em\\*"_s, u"*not em*"_s},
        {u"word [label](https://example.org/a?b=1&c=2)"_s,
         u"word <a href=\"https://example.org/a?b=1&amp;c=2\">label</a>"_s},
        {u"[**bold** label](<https://e.org/a b>)"_s,
         u"<a href=\"https://e.org/a%20b\"><b>bold</b> label</a>"_s},
        {u"[t](https://e.org/p \"Title\")"_s, u"<a href=\"https://e.org/p\">t</a>"_s},
        {u"[a](https://a.org)[b](mailto:b@e.org)"_s,
         u"<a href=\"https://a.org\">a</a><a href=\"mailto:b@e.org\">b</a>"_s},
        {u"<https://e.org>"_s, u"<a href=\"https://e.org\">https://e.org</a>"_s},
        // Targets that may not be opened, and relative ones, leave the label inert.
        {u"[run](javascript:alert(1))"_s, u"run"_s},
        {u"[file](file:///etc/passwd)"_s, u"file"_s},
        {u"[here](notes/other.md)"_s, u"here"_s},
        {u"[x](\"><img src=x>)"_s, u"[x](&quot;&gt;&lt;img src=x&gt;)"_s},
        // Raw HTML shows as text.
        {u"<b>hi</b> <img src=\"https://e.org/p.png\">"_s,
         u"&lt;b&gt;hi&lt;/b&gt; &lt;img src=&quot;https://e.org/p.png&quot;&gt;"_s},
        {u"[unclosed](https://e.org"_s, u"[unclosed](https://e.org"_s},
    };
    // EXPECT_EQ carries on after a failure, so one run reports every wrong row; the streamed input
    // tells which row it was.
    for (const auto& c : cases)
        EXPECT_EQ(inlineMarkdown(c.text), c.styled) << c.text.toStdString();
}

// Openers, links and code spans that find no end, beside ones that do: a scan that found nothing
// is not repeated, and what later scans find is what they found before.
TEST(InlineMarkdown, UnclosedSpansBesideClosedOnes) {
    struct Case {
        QString text;
        QString styled;
    };
    // The first closer that fits wins, even when a later one would nest better: in "*a *b* c" the
    // outer star pairs with the one after b, and the star before b stays text. In the same way a
    // star inside a link's label can close emphasis opened before the link, which leaves the
    // link's brackets as plain text.
    const Case cases[] = {
        {u"*a *b* c"_s, u"<i>a *b</i> c"_s},
        {u"*a **b** c* d *e"_s, u"<i>a *</i>b** c* d *e"_s},
        {u"_a _b_ c_ and *x"_s, u"<i>a _b</i> c_ and *x"_s},
        {u"**a *b c** d*"_s, u"<b>a *b c</b> d*"_s},
        {u"~~a ~~b~~ c ~ d~~"_s, u"<s>a ~~b</s> c ~ d~~"_s},
        {u"*[a*](https://e.org)* ~~[b](https://e.org)~~"_s,
         u"<i>[a</i>](https://e.org)* <s><a href=\"https://e.org\">b</a></s>"_s},
        // Code spans close only on a run of their own length.
        {u"``a`` ` b `` ``` c"_s, u"<font face=\"monospace\">a</font> ` b `` ``` c"_s},
        {u"` a `` b ` c"_s, u"<font face=\"monospace\">a `` b</font> c"_s},
        {u"\\``x` and `` y"_s, u"`<font face=\"monospace\">x</font> and `` y"_s},
        // Link labels nest; targets hold balanced brackets and end at a blank; titles close.
        {u"[a [b] c](https://e.org) [d \\] e](https://e.org) [f"_s,
         u"<a href=\"https://e.org\">a [b] c</a> <a href=\"https://e.org\">d ] e</a> [f"_s},
        {u"[a](https://e.org/p(1)) [b](https://e.org/p(1 x) [c](https://e.org/(p)"_s,
         u"<a href=\"https://e.org/p(1)\">a</a> [b](https://e.org/p(1 x) [c](https://e.org/(p)"_s},
        {u"[a](https://e.org/x \"t\" ) [b](https://e.org/y 't) c"_s,
         u"<a href=\"https://e.org/x\">a</a> [b](https://e.org/y 't) c"_s},
        {u"[x](y)[a](https://e.org \"q)"_s, u"x[a](https://e.org &quot;q)"_s},
        {u"[a](<https://e.org/a b>) [b](<https://e.org"_s,
         u"<a href=\"https://e.org/a%20b\">a</a> [b](&lt;https://e.org"_s},
        {u"<a b:c> <https://e.org/x> <no-colon> <a\nb:c>"_s,
         u"&lt;a b:c&gt; <a href=\"https://e.org/x\">https://e.org/x</a> &lt;no-colon&gt; &lt;a<br>b:c&gt;"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inlineMarkdown(c.text), c.styled) << c.text.toStdString();

    // A long text of openers that never close stays as written.
    QString unclosed, expected;
    // Each piece holds a star, a bracket and an angle bracket that never close, 12 characters
    // repeated 20000 times. A scan to the end of the text for every opener would cost quadratic
    // time here. Only the angle bracket changes in the output, to its escaped form.
    for (int i = 0; i < 20000; ++i) {
        unclosed += u"*a [b](c <d "_s;
        expected += u"*a [b](c &lt;d "_s;
    }
    EXPECT_EQ(inlineMarkdown(unclosed), expected);
}

TEST(InlineMarkdown, UnderlinedLinksKeepTheirTextAndLoseTheLink) {
    InlineMarkdownOptions options;
    options.underlineLinks = true;
    // The colour is written into the markup as lower-case hex, so these components must appear as
    // #8e8e90.
    options.underlineColor = QColor(0x8E, 0x8E, 0x90);
    EXPECT_EQ(
        inlineMarkdown(u"see [a](https://a.org)[b](https://b.org) **now**"_s, options),
        u"see <u><font color=\"#8e8e90\">a</font></u><u><font color=\"#8e8e90\">b</font></u> <b>now</b>"_s);
    // The link options must leave text without links untouched.
    EXPECT_EQ(inlineMarkdown(u"no links"_s, options), u"no links"_s);
}

TEST(InlineMarkdown, DeepNestingStaysBounded) {
    QString text;
    for (int i = 0; i < 200; ++i)
        text += u"[*"_s;
    text += u"x"_s;
    for (int i = 0; i < 200; ++i)
        text += u"*](https://e.org)"_s;
    // The exact markup at 200 levels is left open; the checks ask that the call returns, that the
    // innermost x survives and that no picture tag appears.
    const QString styled = inlineMarkdown(text);
    EXPECT_FALSE(styled.contains(u"<img"_s));
    EXPECT_TRUE(styled.contains(u"x"_s));
}
