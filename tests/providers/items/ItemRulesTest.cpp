// The rules of a provider page that depend on its state alone.
#include "support/ProviderStage.h"

#include "providers/PluralNames.h"
#include "providers/items/ItemRules.h"
#include "providers/items/RowRules.h"

#include "model/assets/AssetTypeRegistry.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

namespace tarvik::providers::testing {
namespace {

using namespace rules;

// Checks the rules that turn providers, types, items and cells into texts, keys, routes and form
// values. Inputs are built by hand: typeWithParent and cell make the small ones, providerFrom
// reads a provider from JSON, and the results are compared directly, with no sheet drawn. Many
// tests loop over a table of cases and print the case on failure, so a new rule usually means a
// new row. One test also loads a type registry from a source of its own, because a catalogue's
// plural takes precedence over the derived one.
api::ProviderAssetType typeWithParent(std::optional<QString> parent) {
    api::ProviderAssetType type;
    type.id = q("issue");
    type.name = q("Issues");
    type.icon = q("exclamationmark.circle");
    type.parentType = std::move(parent);
    return type;
}

// The id doubles as the name. Type and external id stay optional because the rules must cope with
// cells that lack either one.
model::Asset cell(const char* id, std::optional<QString> type,
                  std::optional<QString> external = std::nullopt) {
    model::Asset a;
    a.id = q(id);
    a.name = q(id);
    a.type = std::move(type);
    a.externalId = std::move(external);
    return a;
}

// Empty pieces are skipped before the last is taken: "a..b." splits into a and b and gives b,
// while "..." has no piece left and gives an empty id, the same as a type without a parent.
TEST(ProviderItemRulesTest, ParentTypeIdTakesTheLastPieceAfterDots) {
    struct Case {
        std::optional<const char*> parent;
        const char* id;
    } cases[] = {{"store.folder", "folder"},
                 {"repository", "repository"},
                 {"a..b.", "b"},
                 {"...", ""},
                 {std::nullopt, ""}};
    for (const auto& c : cases) {
        const auto type = typeWithParent(c.parent ? std::optional(q(*c.parent)) : std::nullopt);
        EXPECT_EQ(parentTypeId(&type), q(c.id)) << (c.parent ? *c.parent : "none");
    }
    // A null type is allowed and counts as having no parent.
    EXPECT_EQ(parentTypeId(nullptr), QString());
}

TEST(ProviderItemRulesTest, ParentTitleAndIconComeFromTheParentTypeElseFallBack) {
    api::Provider provider = providerFrom(R"({"id": "gh", "name": "GitHub", "icon": "x", "color": "#000000",
        "requiresConnection": false, "connected": true,
        "assetTypes": [{"id": "repository", "name": "Repository", "icon": "folder"}]})");
    // The prefix is dropped before the lookup: "gh.repository" becomes "repository", which matches
    // the provider's type of that id and yields its name and icon.
    const auto known = typeWithParent(q("gh.repository"));
    EXPECT_EQ(parentTypeTitle(provider, &known), q("Repository"));
    EXPECT_EQ(parentTypeIcon(provider, &known), q("folder"));
    // The provider lists no such type, so the title is made from the id itself with each word
    // capitalised, and the icon is the general one.
    const auto unknown = typeWithParent(q("team drive"));
    EXPECT_EQ(parentTypeTitle(provider, &unknown), q("Team Drive"));
    EXPECT_EQ(parentTypeIcon(provider, &unknown), q("folder.badge.plus"));
    const auto none = typeWithParent(std::nullopt);
    EXPECT_EQ(parentTypeTitle(provider, &none), q("Parent"));

