// The command line of the share program.

#include "share-extension/ShareArguments.h"

#include <gtest/gtest.h>

namespace tarvik::share::test {
namespace {

using Kind = SharedItem::Kind;

QString q(const char* text) {
    return QString::fromUtf8(text);
}

// The loop below parses each row separately. A refused row must also leave an error text, so a
// parser that only flags failure would not pass.
TEST(ShareArgumentsTest, Table) {
    struct Case {
        const char* name;
        QStringList arguments;
        std::vector<SharedItem> items; // when valid
        // The initialisers are positional and a row may stop early: by default it stands for a
        // valid command line that does not ask for help. The help row has to spell out `valid`
        // too, because `help` comes after it.
        bool valid = true;
        bool help = false;
    };
    const std::vector<Case> cases{
        {"nothing", {}, {}},
        {"files in order",
         {q("a.png"), q("/tmp/b c.pdf")},
         {{Kind::file, q("a.png")}, {Kind::file, q("/tmp/b c.pdf")}}},
        {"a link",
         {q("--url"), q("https://example.com/x?y=1")},
         {{Kind::url, q("https://example.com/x?y=1")}}},
        {"a link after =", {q("--url=http://localhost:8080/")}, {{Kind::url, q("http://localhost:8080/")}}},
        {"a text", {q("--text"), q("hello there")}, {{Kind::text, q("hello there")}}},
        {"a text that looks like an option", {q("--text"), q("--url")}, {{Kind::text, q("--url")}}},
        {"an empty text", {q("--text=")}, {{Kind::text, QString()}}},
        {"standard input", {q("-")}, {{Kind::standardInput, QString()}}},
        {"a mix keeps its order",
         {q("one.txt"), q("--url"), q("https://a.example"), q("-"), q("--text"), q("t"), q("two.jpg")},
         {{Kind::file, q("one.txt")},
          {Kind::url, q("https://a.example")},
          {Kind::standardInput, QString()},
          {Kind::text, q("t")},
          {Kind::file, q("two.jpg")}}},
        {"-- ends the options",
         {q("--"), q("--url"), q("-")},
         {{Kind::file, q("--url")}, {Kind::file, q("-")}}},
        {"help", {q("--help")}, {}, true, true},
        {"a link without its value", {q("--url")}, {}, false},
        {"a text without its value", {q("a.txt"), q("--text")}, {}, false},
        {"a link that is not a web link", {q("--url"), q("file:///etc/passwd")}, {}, false},
        {"a link without a host", {q("--url"), q("https://")}, {}, false},
        {"a bare word as link", {q("--url"), q("example")}, {}, false},
        {"standard input twice", {q("-"), q("-")}, {}, false},
        {"an unknown option", {q("--verbose")}, {}, false},
        {"an empty file name", {q("")}, {}, false},
    };
    for (const Case& c : cases) {
        const ShareArguments parsed = parseShareArguments(c.arguments);
        // The parser's own error text goes into the failure message, so a row refused by surprise
        // shows the reason.
        EXPECT_EQ(parsed.isValid(), c.valid) << c.name << ": " << parsed.error.toStdString();
        EXPECT_EQ(parsed.showHelp, c.help) << c.name;
        // Items are compared as whole lists, so order and number count as well. What a refused
        // parse leaves in `items` is not fixed by this test.
        if (c.valid)
            EXPECT_EQ(parsed.items, c.items) << c.name;
        else
            EXPECT_FALSE(parsed.error.isEmpty()) << c.name;
    }
}

} // namespace
} // namespace tarvik::share::test
