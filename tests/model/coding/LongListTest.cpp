/*
 * Checks findLongList, which finds the longest list in a JSON text and the ends of its elements,
 * against a plain reference that reads one byte at a time. Hand-written cases pin both the
 * reference and the scans this machine can run; generated documents then compare those scans with
 * the reference on larger input. Results are compared as text from describe, so a failure prints
 * the offsets. A change to the search rules has to be made in the reference as well, or the
 * comparison fails.
 */
#include "model/coding/LongList.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace tarvik::model::detail;

namespace {

// The same search, a byte at a time.
std::optional<LongList> byteByByte(std::string_view b, std::size_t minBytes, std::size_t listDepth) {
    // One container still open: the offset of its bracket, the number of containers opened before
    // it in the whole text, and, for a list, the offsets of its commas so far.
    struct Open {
        std::size_t at;
        std::size_t before;
        bool list;
        std::vector<std::uint32_t> ends;
    };
    std::vector<Open> open;
    std::size_t containers = 0;
    std::optional<LongList> best;
    bool inText = false;
    bool escaped = false;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const char c = b[i];
        if (inText) {
            // An escaped byte is skipped whatever it is, so in \\" the second backslash is used up
            // and the quote does end the text.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inText = false;
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            // The counter runs over lists and objects alike and never goes down: in
            // {"x":[1,2],"y":[3,45678]} the second list has 2 containers before it, the object and
            // the first list.
            open.push_back({i, containers++, c == '[', {}});
        } else if (c == ']' || c == '}') {
            if (open.empty())
                return std::nullopt;
            Open o = std::move(open.back());
            open.pop_back();
            // After the pop, the stack size is the number of containers around this one; listDepth
            // 0 therefore admits only a list at the top. Deeper containers are dropped here,
            // before their closing bracket is compared with the opening one.
            if (open.size() > listDepth)
                continue;
            if (o.list != (c == ']'))
                return std::nullopt;
            if (!o.list)
                continue;
            // The closing bracket ends the last element, so it is added unless the list holds
            // nothing but blanks: "[ 7 ]" has the one end 4, "[ \n ]" has none. The ends thus
            // number the same as the elements.
            if (!o.ends.empty() ||
                b.substr(o.at + 1, i - o.at - 1).find_first_not_of(" \n\r\t") != std::string::npos)
                o.ends.push_back(static_cast<std::uint32_t>(i));
            // The length counts both brackets, so [1,2] is 5 bytes. The strict comparison keeps
            // the first of two equally long lists, while an outer list, which closes later,
            // replaces a shorter one inside it.
            if (i - o.at + 1 >= minBytes && (!best || i - o.at > best->close - best->open))
                best = LongList{o.at, i, o.before, std::move(o.ends)};
        } else if (c == ',' && !open.empty() && open.back().list) {
            // A comma belongs to the innermost open container, so those between an object's
            // members are not taken for ends of the list around it.
            open.back().ends.push_back(static_cast<std::uint32_t>(i));
        }
    }
    // A list already found is given up when the text ends inside a container or a string.
    if (!open.empty() || inText)
        return std::nullopt;
    return best;
}

// Turns a result into one comparable line that covers every value checked, with "none" for no
// list.
std::string describe(const std::optional<LongList>& list) {
    if (!list)
        return "none";
    std::string out = "[" + std::to_string(list->open) + ", " + std::to_string(list->close) + "] after " +
                      std::to_string(list->containersBefore) + ", ends";
    for (const auto end : list->ends)
        out += " " + std::to_string(end);
    return out;
}

// Every way the scan has of looking at the bytes; those the machine cannot run are passed over.
constexpr LongListScan kScans[] = {LongListScan::fastest, LongListScan::bytes, LongListScan::sse2,
                                   LongListScan::avx2, LongListScan::avx512};

// Valid JSON whose texts are full of what the scan looks for: quotes and runs of backslashes of every
// length, brackets and commas, across the edges of its 64-byte blocks.
class Documents {
  public:
    // The seed alone drives the generator, so the seed printed with a failure leads back to the
    // document in the same build.
    explicit Documents(unsigned seed)
        : m_random(seed) {}

    std::string value(int depth) {
        // Beyond depth 5 only texts are made, which ends the recursion. Otherwise the odds are two
        // in six for a text, one for a number, one for a list and two for an object.
        switch (depth > 5 ? 0 : pick(6)) {
        case 0:
        case 1:
            return text();
        case 2:
            return std::to_string(pick(100000)) + (pick(2) ? ".5e-3" : "");
        case 3: {
            std::string out = "[";
            for (int i = 0, n = pick(6); i < n; ++i)
                out += (i ? "," : "") + space() + value(depth + 1) + space();
            // The blanks before the bracket also occur with no elements, which yields lists of
            // blanks only.
            return out + space() + "]";
        }
        default: {
            std::string out = "{";
            for (int i = 0, n = pick(5); i < n; ++i)
                out += (i ? "," : "") + text() + ":" + space() + value(depth + 1);
            return out + "}";
        }
        }
    }

  private:
    // Gives 0 to n - 1; n must be above zero, since it is the divisor.
    int pick(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }
    std::string space() { return std::string(static_cast<std::size_t>(pick(3) == 0 ? pick(4) : 0), ' '); }
    std::string text() {
        static const char* const parts[] = {"a",       "[",        "]",         "{", "}",    ",",
                                            "\\\"",    "\\\\",     "\\\\\\\"",  "é", "日本", "\\n",
                                            "\\u005c", "\\\\\\\\", "xyzxyzxyz", " "};
        std::string out = "\"";
        for (int i = 0, n = pick(40); i < n; ++i)
            out += parts[pick(static_cast<int>(std::size(parts)))];
        return out + "\"";
    }
    std::mt19937 m_random;
};