    // The prompt is put together from both names: the parent's title as it stands in the heading,
    // in lower case in the message, and in the plural on the button. The type's own name, Issues,
    // is put in lower case too.
    const auto prompt = parentPrompt(q("Add a "), provider, &known);
    EXPECT_EQ(prompt.title, q("Add a Repository First"));
    EXPECT_EQ(prompt.message, q("Add a repository to browse issues."));
    EXPECT_EQ(prompt.button, q("Go to Repositories"));
    // Without a type there is neither a parent nor a name to quote, so the message falls back to
    // the words parent and items.
    EXPECT_EQ(parentPrompt(q("Select a "), provider, nullptr).message, q("Add a parent to browse items."));
}

// The ending follows the last letters. A y after a consonant becomes ies, but after a vowel it
// only takes s, as in Keys and Days; s, x, ch and sh take es. Only the end of a name of several
// words changes. A name wholly in capitals gets its ending in capitals, so CATEGORY gives
// CATEGORIES, while v2 keeps a small s. An empty name stays empty instead of becoming a lone s.
TEST(ProviderItemRulesTest, TypeNamesTakeTheirEnglishPlural) {
    const std::pair<const char*, const char*> cases[] = {{"Repository", "Repositories"},
                                                         {"repository", "repositories"},
                                                         {"Key", "Keys"},
                                                         {"Day", "Days"},
                                                         {"Status", "Statuses"},
                                                         {"Inbox", "Inboxes"},
                                                         {"Branch", "Branches"},
                                                         {"Dish", "Dishes"},
                                                         {"Fax", "Faxes"},
                                                         {"Issue", "Issues"},
                                                         {"Pull Request", "Pull Requests"},
                                                         {"Team Drive", "Team Drives"},
                                                         {"API KEY", "API KEYS"},
                                                         {"CATEGORY", "CATEGORIES"},

                                                         {"Parent", "Parents"},
                                                         {"v2", "v2s"},
                                                         {"", ""}};
    for (const auto& [name, plural] : cases)
        EXPECT_EQ(pluralName(q(name)), q(plural)) << name;
}

// A catalogue of types that gives a plural name of its own.
class OneTypeSource : public model::AssetTypeSource {
  public:
    // Finishes without suspending. People is a plural that no ending rule would produce, so a test
    // can tell a name taken from the registry from a derived one.
    QCoro::Task<std::vector<model::ProviderDefinition>> fetchAssetTypes() override {
        model::AssetTypeDefinition person;
        person.id = q("person");
        person.name = q("Person");
        person.namePlural = q("People");
        model::ProviderDefinition gh;
        gh.id = q("gh");
        gh.name = q("GitHub");
        gh.assetTypes = {person};
        co_return std::vector<model::ProviderDefinition>{gh};
    }
};

TEST(ProviderItemRulesTest, TheGoToButtonTakesTheCataloguesPluralWhenItKnowsTheType) {
    model::AssetTypeRegistry registry(std::make_shared<OneTypeSource>());
    // The prompt is computed synchronously from what the registry already holds, so the load must
    // have finished before the first check.
    QCoro::waitFor(registry.load());
    api::Provider provider = providerFrom(R"({"id": "gh", "name": "GitHub", "icon": "x", "color": "#000000",
        "requiresConnection": false, "connected": true,
        "assetTypes": [{"id": "person", "name": "Person", "icon": "person"},
                       {"id": "repository", "name": "Repository", "icon": "folder"}]})");
    const auto ofPerson = typeWithParent(q("person"));
    const auto ofRepository = typeWithParent(q("repository"));
    EXPECT_EQ(parentPrompt(q("Add a "), provider, &ofPerson, &registry).button, q("Go to People"));
    // The same type without a registry shows the derived plural, so the registry argument alone
    // makes the difference.
    EXPECT_EQ(parentPrompt(q("Add a "), provider, &ofPerson).button, q("Go to Persons"));
    // The registry was loaded with the person type only. A type it does not know falls back to the
    // ending rule, even though a registry was passed.
    EXPECT_EQ(parentPrompt(q("Add a "), provider, &ofRepository, &registry).button, q("Go to Repositories"));
}

// A cell belongs to the provider when the part of its type before the first slash equals the
// provider's id. The slash is required: c2 with the bare type "docs" does not count, nor do c3 of
// another provider and c4 without a type.
TEST(ProviderItemRulesTest, CellsOfTheProviderCountByTheirTypeBeforeTheFirstSlash) {
    api::Provider provider = providerFrom(R"({"id": "docs", "name": "Docs", "icon": "x", "color": "#000000",
        "requiresConnection": false, "connected": true, "assetTypes": []})");
    const std::vector<model::Asset> cells{
        cell("c1", q("docs/page"), q("p9")),    cell("c2", q("docs")),
        cell("c3", q("other/page"), q("p7")),   cell("c4", std::nullopt),
        cell("c5", q("docs/database"), q("a")), cell("c6", q("docs/database")),
        cell("c7", q("docs/database"), q("b"))};
    // A counted cell can be found under its own id, under that id with the provider's prefix, and
    // under its external id if it has one: c1 yields c1, docs:c1 and p9.
    const auto keys = addedItemKeys(provider.id, cells);
    for (const char* key : {"c1", "p9", "docs:c1", "c5", "a", "docs:c6"})
        EXPECT_TRUE(keys.contains(q(key))) << key;
    for (const char* key : {"c2", "docs:c2", "c3", "p7", "c4"})
        EXPECT_FALSE(keys.contains(q(key))) << key;
    // These are the external ids of the docs/database cells, in the order of the cells. c6 has
    // that type but no external id, so it adds nothing.
    EXPECT_EQ(databaseIds(provider, cells), (std::vector<QString>{q("a"), q("b")}));

    // The parent "x.page" is reduced to "page" and joined to the provider's id, so docs/page is
    // looked for and only c1 fits; the x plays no part.
    const auto type = typeWithParent(q("x.page"));
    const auto parents = parentCells(provider, &type, cells);
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_EQ(parents[0]->id, q("c1"));
}

