// The item form's pure rules: field lists, titles, audience, prefill, validity, what is gathered,
// and the file field's tables.
#include "FormFixtures.h"

#include "providers/forms/FormRules.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvik::providers::testing {
namespace {

using namespace forms;

QString q(const char* t) {
    return QString::fromUtf8(t);
}

// Reduces a list to its ids in order, so comparisons check both which fields are present and their
// sequence.
std::vector<QString> ids(const Fields& fields) {
    std::vector<QString> out;
    for (const auto& f : fields)
        out.push_back(f.id);
    return out;
}

// formFields picks the list for the mode, and displayFields and visibleFields then split it: a
// header goes only to the first, inputs only to the second, and the sign-in field to neither.
TEST(FormRulesTest, FieldListsFollowTheModeAndTheSignIn) {
    auto title = field("title", Kind::text, true);
    auto body = field("body", Kind::code);
    auto header = field("head", Kind::header);
    auto type = assetType("issue", "Issue", Fields{header, oauthField("github"), title, body});
    const auto create = AssetFormMode::create();
    const auto edit = AssetFormMode::edit(q("i1"), {});
    EXPECT_TRUE(hasOAuthField(formFields(type, create)));
    EXPECT_EQ(ids(displayFields(formFields(type, create))), std::vector<QString>{q("head")});
    // Beside a sign-in in create mode only required fields show.
    EXPECT_EQ(ids(visibleFields(formFields(type, create), {}, create)), std::vector<QString>{q("title")});
    EXPECT_EQ(ids(visibleFields(formFields(type, edit), {}, edit)),
              (std::vector<QString>{q("title"), q("body")}));

    // An edit definition without a field list falls back to the create fields; with one it wins.
    type = assetType("issue", "Issue", Fields{title}, std::nullopt, true);
    EXPECT_EQ(ids(formFields(type, edit)), std::vector<QString>{q("title")});
    type = assetType("issue", "Issue", Fields{title}, Fields{body});
    EXPECT_EQ(ids(formFields(type, edit)), std::vector<QString>{q("body")});
    EXPECT_EQ(ids(formFields(type, create)), std::vector<QString>{q("title")});
    // A type without any create or edit definition yields an empty list instead of failing.
    api::ProviderAssetType bare;
    EXPECT_TRUE(formFields(bare, create).empty());

    // A condition on a field with no value hides; the exact value shows.
    auto extra = field("extra", Kind::text);
    // The match is case-sensitive: "advanced" leaves only the mode field, "Advanced" shows both.
    extra.visibleWhen = model::VisibleWhen{q("mode"), q("Advanced")};
    type = assetType("t", "T",
                     Fields{selectField("mode", {{"basic", "Basic"}, {"Advanced", "Advanced"}}), extra});
    EXPECT_EQ(ids(visibleFields(formFields(type, create), {}, create)), std::vector<QString>{q("mode")});
    EXPECT_EQ(visibleFields(formFields(type, create), {{q("mode"), q("advanced")}}, create).size(), 1u);
    EXPECT_EQ(visibleFields(formFields(type, create), {{q("mode"), q("Advanced")}}, create).size(), 2u);
}

// The create texts can be overridden by the type's button label and subtitle, while the edit texts
// ignore both. The audience falls through four levels: the user's pick, the loaded one, the
// provider's default, then the sign-in type.
TEST(FormRulesTest, TitlesAndAudience) {
    auto type = assetType("repo", "Repository", Fields{});
    const auto provider = providerRecord("github");
    const auto create = AssetFormMode::create();
    const auto edit = AssetFormMode::edit(q("r1"), {});
    EXPECT_EQ(formTitle(type, create), q("Add Repository"));
    EXPECT_EQ(formTitle(type, edit), q("Edit Repository"));
    EXPECT_EQ(headerTitle(provider, type, create), q("Add GitHub"));
    EXPECT_EQ(headerTitle(provider, type, edit), q("GitHub"));
    // Without a sign-in or a button subtitle there is no subtitle at all, rather than an empty
    // one.
    EXPECT_FALSE(headerSubtitle(provider, type, create, false));
    EXPECT_EQ(headerSubtitle(provider, type, create, true),
              q("Sign in with your GitHub account to access your data."));
    type.crud->create->buttonLabel = q("New Repo");
    type.crud->create->buttonSubtitle = q("Starts empty");
    EXPECT_EQ(formTitle(type, create), q("New Repo"));
    EXPECT_EQ(formTitle(type, edit), q("Edit Repository"));
    EXPECT_EQ(headerTitle(provider, type, create), q("New Repo"));
    EXPECT_EQ(headerTitle(provider, type, edit), q("GitHub"));
    // The type's own subtitle wins over the sign-in sentence, even though the sign-in flag is
    // true.
    EXPECT_EQ(headerSubtitle(provider, type, create, true), q("Starts empty"));
    EXPECT_FALSE(headerSubtitle(provider, type, edit, true));

    auto oauthProvider = provider;
    oauthProvider.authType = q("oauth");
    // Each line adds one source that must beat those below it. Oauth alone gives "mine", a
    // provider default of "shared" overrides that, a loaded "mine" overrides the default, and a
    // picked "shared" overrides them all.
    EXPECT_EQ(effectiveAudience({}, std::nullopt, provider), q("shared"));
    EXPECT_EQ(effectiveAudience({}, std::nullopt, oauthProvider), q("mine"));
    oauthProvider.defaultAudience = q("shared");
    EXPECT_EQ(effectiveAudience({}, std::nullopt, oauthProvider), q("shared"));
    EXPECT_EQ(effectiveAudience({}, q("mine"), oauthProvider), q("mine"));
    EXPECT_EQ(effectiveAudience(q("shared"), q("mine"), oauthProvider), q("shared"));
}

TEST(FormRulesTest, Prefill) {
    auto named = field("name", Kind::text);
    auto withDefault = field("branch", Kind::text);
    withDefault.defaultValue = q("main");
    auto emptyDefault = field("note", Kind::text);
    emptyDefault.defaultValue = QString();
    const Fields fields{named, withDefault, emptyDefault,
                        selectField("size", {{"s", "Small"}, {"l", "Large"}}), selectField("none", {})};
    const auto values = prefill(fields, AssetFormMode::create(), q("github"), q("desk.local"));
    // Fields with nothing to offer get no key: name has no default, note has an empty one, and the
    // last select has no options. The size select takes its first option, "s".
    EXPECT_EQ(values, (Values{{q("branch"), q("main")}, {q("size"), q("s")}}));
    // Only the macos provider fills the name from the host, with .local removed; github above left
    // it out for a similar host.
    EXPECT_EQ(prefill(fields, AssetFormMode::create(), q("macos"), q("Ada's desk.local")).at(q("name")),
              q("Ada's desk"));
    // A default set on the field comes before the host name.
    named.defaultValue = q("Studio Mac");
    EXPECT_EQ(prefill({named}, AssetFormMode::create(), q("macos"), q("desk.local")).at(q("name")),
              q("Studio Mac"));
    // Edit mode: only the item's values.
    EXPECT_EQ(prefill(fields, AssetFormMode::edit(q("i"), {{q("title"), q("x")}}), q("macos"), q("desk")),
              (Values{{q("title"), q("x")}}));
}

TEST(FormRulesTest, ValidityAndGathering) {
    auto title = field("title", Kind::text, true);
    auto secret = field("token", Kind::secret, true);
    auto site = field("site", Kind::url);
    const Fields fields{title, secret, site, field("displayName", Kind::text),
                        field("display_name", Kind::text)};
    const auto create = AssetFormMode::create();
    const auto edit = AssetFormMode::edit(q("i"), {});
    // The same values are judged in both modes, with one expected result for each.
    struct Case {
        Values values;
        bool create, edit;
    } cases[] = {
        {{}, false, false},
        {{{q("title"), q("   ")}, {q("token"), q("t")}}, false, false},
        {{{q("title"), q("A")}}, false, true}, // a blank secret keeps the stored one in edit mode
        {{{q("title"), q("A")}, {q("token"), q("t")}, {q("site"), q(" docs/start ")}}, true, true},
        {{{q("title"), q("A")}, {q("token"), q("t")}, {q("site"), q("http://[bad")}}, false, false},
    };
    // A title of spaces counts as missing in both modes. The optional site may hold a relative
    // address such as docs/start with spaces around it, but one that cannot be parsed blocks the
    // form in either mode.
    for (const auto& c : cases) {
        EXPECT_EQ(isValid(fields, c.values, create), c.create);
        EXPECT_EQ(isValid(fields, c.values, edit), c.edit);
    }
    EXPECT_TRUE(isValid({}, {}, create));

    // Gathering trims values, drops blank ones such as the token, and ignores keys that no field
    // declares, such as stray.
    auto gathered = gather(fields, {{q("title"), q("  A  ")},
                                    {q("token"), q("")},
                                    {q("site"), q(" https://x.test ")},
                                    {q("displayName"), q("Shown")},
                                    {q("display_name"), q("kept")},
                                    {q("stray"), q("not a field")}});
    // Taking the display name also removes its key, so calls on one object give different results:
    // displayName first, then display_name, then nothing. The order of these checks therefore
    // matters.
    EXPECT_EQ(takeDisplayName(gathered), q("Shown"));
    EXPECT_EQ(gathered,
              (boost::json::object{{"title", "A"}, {"site", "https://x.test"}, {"display_name", "kept"}}));
    EXPECT_EQ(takeDisplayName(gathered), q("kept"));
    EXPECT_FALSE(takeDisplayName(gathered));
}

TEST(FormRulesTest, FileFieldTables) {
    // Only the last suffix counts and its case does not: scan.PDF is a PDF, while x.tar.gz is
    // judged by gz alone and gets the general type, as does a name without a suffix.
    const std::pair<const char*, const char*> mimes[] = {{"scan.PDF", "application/pdf"},
                                                         {"a.jpeg", "image/jpeg"},
                                                         {"clip.m4v", "video/mp4"},
                                                         {"song.mp3", "audio/mpeg"},
                                                         {"README", "application/octet-stream"},
                                                         {"x.tar.gz", "application/octet-stream"}};
    for (const auto& [name, type] : mimes)
        EXPECT_EQ(mimeType(q(name)), q(type)) << name;

    // The value may be an address, a file name or a bare extension. A query is cut off before the
    // suffix is read, so clip.mp4?v=2 is still a video; "gif" alone counts as an extension, and an
    // unknown word gets the plain document.
    const std::pair<const char*, const char*> icons[] = {{"https://f.test/Report.PDF", "doc.richtext"},
                                                         {"https://f.test/clip.mp4?v=2", "video"},
                                                         {"archive.tar.gz", "doc"},
                                                         {"gif", "photo"},
                                                         {"report", "doc"},
                                                         {"voice.m4a", "waveform"}};
    for (const auto& [value, symbol] : icons)
        EXPECT_EQ(fileIcon(q(value)), q(symbol)) << value;
    // Unlike the icon lookup, the shown name keeps the query. A path with no named part falls back
    // to "File".
    EXPECT_EQ(fileName(q("https://f.test/a/clip.mp4?v=2")), q("clip.mp4?v=2"));
    EXPECT_EQ(fileName(q("///")), q("File"));

    // Percentages are cut, not rounded: 0.999 is 99.9 and shows 99%, so 100% appears only when the
    // work is complete. A value that is not a number shows as 0%.
    EXPECT_EQ(percentText(0.425), q("42%"));
    EXPECT_EQ(percentText(0.999), q("99%"));
    EXPECT_EQ(percentText(1.0), q("100%"));
    EXPECT_EQ(percentText(std::numeric_limits<double>::quiet_NaN()), q("0%"));

    EXPECT_FALSE(offersMedia(std::nullopt));
    EXPECT_FALSE(offersMedia(q("Image/*")));
    EXPECT_TRUE(offersMedia(q("video/*")));
    EXPECT_EQ(mediaNameFilters(q("image/*")).size(), 1u);
    EXPECT_TRUE(mediaNameFilters(q("video/mp4")).front().startsWith(q("Videos")));
    // One kind gives a single filter, but two kinds give three, so the list is more than one
    // filter per kind.
    EXPECT_EQ(mediaNameFilters(q("image/*,video/*")).size(), 3u);
}

} // namespace
} // namespace tarvik::providers::testing
