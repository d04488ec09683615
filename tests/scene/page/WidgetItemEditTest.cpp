// A list item's edit: the rules that map it onto a provider's record and form values, and the page
// flow that opens the item form (or says why it cannot) against the fake server.
#include "ScenePageFixture.h"

#include "scene/page/WidgetItemEdit.h"

#include <boost/json.hpp>

namespace tarvik::scene::testing {
namespace {

using tarvik::testing::Response;
using namespace itemedit;
namespace json = boost::json;

// The label repeats the id, so a test cannot tell which of the two a rule has read.
model::ConfigFieldDefinition def(const char* id) {
    model::ConfigFieldDefinition f;
    f.id = q(id);
    f.label = q(id);
    return f;
}

// Each type can be created, but only one made with edit set has an edit entry and can be a
// candidate for editing.
api::ProviderAssetType type(const char* id, std::optional<QString> parent, bool edit,
                            std::vector<model::ConfigFieldDefinition> fields = {}) {
    api::ProviderAssetType t;
    t.id = q(id);
    t.name = q(id);
    t.icon = u"doc"_s;
    t.parentType = std::move(parent);
    model::AssetTypeCRUD crud;
    model::AssetTypeCreate create;
    create.method = u"form"_s;
    crud.create = create;
    if (edit) {
        // An empty list leaves the fields unset instead of setting an empty list.
        model::AssetTypeEdit e;
        if (!fields.empty())
            e.fields = fields;
        crud.edit = e;
    }
    t.crud = crud;
    return t;
}

// Three types for three situations: a repository without any crud, an issue that can be edited,
// and a pull that can just be created. Some ids carry the "github." prefix and some do not, so
// parent and child match only after crudTypeKey() has cut it off.
api::Provider github() {
    api::Provider p;
    p.id = u"github"_s;
    p.name = u"GitHub"_s;
    p.icon = u"chevron.left.forwardslash.chevron.right"_s;
    p.color = u"24292F"_s;
    api::ProviderAssetType repo;
    repo.id = u"repository"_s;
    repo.name = u"Repository"_s;
    repo.icon = u"folder"_s;
    p.assetTypes = {repo, type("github.issue", u"github.repository"_s, true, {def("title"), def("state")}),
                    type("pull", u"repository"_s, false)};
    return p;
}

// The account id has a blank in it, so the flow tests also show that it survives being put into a
// query and read back.
model::Asset widget(const char* assetType, std::optional<QString> externalId = std::nullopt) {
    auto a = cell(u"w-cell"_s, u"Issues"_s);
    a.type = q(assetType);
    a.externalId = std::move(externalId);
    a.accountId = u"acc 1"_s;
    return a;
}

model::ListWidgetItem listItem(const char* externalId, const char* title = "Row") {
    model::ListWidgetItem item;
    item.setTitle(q(title));
    item.setExternalId(q(externalId));
    return item;
}

// Without metadata the field stays unset, which is different from an empty map.
api::BrowsableItem browsed(const char* id, std::map<QString, QString> metadata = {}) {
    api::BrowsableItem b;
    b.id = q(id);
    b.name = q(id);
    if (!metadata.empty())
        b.metadata = std::move(metadata);
    return b;
}

std::vector<QString> ids(const std::vector<api::ProviderAssetType>& types) {
    std::vector<QString> out;
    for (const auto& t : types)
        out.push_back(t.id);
    return out;
}

TEST(WidgetItemEditRules, KeysCandidatesAndParents) {
    // The key is the last part after a dot, in lower case. Empty parts are passed over, so "a..b."
    // gives "b", and a text of dots alone comes back as it is.
    EXPECT_EQ(crudTypeKey(u"github.Issue"_s), u"issue"_s);
    EXPECT_EQ(crudTypeKey(u"a..b."_s), u"b"_s);
    EXPECT_EQ(crudTypeKey(u"..."_s), u"..."_s);
    EXPECT_EQ(crudTypeKey(std::nullopt), QString());
    // A repository widget lists things inside a repository, so the candidates are the types whose
    // parent it is. The pull has that parent too but no edit entry, and drops out.
    EXPECT_EQ(ids(editableCrudTypes(github(), widget("github/repository"))),
              std::vector<QString>{u"github.issue"_s});
    // Here the widget's own type is the candidate.
    EXPECT_EQ(ids(editableCrudTypes(github(), widget("github/issue"))),
              std::vector<QString>{u"github.issue"_s});
    api::Provider todo;
    todo.assetTypes = {type("task", std::nullopt, true)};
    // Neither a type nor a parent fits "list", so the choice falls back to every type that can be
    // edited.
    EXPECT_EQ(ids(editableCrudTypes(todo, widget("todo/list"))),
              std::vector<QString>{u"task"_s}); // all editable
    // The widget's externalId is the parent's id only if the widget is of the parent type. For an
    // issue widget the same externalId gives no parent.
    EXPECT_EQ(crudParentId(github().assetTypes[1], widget("github/repository", u"octo/app"_s)),
              u"octo/app"_s);
    EXPECT_FALSE(crudParentId(github().assetTypes[1], widget("github/issue", u"octo/app"_s)));

    // Digits are joined across other characters, so "a1.2" gives 12. Digits outside ASCII do not
    // count, and a number too large for qint64 gives none rather than a wrapped value.
    const std::pair<const char*, std::optional<qint64>> numbers[] = {{"owner/repo#42", 42},
                                                                     {"issue-7", 7},
                                                                     {"#", std::nullopt},
                                                                     {"a1.2", 12},
                                                                     {"\u0661\u0662", std::nullopt},
                                                                     {"99999999999999999999", std::nullopt}};
    for (const auto& [text, n] : numbers)
        EXPECT_EQ(itemNumber(QString::fromUtf8(text)), n) << text;
}

TEST(WidgetItemEditRules, MatchingTitlesAndFormValues) {
    // The same id wins, although another record comes before it in the list.
    EXPECT_EQ(
        matchBrowsableItem(listItem("octo/app#7"), std::vector{browsed("octo/app#5"), browsed("octo/app#7")})
            ->id,
        u"octo/app#7"_s);
    // No id is equal, but both records carry the number 7, and the first in the list is taken.
    EXPECT_EQ(matchBrowsableItem(listItem("octo/app#7"), std::vector{browsed("x#7"), browsed("y#7")})->id,
              u"x#7"_s);
    // The id "abc" holds no number, so the record is found by its "number" metadata.
    EXPECT_EQ(
        matchBrowsableItem(listItem("issue-7"), std::vector{browsed("abc", {{u"number"_s, u"7"_s}})})->id,
        u"abc"_s);
    // That metadata is compared as text: "07" is not "7".
    EXPECT_FALSE(
        matchBrowsableItem(listItem("issue-7"), std::vector{browsed("abc", {{u"number"_s, u"07"_s}})}));
    EXPECT_FALSE(matchBrowsableItem(listItem("issue-7"), std::nullopt));

    // What stands before the colon is cut for "#12", "Issue 4", "PR 3" and also "Priority", while
    // "Note" stays. With nothing before the colon the title is left alone.
    const std::pair<const char*, const char*> titles[] = {
        {"#12: Fix login", "Fix login"}, {"Issue 4: Crash", "Crash"},          {"PR 3: Bump", "Bump"},
        {"Priority: high", "high"},      {"Note: call Bob", "Note: call Bob"}, {":x", ":x"}};
    for (const auto& [title, stripped] : titles)
        EXPECT_EQ(strippedItemTitle(q(title)), q(stripped)) << title;
    // Trims, lowers the case and turns the hyphen into an underscore, so that differently written
    // names of one field meet.
    EXPECT_EQ(crudFieldKey(u" Due-Date "_s), u"due_date"_s);

    auto item = listItem("issue-7", "#7: Crash on start");
    item.setContent(u"It crashes."_s);
    model::ListWidgetBadge badge;
    badge.text = u"open"_s;
    item.badge = badge;
    // The detail "Due Date" and the field "due-date" both normalise to "due_date", which is how
    // Friday reaches the field.
    item.details = std::vector<model::KeyValuePair>{{u"Due Date"_s, u"Friday"_s}};
    const auto t = type("issue", std::nullopt, true,
                        {def("Title"), def("Body"), def("Labels"), def("State"), def("due-date")});
    // The result is keyed by the field ids as the type writes them, not by the normalised keys.
    // Labels has no source in the item and is missing from the map instead of being empty.
    EXPECT_EQ(existingCrudFields(item, t, std::nullopt),
              (std::map<QString, QString>{{u"Title"_s, u"Crash on start"_s},
                                          {u"Body"_s, u"It crashes."_s},
                                          {u"State"_s, u"open"_s},
                                          {u"due-date"_s, u"Friday"_s}}));
    // An empty metadata value under the exact id hides the normalised key, not the detail row.
    const auto match = browsed("x", {{u"due-date"_s, u""_s}, {u"due_date"_s, u"Monday"_s}});
    EXPECT_EQ(existingCrudFields(item, t, match).at(u"due-date"_s), u"Friday"_s);
}

class WidgetItemEditFlow : public ScenePageTest {
  protected:
    // The page is open and idle before a test begins. An assertion that fails here keeps the test
    // body from running.
    void SetUp() override {
        ScenePageTest::SetUp();
        hold("s1", {cell(u"a"_s)});
        makePage(u"s1"_s).appear();
        ASSERT_TRUE(settle([&] { return !page->isLoading(); }));
    }
    void provide(json::array providers) {
        server.respond("GET", u"/api/providers"_s, Response::json(providers));
    }
    // Only the issue type has an edit entry, and its parent is written "github.repository" while
    // the repository's own id has no prefix.
    static json::value githubJSON() {
        return json::parse(
            R"({"id": "github", "name": "GitHub", "icon": "chevron.left.forwardslash.chevron.right",
            "color": "24292F", "requiresConnection": true, "connected": true, "assetTypes": [
              {"id": "repository", "name": "Repository", "icon": "folder"},
              {"id": "github.issue", "name": "Issue", "icon": "circle", "parentType": "github.repository",
               "crud": {"edit": {"fields": [{"id": "title", "label": "Title", "type": {"kind": "text"}}]}}}]})");
    }
    // The label has blanks around it and the action brings a question, "Sure?". The action must
    // still be recognised as an edit and run without asking.
    void edit(const model::Asset& w, const model::ListWidgetItem& item) {
        const model::ListWidgetItemAction action{u"x"_s, u" Edit "_s, u"pencil"_s, u"Sure?"_s, false};
        page->actions().runWidgetItemAction(w, item, action);
        EXPECT_FALSE(page->showingPendingActionAlert()); // an edit never asks
    }
    QString toast() const { return page->toast()->message(); }
};

TEST_F(WidgetItemEditFlow, AnEditOpensTheFormWithTheMatchedRecord) {
    provide(json::array{githubJSON()});
    server.respond("GET", u"/api/providers/:id/browse"_s,
                   Response::json(json::object{
                       {"items", json::array{json::object{{"id", "octo/app#7"},
                                                          {"name", "Crash"},
                                                          {"metadata", {{"title", "Crash on start"}}}}}}}));
    // The item's "issue-7" and the record's "octo/app#7" share just the number 7, so the match
    // goes by number and the form gets the record's id.
    edit(widget("github/repository", u"octo/app"_s), listItem("issue-7", "#7: Crash"));
    ASSERT_TRUE(settle([&] { return page->sheets().editingWidgetItemContext().has_value(); }));
    // A reference into the sheets' state, to be used before itemEditClosed() below empties that
    // state.
    const auto& c = *page->sheets().editingWidgetItemContext();
    EXPECT_EQ(c.itemId, u"octo/app#7"_s);
    EXPECT_EQ(c.assetType.id, u"github.issue"_s);
    EXPECT_EQ(c.accountId, u"acc 1"_s);
    EXPECT_EQ(c.parentId, u"octo/app"_s);
    // The record's metadata comes before the item's own title, which would have given "Crash".
    EXPECT_EQ(c.existingFields.at(u"title"_s), u"Crash on start"_s);
    const auto browse = server.requestsTo("GET", u"/api/providers/:id/browse"_s);
    ASSERT_EQ(browse.size(), 1);
    // The blank in the account id and the slash in the parent id have to arrive decoded.
    EXPECT_EQ(browse[0].queryValue(u"accountId"_s), u"acc 1"_s);
    EXPECT_EQ(browse[0].queryValue(u"parentId"_s), u"octo/app"_s);
    EXPECT_EQ(browse[0].queryValue(u"type"_s), u"github.issue"_s);
    const QVariantMap shown = page->editingWidgetItem().toMap();
    EXPECT_EQ(shown.value(u"itemId"_s).toString(), u"octo/app#7"_s);
    EXPECT_EQ(shown.value(u"provider"_s).toMap().value(u"id"_s).toString(), u"github"_s);
    page->itemEditClosed(false);
    // An invalid QVariant is the sign that no item is being edited.
    EXPECT_FALSE(page->editingWidgetItem().isValid());
}

TEST_F(WidgetItemEditFlow, AFailedBrowseFallsBackToTheItemsOwnId) {
    provide(json::array{githubJSON()});
    server.respond("GET", u"/api/providers/:id/browse"_s, Response::error(500, u"down"_s));
    // With the browse failing there is no record to match, yet "octo/app#12" is enough to open the
    // form.
    edit(widget("github/repository", u"octo/app"_s), listItem("octo/app#12"));
    ASSERT_TRUE(settle([&] { return page->sheets().editingWidgetItemContext().has_value(); }));
    EXPECT_EQ(page->sheets().editingWidgetItemContext()->itemId, u"octo/app#12"_s);
    EXPECT_EQ(server.requestsTo("GET", u"/api/providers/:id/browse"_s).size(), 1);
}

TEST_F(WidgetItemEditFlow, EveryFailureSaysWhy) {
    // The cases stop at successive points: an item without an id, a type without a slash and so
    // without a provider part, a provider id that differs in case from "github", and an item that
    // matches no record and has no number in its id.
    struct Case {
        const char* type;
        const char* externalId;
        json::array providers;
        const char* toast;
    } cases[] = {
        {"github/repository", "", json::array{githubJSON()}, "This item can't be edited yet"},
        {"github", "x", json::array{githubJSON()}, "No provider found for this widget"},
        {"GitHub/repository", "x", json::array{githubJSON()}, "Provider config unavailable"},
        {"github/repository", "plain", json::array{githubJSON()},
         "Couldn't map this widget item to CRUD edit"},
    };
    // An empty but successful browse, so the last case fails for want of a match and not because
    // of the server.
    server.respond("GET", u"/api/providers/:id/browse"_s,
                   Response::json(json::object{{"items", json::array{}}}));
    for (auto& c : cases) {
        provide(c.providers);
        // Without this the previous case's message would end the wait at once and be compared with
        // the wrong text.
        page->toast()->clear();
        edit(widget(c.type, u"octo/app"_s), listItem(c.externalId));
        ASSERT_TRUE(settle([&] { return !toast().isEmpty(); })) << c.toast;
        EXPECT_EQ(toast(), q(c.toast));
        EXPECT_FALSE(page->sheets().editingWidgetItemContext());
    }
}

} // namespace
} // namespace tarvik::scene::testing