// The comparison is case-sensitive and knows no other words for yes, so "True" and "yes" leave an
// item unprotected.
TEST(ProviderItemRulesTest, OnlyTheExactTextTrueProtectsAnItem) {
    for (const auto& [value, protects] : std::vector<std::pair<const char*, bool>>{
             {"true", true}, {"True", false}, {"yes", false}, {"", false}}) {
        api::BrowsableItem item;
        item.metadata = std::map<QString, QString>{{q("protected"), q(value)}};
        EXPECT_EQ(isProtected(item), protects) << value;
    }
    // An item with no metadata at all is unprotected as well; the rule must not count on the map
    // being there.
    EXPECT_FALSE(isProtected(api::BrowsableItem{}));
}

// The key is the last non-empty piece between colons, so "gh::acc1:" gives acc1 and ":::" gives an
// empty key. An empty key, the word default and a key that starts with "default_" stand for
// default accounts; "defaults" lacks the underscore and is an ordinary account.
TEST(ProviderItemRulesTest, AccountKeysAndTheDefaultAccountsThatAreNotEdited) {
    struct Case {
        const char* id;
        const char* key;
        bool isDefault;
    } cases[] = {{"acc1", "acc1", false},
                 {"gh:acc1", "acc1", false},
                 {"gh::acc1:", "acc1", false},
                 {":::", "", true},
                 {"default", "default", true},
                 {"gh:default", "default", true},
                 {"gh:default_2", "default_2", true},
                 {"defaults", "defaults", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(accountKey(q(c.id)), q(c.key)) << c.id;
        // The default check is given the shortened key, not the full id, so the two rules are
        // tested in the order they are used here.
        EXPECT_EQ(isDefaultAccountKey(accountKey(q(c.id))), c.isDefault) << c.id;
    }
}

TEST(ProviderItemRulesTest, CellTypesAndTheCellThatStandsForAnItem) {
    EXPECT_EQ(cellTypeFor(q("gh"), q("tracker.issue")), q("gh/issue"));
    // Only the piece before the first dot is replaced by the provider's id, so "a.b.c" keeps
    // "b.c". This differs from parentTypeId, which would keep just the last piece.
    EXPECT_EQ(cellTypeFor(q("gh"), q("a.b.c")), q("gh/b.c"));
    EXPECT_EQ(cellTypeFor(q("gh"), q("account")), q("gh/account"));
    // Nothing follows the dot, and the empty rest is kept, which leaves a type ending in a slash.
    EXPECT_EQ(cellTypeFor(q("gh"), q("a.")), q("gh/"));

    const std::vector<model::Asset> cells{cell("c1", q("gh/issue")), cell("c2", q("gh/issue"), q("i2")),
                                          cell("c3", std::nullopt)};
    // An item's id is matched against external ids as well, so i2 finds c2 although no cell has
    // that id.
    EXPECT_EQ(cellForRemoval(cells, q("i2"))->id, q("c2"));
    // c1 has no external id, so it is found by its own id behind the provider's prefix, a form
    // that addedItemKeys hands out too.
    EXPECT_EQ(cellForRemoval(cells, q("gh:c1"))->id, q("c1"));
    EXPECT_EQ(cellForRemoval(cells, q("x")), nullptr);
    // The list shows the external id of each cell in order and nil where there is none, so c1
    // appears as nil rather than by its own id.
    EXPECT_EQ(assetNotFoundText(q("x"), cells), q("Asset not found. Looking for: x. Have: nil, i2, nil"));
}

TEST(ProviderItemRulesTest, GroupsAreTitledByTheirFirstItemAndSortedInPlainTextOrder) {
    auto item = [](const char* id, std::optional<QString> account, std::optional<QString> accountName,
                   std::optional<QString> database = std::nullopt) {
        api::BrowsableItem i;
        i.id = q(id);
        i.name = q(id);
        i.accountId = std::move(account);
        i.accountName = std::move(accountName);
        if (database)
            i.metadata = std::map<QString, QString>{{q("databaseName"), *database}};
        return i;
    };
    // Items 1 and 3 share account b, and the first one seen names the group, so "other" is not
    // used. Item 5 has no account and is titled by its databaseName, Notes. Item 6 has an account
    // but neither an account name nor a database name, which leaves the fixed title Database.
    const std::vector<api::BrowsableItem> items{item("1", q("b"), q("b")),
                                                item("2", q("A"), q("A")),
                                                item("3", q("b"), q("other")),
                                                item("4", q("a"), q("a")),
                                                item("5", std::nullopt, std::nullopt, q("Notes")),
                                                item("6", q("z"), std::nullopt)};
    std::vector<const api::BrowsableItem*> shown;
    for (const auto& i : items)
        shown.push_back(&i);
    auto groups = groupByAccount(shown);
    sortGroupsByTitle(groups);
    std::vector<QString> titles;
    for (const auto& g : groups)
        titles.push_back(g.title);
    // Plain text order puts capitals before small letters, so A, Database and Notes come before a
    // and b; an order that ignored case would put the two letters a side by side.
    EXPECT_EQ(titles, (std::vector<QString>{q("A"), q("Database"), q("Notes"), q("a"), q("b")}));
    // A group holds positions in the shown list, not item ids or pointers: items 1 and 3 sit at 0
    // and 2. The list must therefore keep its order for as long as the groups are used.
    EXPECT_EQ(groups.back().items, (std::vector<int>{0, 2}));
}

TEST(ProviderItemRulesTest, EmptyTextsAndPlaceholders) {
    const auto issues = typeWithParent(q("repository"));
    // The missing parent is reported before the search text: nothing can be listed until a
    // repository is selected, so "bug" is not mentioned.
    EXPECT_EQ(emptyStateText(&issues, q("bug"), std::nullopt), q("Select a repository"));
    EXPECT_EQ(emptyStateText(&issues, q("x y"), q("r1")), q("No results for \"x y\""));
    EXPECT_EQ(emptyStateText(&issues, QString(), q("r1")), q("No issues found"));
    // A null type needs no parent, so the text goes straight to the general wording.
    EXPECT_EQ(emptyStateText(nullptr, QString(), std::nullopt), q("No items found"));

    api::Provider provider = providerFrom(R"({"id": "gh", "name": "GitHub", "icon": "x", "color": "#000000",
        "requiresConnection": false, "connected": true, "assetTypes": []})");
    auto searchable = issues;
    searchable.hasSearch = true;
    // A type with hasSearch names the provider in the placeholder; without the flag the text
    // speaks of filtering and leaves the provider out.
    EXPECT_EQ(searchPlaceholder(provider, &searchable), q("Search GitHub issues..."));
    EXPECT_EQ(searchPlaceholder(provider, &issues), q("Filter issues..."));
    EXPECT_EQ(searchPlaceholder(provider, nullptr), q("Search..."));
}

