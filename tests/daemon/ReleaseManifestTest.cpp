// The strict manifest reader, the check result and the manifest addresses.

#include "release/JsonOut.h"
#include "release/ManifestFetch.h"
#include "release/ManifestReader.h"

#include <gtest/gtest.h>

using namespace tarvikd::release;

namespace {

const std::string kFull = R"({
  "product": "tarvik-linux", "channel": "stable", "version": "1.4.0", "build": 140,
  "commit": "abc123", "published_at": "2026-01-02T03:04:05Z", "notes_url": "https://example.test/notes",
  "min_build": 100, "rollout": 50,
  "artifacts": {"linux-x86_64": {"url": "https://example.test/a.zip", "sha256": "ab12", "size": 1234}}
})";

std::string with_member(const std::string& member) {
    return R"({"product":"p","channel":"c","version":"v","build":1,"artifacts":{}, )" + member + "}";
}

TEST(ManifestReader, ReadsAFullManifestInAnyOrder) {
    const auto m = parse_manifest(kFull);
    ASSERT_TRUE(m.ok()) << m.error();
    EXPECT_EQ(m->product, "tarvik-linux");
    EXPECT_EQ(m->build, 140u);
    EXPECT_EQ(m->commit, "abc123");
    EXPECT_EQ(m->min_build, 100u);
    EXPECT_EQ(m->rollout, 50);
    ASSERT_EQ(m->artifacts.count("linux-x86_64"), 1u);
    EXPECT_EQ(m->artifacts.at("linux-x86_64"), (Artifact{"https://example.test/a.zip", "ab12", 1234}));

    const auto reordered = parse_manifest(R"({"artifacts": {"linux-x86_64": {"size": 1234, "sha256": "ab12",
        "url": "https://example.test/a.zip"}}, "rollout": 50, "min_build": 100,
        "notes_url": "https://example.test/notes", "published_at": "2026-01-02T03:04:05Z", "commit": "abc123",
        "build": 140, "version": "1.4.0", "channel": "stable", "product": "tarvik-linux"})");
    ASSERT_TRUE(reordered.ok()) << reordered.error();
    EXPECT_EQ(*reordered, *m);

    const auto array_form =
        parse_manifest(R"(["tarvik-linux","stable","1.4.0",140,"abc123","2026-01-02T03:04:05Z",
        "https://example.test/notes",100,50,{"linux-x86_64":["https://example.test/a.zip","ab12",1234]}])");
    ASSERT_TRUE(array_form.ok()) << array_form.error();
    EXPECT_EQ(*array_form, *m);
}

TEST(ManifestReader, OptionalsAbsentOrNullAndDefaults) {
    for (const std::string& text :
         {with_member(R"("x":0)"),
          with_member(
              R"("commit":null,"published_at":null,"notes_url":null,"min_build":null,"rollout":null)")}) {
        const auto m = parse_manifest(text);
        ASSERT_TRUE(m.ok()) << m.error();
        EXPECT_FALSE(m->commit || m->published_at || m->notes_url || m->min_build || m->rollout);
    }
    const auto m = parse_manifest(R"({"product":"p","channel":"c","version":"v","build":1,
        "artifacts":{"a":{"url":"u","sha256":"s"},"b":{"url":"u1","sha256":"s1"},"b":{"url":"u2","sha256":"s2"}},
        "signature":{"deep":[{"x":[1,2,{"y":null}]}]},"changelog":[{"a":1.5e3}]})");
    ASSERT_TRUE(m.ok()) << m.error();
    EXPECT_EQ(m->artifacts.at("a").size, 0u);
    EXPECT_EQ(m->artifacts.at("b").url, "u2"); // the later entry replaces the earlier
    EXPECT_EQ(parse_manifest(with_member(R"("rollout":255)"))->rollout, 255);
    EXPECT_EQ(parse_manifest(with_member(R"("min_build":18446744073709551615)"))->min_build, UINT64_MAX);
    EXPECT_TRUE(parse_manifest(kFull + "\n \t\r\n").ok());
    EXPECT_EQ(
        parse_manifest(
            R"({"product":"\u00e9\ud83d\ude00\n","channel":"c","version":"v","build":1,"artifacts":{}})")
            ->product,
        "\xC3\xA9\xF0\x9F\x98\x80\n");
}