TEST(LongList, FindsTheLongestListAndItsElementsEnds) {
    struct Case {
        std::string json;
        std::size_t listDepth;
        std::size_t minBytes;
        std::optional<LongList> expected;
    };
    const Case cases[] = {
        {R"({"a":[1,2,3]})", 1, 1, LongList{5, 11, 1, {7, 9, 11}}},
        // Texts that hold brackets, commas and quotes, escaped or not, are no part of the structure.
        {R"(["[,]","\"],",{"k":"}\\"},"\\\\"])", 0, 1, LongList{0, 32, 0, {6, 13, 25, 32}}},
        {"[]", 0, 1, LongList{0, 1, 0, {}}},
        {"[ \n ]", 0, 1, LongList{0, 4, 0, {}}},
        {"[ 7 ]", 0, 1, LongList{0, 4, 0, {4}}},
        // The longest wins, the first of two as long.
        {R"([[1,2],[3]])", 0, 1, LongList{0, 10, 0, {6, 10}}},
        {R"({"x":[1,2],"y":[3,4],"z":[5]})", 1, 1, LongList{5, 9, 1, {7, 9}}},
        // None shorter than asked, nor opening deeper than the levels looked at.
        {R"({"x":[1,2],"y":[3,45678]})", 1, 6, LongList{15, 23, 2, {17, 23}}},
        {R"({"x":[1,2]})", 1, 100, std::nullopt},
        {R"({"a":{"b":{"c":[1,2]}}})", 2, 1, std::nullopt},
        {R"({"a":{"b":{"c":[1,2]}}})", 3, 1, LongList{15, 19, 3, {17, 19}}},
        // Bytes the scan cannot vouch for.
        {"[1,2", 0, 1, std::nullopt},
        {"[1,2]]", 0, 1, std::nullopt},
        {"[1}", 0, 1, std::nullopt},
        {R"(["abc])", 0, 1, std::nullopt},
        {R"(["ab\"])", 0, 1, std::nullopt},
    };
    // The reference is held to the written results first; otherwise a mistake shared by it and the
    // scans would go unnoticed in the generated comparison.
    for (const auto& c : cases) {
        EXPECT_EQ(describe(byteByByte(c.json, c.minBytes, c.listDepth)), describe(c.expected)) << c.json;
        for (const auto scan : kScans) {
            if (machineRuns(scan)) {
                EXPECT_EQ(describe(findLongList(c.json, c.minBytes, c.listDepth, 256, scan)),
                          describe(c.expected))
                    << static_cast<int>(scan) << ": " << c.json;
            }
        }
    }
}

// The bound is the last-but-one argument: three levels pass a bound of 3, four don't. The
// reference has no such bound, so this is tested apart.
TEST(LongList, NestingThatMayPassTheBoundIsRefused) {
    for (const auto scan : kScans) {
        if (!machineRuns(scan))
            continue;
        EXPECT_TRUE(findLongList("[[[1]]]", 1, 0, 3, scan)) << static_cast<int>(scan);
        EXPECT_FALSE(findLongList("[[[[1]]]]", 1, 0, 3, scan)) << static_cast<int>(scan);
    }
}

TEST(LongList, ReadsAsTheBytesOneByOne) {
    // Many documents, each a list of values at the top, in an object, and two objects deep, for each
    // depth the search looks to.
    for (unsigned seed = 1; seed <= 150; ++seed) {
        Documents documents(seed);
        std::string list = "[";
        for (int i = 0; i < 40; ++i)
            list += (i ? "," : "") + documents.value(1);
        list += "]";
        // The same list sits inside 0, 1 and 2 containers. With depth 0 the second and third
        // shapes must give none, as a top-level object leaves no list shallow enough.
        const std::string shapes[] = {
            list,
            R"({"head":)" + documents.value(2) + R"(,"items":)" + list + "}",
            R"({"assets":{"changed":)" + list + R"(,"removed":[]},"tail":)" + documents.value(1) + "}",
        };
        for (const auto& json : shapes)
            for (std::size_t depth = 0; depth <= 3; ++depth)
                for (std::size_t minBytes : {std::size_t{1}, json.size() / 4}) {
                    const auto expected = describe(byteByByte(json, minBytes, depth));
                    for (const auto scan : kScans) {
                        if (machineRuns(scan)) {
                            ASSERT_EQ(describe(findLongList(json, minBytes, depth, 256, scan)), expected)
                                << "scan " << static_cast<int>(scan) << ", seed " << seed << ", depth "
                                << depth << ": " << json;
                        }
                    }
                }
    }
}

TEST(LongList, AnElementLiesBetweenItsSeparators) {
    // Elements keep the blanks around them, and the nested [2] adds no separator of its own.
    const std::string json = R"({"l":[ 1 ,{"a":[2]}, "x" ]})";
    const auto list = findLongList(json, 1, 1, 256);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(list->element(json, 0), " 1 ");
    EXPECT_EQ(list->element(json, 1), R"({"a":[2]})");
    EXPECT_EQ(list->element(json, 2), R"( "x" )");
}

} // namespace