// The account type's create method is looked at first: device_code and form each set their own
// flag. With no such method, an authType of oauth sets the third. The last two cases set no flag
// and differ only in their texts, so a qr_scan account ends in the wording about an API key.
TEST(ProviderItemRulesTest, TheConnectionPromptFollowsTheAccountCreateThenTheProvider) {
    struct Case {
        const char* json;
        bool deviceCode, accountForm, oauth;
        const char* title;
        const char* subtitle;
    } cases[] = {
        {R"({"id": "codex", "name": "Codex", "assetTypes": [{"id": "account", "name": "Account", "icon": "x",
            "crud": {"create": {"method": "device_code"}}}]})",
         true, false, false, "Connect Codex", "Connect your ChatGPT Pro or Plus account to use Codex models"},
        {R"({"id": "db", "name": "Base", "assetTypes": [{"id": "account", "name": "Account", "icon": "x",
            "crud": {"create": {"method": "form"}}}]})",
         false, true, false, "Connect Base", "Sign in with Base to browse your resources"},
        {R"({"id": "gh", "name": "GitHub", "authType": "oauth", "assetTypes": []})", false, false, true,
         "Connect GitHub", "Sign in with GitHub to browse your resources"},
        {R"({"id": "local", "name": "This Computer", "assetTypes": []})", false, false, false,
         "Configure This Computer", "Configure which device features to enable"},
        {R"({"id": "ai", "name": "OpenThing", "assetTypes": [{"id": "account", "name": "Account", "icon": "x",
            "crud": {"create": {"method": "qr_scan"}}}]})",
         false, false, false, "Connect OpenThing", "Add your API key to browse OpenThing resources"},
    };
    for (const auto& c : cases) {
        QByteArray json(c.json);
        // The fields that are the same in every case are put in front of "assetTypes", which
        // occurs once in each text. This keeps the table to what differs, and a new case must
        // contain that key too.
        json.replace("\"assetTypes\"",
                     "\"icon\": \"i\", \"color\": \"#111111\", \"requiresConnection\": true, "
                     "\"connected\": false, \"assetTypes\"");
        const auto prompt = connectionPrompt(providerFrom(json.constData()));
        EXPECT_EQ(prompt.deviceCode, c.deviceCode) << c.title;
        EXPECT_EQ(prompt.accountForm, c.accountForm) << c.title;
        EXPECT_EQ(prompt.oauth, c.oauth) << c.title;
        EXPECT_EQ(prompt.title, q(c.title));
        EXPECT_EQ(prompt.subtitle, q(c.subtitle));
    }
}