TEST(ManifestReader, RefusesWhatTheFormatDoesNotAllow) {
    struct Case {
        std::string text;
        std::string expected; // without the position
    };
    const std::string base = R"({"product":"p","channel":"c","version":"v",)";
    const Case cases[] = {
        {base + R"("build":"42","artifacts":{}})", "invalid type: string \"42\", expected u64"},
        {base + R"("build":12.0,"artifacts":{}})", "invalid type: floating point `12.0`, expected u64"},
        {base + R"("build":1e2,"artifacts":{}})", "invalid type: floating point `1e2`, expected u64"},
        {base + R"("build":-1,"artifacts":{}})", "invalid value: integer `-1`, expected u64"},
        {base + R"("build":18446744073709551616,"artifacts":{}})",
         "invalid value: integer `18446744073709551616`, expected u64"},
        {base + R"("build":true,"artifacts":{}})", "invalid type: boolean `true`, expected u64"},
        {base + R"("build":null,"artifacts":{}})", "invalid type: null, expected u64"},
        {with_member(R"("rollout":256)"), "invalid value: integer `256`, expected u8"},
        {with_member(R"("rollout":300)"), "invalid value: integer `300`, expected u8"},
        {with_member(R"("notes_url":5)"), "invalid type: integer `5`, expected a string"},
        {with_member(R"("version":"again")"), "duplicate field `version`"},
        {R"({"product":"p","channel":"c","version":"v","build":1})", "missing field `artifacts`"},
        {R"({"channel":"c","build":1})", "missing field `product`"},
        {R"({"product":"p","channel":"c","build":1,"artifacts":{}})", "missing field `version`"},
        {base + R"("build":1,"artifacts":[]})", "invalid type: sequence, expected a map"},
        {base + R"("build":1,"artifacts":{"x":{"sha256":"s"}}})", "missing field `url`"},
        {base + R"("build":1,"artifacts":{"x":{"url":"u"}}})", "missing field `sha256`"},
        {base + R"("build":1,"artifacts":{"x":{"url":"u","url":"v","sha256":"s"}}})",
         "duplicate field `url`"},
        {base + R"("build":1,"artifacts":{"x":{"url":"u","sha256":"s","size":1.5}}})",
         "invalid type: floating point `1.5`, expected u64"},
        {base + R"("build":1,"artifacts":{"x":"u"}})",
         "invalid type: string \"u\", expected struct Artifact"},
        {base + R"("build":1,"artifacts":{"x":["u"]}})",
         "invalid length 1, expected struct Artifact with 3 elements"},
        {base + R"("build":1,"artifacts":{"x":["u","s",1,2]}})", "trailing characters"},
        {R"(["p","c","v",1])", "invalid length 4, expected struct Manifest with 10 elements"},
        {R"("manifest")", "invalid type: string \"manifest\", expected struct Manifest"},
        {with_member(R"("x":1)") + "{}", "trailing characters"},
        {with_member(R"("x":1)") + " x", "trailing characters"},
        {"", "EOF while parsing a value"},
        {base + R"("build":01,"artifacts":{}})", "invalid number"},
        {base + R"("build":1,"artifacts":{},})", "trailing comma"},
        {R"({"product":"a)"
         "\x01"
         R"("})",
         "control character (\\u0000-\\u001F) found while parsing a string"},
        {R"({"product":")"
         "\xff"
         R"("})",
         "invalid unicode code point"},
    };
    for (const auto& c : cases) {
        const auto r = parse_manifest(c.text);
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.error().substr(0, c.expected.size()), c.expected) << c.text << "\n" << r.error();
        EXPECT_NE(r.error().find(" at line "), std::string::npos) << r.error();
    }
}

TEST(ManifestReader, NamesThePositionOfTheFault) {
    const auto r =
        parse_manifest("{\"product\":\"p\",\n\"channel\":\"c\",\n\"version\":\"v\",\"version\":\"w\"}");
    EXPECT_EQ(r.error(), "duplicate field `version` at line 3 column 24");
}

TEST(ManifestReader, NestingLimitCoversIgnoredValues) {
    const auto nested = [](int levels) { // the manifest object is the first level
        return with_member("\"deep\":" + std::string(static_cast<std::size_t>(levels - 1), '[') +
                           std::string(static_cast<std::size_t>(levels - 1), ']'));
    };
    EXPECT_TRUE(parse_manifest(nested(127)).ok()) << parse_manifest(nested(127)).error();
    const auto deep = parse_manifest(nested(128));
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error().rfind("recursion limit exceeded at line 1", 0), 0u) << deep.error();
}

TEST(ManifestCheck, ResultObjectHasEveryMemberSorted) {
    const auto m = *parse_manifest(kFull);
    EXPECT_EQ(
        JsonValue(check_result_json(m, 139, "linux-x86_64")).dump(),
        R"({"artifact":{"sha256":"ab12","size":1234,"url":"https://example.test/a.zip"},"build":140,)"
        R"("channel":"stable","current_build":139,"min_build":100,"notes_url":"https://example.test/notes",)"
        R"("platform":"linux-x86_64","product":"tarvik-linux","update_available":true,"version":"1.4.0"})");
    const auto bare = *parse_manifest(with_member(R"("x":null)"));
    EXPECT_EQ(
        JsonValue(check_result_json(bare, 0, "nowhere")).dump(),
        R"({"artifact":null,"build":1,"channel":"c","current_build":0,"min_build":null,"notes_url":null,)"
        R"("platform":"nowhere","product":"p","update_available":false,"version":"v"})");

    struct Case {
        std::uint64_t current;
        std::string platform;
        bool update;
    };
    for (const auto& c : {Case{139, "linux-x86_64", true}, Case{140, "linux-x86_64", false},
                          Case{141, "linux-x86_64", false}, Case{0, "linux-aarch64", false}})
        EXPECT_EQ(
            JsonValue(check_result_json(m, c.current, c.platform)).dump().find("\"update_available\":true") !=
                std::string::npos,
            c.update)
            << c.current << " " << c.platform;
}

TEST(ManifestCheck, Addresses) {
    for (const char* base : {"https://r.example", "https://r.example/", "https://r.example///"})
        EXPECT_EQ(manifest_url(base, "tarvik-mac", "edge"),
                  "https://r.example/channels/tarvik-mac/edge.json");
}

TEST(JsonOut, EscapesAndKeepsOutputValid) {
    JsonObject o;
    o["z"] = "quote\" backslash\\ tab\t nl\n ctl\x01 \xC3\xA9";
    o["a"] = "bad \xff utf8";
    o["m"] = nullptr;
    EXPECT_EQ(JsonValue(o).dump(), "{\"a\":\"bad \xEF\xBF\xBD utf8\",\"m\":null,"
                                   "\"z\":\"quote\\\" backslash\\\\ tab\\t nl\\n ctl\\u0001 \xC3\xA9\"}");
}

} // namespace