TEST(ProviderItemRulesTest, CreateRoutesAndOAuthNames) {
    // Leaving instant out is a case of its own: it stays unset, which must be treated like false.
    auto create = [](const char* method, std::optional<bool> instant = std::nullopt) {
        model::AssetTypeCreate c;
        c.method = q(method);
        c.instant = instant;
        return c;
    };
    // The method picks the route, and a form has a further choice: it is created at once only when
    // instant is true and the type is known, otherwise the form sheet opens. No create entry and
    // an unknown method both end at the connection sheet, so a method added on the server still
    // leads somewhere.
    struct Case {
        std::optional<model::AssetTypeCreate> create;
        bool hasType;
        CreateRoute route;
    } cases[] = {{std::nullopt, true, CreateRoute::connectionSheet},
                 {create("qr_scan"), true, CreateRoute::qrScanSheet},
                 {create("device_code"), true, CreateRoute::deviceAuthSheet},
                 {create("oauth"), true, CreateRoute::oauthSheet},
                 {create("form", true), true, CreateRoute::instantCreate},
                 {create("form", true), false, CreateRoute::formSheet},
                 {create("form", false), true, CreateRoute::formSheet},
                 {create("form"), true, CreateRoute::formSheet},
                 {create("file_upload"), true, CreateRoute::fileImporter},
                 {create("carrier_pigeon"), true, CreateRoute::connectionSheet}};
    for (const auto& c : cases)
        EXPECT_EQ(createRoute(c.create ? &*c.create : nullptr, c.hasType), c.route)
            << (c.create ? c.create->method.toStdString() : "none");

    api::Provider bare = providerFrom(R"({"id": "gh", "name": "GitHub", "icon": "x", "color": "#000000",
        "requiresConnection": false, "connected": true, "assetTypes": []})");
    // The names are looked up from the most specific place to the least: first the create entry,
    // then the provider's oauthProvider, then its id. Each step below fills in one more place and
    // expects it to win, so the order of these lines matters.
    auto oauth = create("oauth");
    EXPECT_EQ(oauthNames(bare, &oauth).provider, q("gh"));
    EXPECT_EQ(oauthNames(bare, &oauth).service, q("gh"));
    bare.oauthProvider = q("github-app");
    EXPECT_EQ(oauthNames(bare, &oauth).provider, q("github-app"));
    oauth.oauthProvider = q("google");
    oauth.service = q("drive");
    EXPECT_EQ(oauthNames(bare, &oauth).provider, q("google"));
    EXPECT_EQ(oauthNames(bare, &oauth).service, q("drive"));
}

TEST(ProviderItemRulesTest, CreateEntryTexts) {
    api::Provider provider = providerFrom(R"({"id": "gh", "name": "GitHub", "icon": "x", "color": "#000000",
        "requiresConnection": false, "connected": true,
        "assetTypes": [{"id": "account", "name": "Account", "icon": "x", "crud": {"create": {"method": "oauth"}}},
                       {"id": "issue", "name": "Issue", "icon": "x",
                        "crud": {"create": {"method": "form", "buttonLabel": "File an issue"}}}]})");
    // This type has no buttonLabel, so the title is the general one; the issue type's label
    // replaces it word for word.
    EXPECT_EQ(createEntryTitle(&provider.assetTypes[0]), q("Add Account"));
    // The account subtitle speaks of the provider and writes its name in lower case; the issue
    // type gets its own name in lower case instead.
    EXPECT_EQ(createEntrySubtitle(provider, &provider.assetTypes[0], q("account")),
              q("Connect another github account"));
    EXPECT_EQ(createEntryTitle(&provider.assetTypes[1]), q("File an issue"));
    EXPECT_EQ(createEntrySubtitle(provider, &provider.assetTypes[1], q("issue")), q("Create a new issue"));
    EXPECT_EQ(createEntryTitle(nullptr), q("Add Account"));
    // With no type to name, the text says asset; the id passed along is not shown.
    EXPECT_EQ(createEntrySubtitle(provider, nullptr, q("gone")), q("Create a new asset"));
}

TEST(ProviderItemRulesTest, FormValuesFromAnAssetsFieldsAndFromTheItem) {
    const auto fields = model::sharedJSONDecoder().decode<model::AnyCodableMap>(QByteArray(
        "{\"api_key\": \"\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2\", "
        "\"n\": 3, \"f\": 2.5, \"on\": true, \"list\": [1], \"map\": {\"a\": 1}, \"t\": \"x\"}"));
    // Numbers and booleans become text, while a list or a map has no text form and is left out.
    // The api_key entry stays in the result but comes back empty although its text is not, so the
    // form shows the field without a value.
    const auto values = formValues(fields);
    EXPECT_EQ(values, (std::map<QString, QString>{{q("api_key"), QString()},
                                                  {q("n"), q("3")},
                                                  {q("f"), q("2.5")},
                                                  {q("on"), q("true")},
                                                  {q("t"), q("x")}}));

    api::Provider provider = providerFrom(R"({"id": "gh", "name": "GitHub", "icon": "x", "color": "#000000",
        "requiresConnection": false, "connected": true,
        "assetTypes": [{"id": "issue", "name": "Issue", "icon": "x", "crud": {
            "create": {"method": "form", "fields": [{"id": "unused", "label": "U", "type": {"kind": "text"}}]},
            "edit": {"fields": [{"id": "name", "label": "N", "type": {"kind": "text"}},
                                {"id": "title", "label": "T", "type": {"kind": "text"}},
                                {"id": "description", "label": "D", "type": {"kind": "text"}},
                                {"id": "body", "label": "B", "type": {"kind": "text"}},
                                {"id": "labels", "label": "L", "type": {"kind": "text"}},
                                {"id": "missing", "label": "M", "type": {"kind": "text"}}]}}}]})");
    api::BrowsableItem item;
    item.id = q("i1");
    item.name = q("Crash");
    item.metadata = std::map<QString, QString>{{q("labels"), q("bug")}};
    // The edit fields decide what is filled in, so the create field "unused" does not appear. Both
    // name and title take the item's name. An absent description or body becomes an empty entry,
    // whereas "missing" has no metadata and gets no entry at all; labels is read from the metadata
    // under its own id.
    EXPECT_EQ(formValuesFromItem(item, provider.assetTypes[0]),
              (std::map<QString, QString>{{q("name"), q("Crash")},
                                          {q("title"), q("Crash")},
                                          {q("description"), QString()},
                                          {q("body"), QString()},
                                          {q("labels"), q("bug")}}));
}

TEST(ProviderItemRulesTest, DefaultCreateFieldsKeepNonEmptyDefaultsLaterWinning) {
    api::Provider provider = providerFrom(R"({"id": "m", "name": "M", "icon": "x", "color": "#000000",
        "requiresConnection": false, "connected": true,
        "assetTypes": [{"id": "t", "name": "T", "icon": "x", "crud": {"create": {"method": "form", "fields": [
            {"id": "a", "label": "A", "type": {"kind": "text"}, "defaultValue": "1"},
            {"id": "b", "label": "B", "type": {"kind": "text"}, "defaultValue": ""},
            {"id": "a", "label": "A", "type": {"kind": "text"}, "defaultValue": "2"},
            {"id": "c", "label": "C", "type": {"kind": "text"}}]}}}, {"id": "u", "name": "U", "icon": "x"}]})");
    // Field a appears twice and its second default, 2, replaces the first. The empty default of b
    // and the absent one of c leave no entry, so the map holds a alone.
    EXPECT_EQ(defaultCreateFields(provider.assetTypes[0]), (std::map<QString, QString>{{q("a"), q("2")}}));
    // A type without any create entry gives an empty map rather than a failure.
    EXPECT_TRUE(defaultCreateFields(provider.assetTypes[1]).empty());
}

} // namespace
} // namespace tarvik::providers::testing
