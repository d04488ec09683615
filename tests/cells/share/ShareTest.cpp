/*
 * Checks how typed text becomes a recipient, and how the share sheet's model sends a cell and runs
 * its public link. The Recipients tests call plain functions and need no server. The two fixtures
 * put a CellShareModel in front of a fake server and replace the pasteboard's copier and opener
 * with recorders. Their tests set a route's answer, start an action, wait until the model is no
 * longer busy, and then compare the requests received, the model's state and what was copied or
 * opened. Waiting matters, because replies arrive after the call has returned.
 */
#include "cells/share/CellShareModel.h"
#include "cells/share/Recipient.h"

#include "api/APITestSupport.h"
#include "cells/support/CellStores.h"
#include "model/async/Launch.h"
#include "support/FakeServer.h"
#include "support/WaitUntil.h"
#include "support/routes/CellSheetRoutes.h"
#include "widgets/common/Pasteboard.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::cells;
using namespace Qt::Literals::StringLiterals;
namespace json = boost::json;

TEST(Recipients, ParseTable) {
    // An empty address means that the text must be rejected; an empty name means that the
    // recipient is known by address alone.
    struct Case {
        QString typed;
        std::optional<QString> address;
        std::optional<QString> name;
    };
    const Case cases[] = {
        {u"  Ada@Example.ORG\t"_s, u"ada@example.org"_s, {}},
        {u"\u00a0ada@example.org\u2003"_s, u"ada@example.org"_s, {}}, // other space separators
        {uR"("Ada Lovelace" <ADA@example.org>)"_s, u"ada@example.org"_s, u"Ada Lovelace"_s},
        {u"<ada@example.org>"_s, u"ada@example.org"_s, {}},
        {u"Ada <ada@example.org"_s, {}, {}},
        {u"a <b> <ada@example.org>"_s, u"ada@example.org"_s, u"a <b>"_s},
        {u"Ada < ada@example.org>"_s, {}, {}},
        {u"ada@example"_s, {}, {}},
        {u"ada@example."_s, {}, {}},
        {u"ada@ex_ample.org"_s, {}, {}},
        {u"ada@exämple.org"_s, {}, {}},
        {u"a.b+c.ü@example.org"_s, u"a.b+c.ü@example.org"_s, {}},
        {u"@ada"_s, {}, {}},
        {u"ada\u2028x@example.org"_s, {}, {}}, // Unicode white space inside
        {u"ada@example.org\n"_s, {}, {}},      // a line break is not trimmed
        {QString(), {}, {}},
    };
    for (const auto& c : cases) {
        const auto r = Recipient::parse(c.typed);
        // An ASSERT, because the lines below read both optionals. It ends the whole table at the
        // first wrong row, so it prints the typed text.
        ASSERT_EQ(r.has_value(), c.address.has_value()) << c.typed.toStdString();
        if (!r)
            continue;
        EXPECT_EQ(r->kind, Recipient::Kind::email);
        EXPECT_EQ(r->address, *c.address) << c.typed.toStdString();
        EXPECT_EQ(r->name, c.name) << c.typed.toStdString();
        EXPECT_EQ(r->id(), u"e:"_s + *c.address);
    }
}

// Two notions of sameness are kept apart. The id ignores the name and the case of a handle, so it
// tells whether somebody is already chosen; equality compares the name as well.
TEST(Recipients, IdentityEqualityAndTexts) {
    EXPECT_EQ(Recipient::member(u"Ada"_s, u"A"_s).id(), Recipient::member(u"ada"_s, u"B"_s).id());
    const auto plain = Recipient::email(u"a@x.io"_s);
    const auto named = Recipient::email(u"a@x.io"_s, u"Ann"_s);
    EXPECT_EQ(plain.id(), named.id());
    EXPECT_NE(plain, named);
    EXPECT_EQ(qHash(named), qHash(Recipient::email(u"a@x.io"_s, u"Ann"_s)));
    EXPECT_EQ(plain.label(), u"a@x.io"_s);
    EXPECT_EQ(named.label(), u"Ann"_s);
    EXPECT_EQ(Recipient::member(u"Ada"_s, u"Ada L"_s).toText(), u"@Ada"_s);
    EXPECT_EQ(named.toText(), u"Ann <a@x.io>"_s);
    // A line break in a name is dropped from the text that goes to the server, so one recipient
    // stays on one line.
    EXPECT_EQ(Recipient::email(u"a@x.io"_s, u"An\nn"_s).toText(), u"Ann <a@x.io>"_s);
    EXPECT_EQ(plain.toText(), u"a@x.io"_s);

    const auto ann = Recipient::email(u"ann@x.io"_s, u"Ann"_s);
    const auto bo = Recipient::member(u"bo"_s, u"Bo"_s);
    const auto cy = Recipient::email(u"cy@x.io"_s, u"Cy"_s);
    EXPECT_EQ(joinedRecipientNames({}), QString());
    EXPECT_EQ(joinedRecipientNames({ann}), u"Ann"_s);
    EXPECT_EQ(joinedRecipientNames({ann, bo}), u"Ann and Bo"_s);
    EXPECT_EQ(joinedRecipientNames({ann, bo, cy}), u"Ann, Bo and Cy"_s);

    // Members are named before e-mail recipients whatever the order given: Ann, Bo and Cy become
    // Bo first, then "Ann and Cy". The warning about the link appears just when somebody gets it
    // by e-mail.
    EXPECT_EQ(shareDeliveryText({}),
              u"Members get it in the app. Anyone else gets it by email and can reply."_s);
    EXPECT_EQ(shareDeliveryText({bo}), u"Bo gets it in the app."_s);
    EXPECT_EQ(
        shareDeliveryText({ann, bo, cy}),
        u"Bo gets it in the app. Ann and Cy get it by email, and replies come back into the conversation. "
        u"Sending turns this cell's link on: anyone they forward it to can open it."_s);
}

namespace {

// A null handle leaves the member's handle unset, while "" sets an empty one; the suggestions test
// needs both. The name doubles as the id, so members need different names if their ids matter.
model::SceneMember person(const char* handle, const char* name, const char* email = nullptr) {
    model::SceneMember m;
    m.id = QString::fromUtf8(name);
    if (handle)
        m.githubUsername = QString::fromUtf8(handle);
    m.name = QString::fromUtf8(name);
    if (email)
        m.email = QString::fromUtf8(email);
    return m;
}

QStringList ids(const std::vector<Recipient>& rs) {
    QStringList out;
    for (const auto& r : rs)
        out << r.id();
    return out;
}

} // namespace

TEST(Recipients, SuggestionsMatchHandleNameWordsOrEmailAtMostFive) {
    const std::vector<model::SceneMember> roster{
        person("anna", "Anna Smith"),
        person("bob", "Bob Andrews"),
        person("carl", "Carl", "an@x.io"),
        person(nullptr, "Andy NoHandle"),
        person("", "Andrea Empty"),
        person("dan", "Dan"),
        person("ANT", "Ant"),
        person("anx", "X"),
        person("any", "Y"),
    };
    // The text is trimmed, loses its "@" and is compared without case, as "an". Bob matches by his
    // surname and Carl by e-mail; the two people without a usable handle are skipped, and "dan"
    // has "an" only in its middle. That leaves six matches, and "any" is cut as the sixth.
    EXPECT_EQ(ids(shareSuggestions(roster, {}, u"  @An "_s)),
              (QStringList{u"m:anna"_s, u"m:bob"_s, u"m:carl"_s, u"m:ant"_s, u"m:anx"_s}));
    EXPECT_TRUE(shareSuggestions(roster, {}, u"@@"_s).empty());
    EXPECT_TRUE(shareSuggestions(roster, {}, u"   "_s).empty());
    // "ann" fits Anna alone, and she is already chosen: m:anna is compared as an id, so the
    // capital letter and the other name make no difference.
    EXPECT_EQ(ids(shareSuggestions(roster, {Recipient::member(u"Anna"_s, u"A"_s)}, u"ann"_s)), QStringList{});
    // The e-mail term keeps its "@": only its local part's start matches.
    EXPECT_TRUE(shareSuggestions({person("zed", "Zed", "zed@an.io")}, {}, u"an"_s).empty());
    const auto named = shareSuggestions({person("q", "")}, {}, u"q"_s);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].label(), u"q"_s); // no name: the handle
}

namespace {

// Tests recipients and sending with no store, which the model gets as null. The sheet is declared
// after the api, server and clock, so it is destroyed before them.
class ShareSheet : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        routes.install(server);
        // The address can be read only after the server has started, and env must be filled before
        // the service is built from it.
        env.serverURL = server.baseUrl().toString();
        env.token = u"t0k"_s;
        api = std::make_unique<api::APIService>(env, clock);
        sheet = std::make_unique<CellShareModel>(api.get(), nullptr);
        sheet->setContext(u"s1"_s, u"a1"_s, u"Budget"_s, false);
        widgets::Pasteboard::setCopier([this](const QString& text) { copied.push_back(text); });
        widgets::Pasteboard::setOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The hooks are static and the recorders capture this fixture, so leaving them in place
        // would have a later test call into a destroyed object.
        widgets::Pasteboard::setCopier(nullptr);
        widgets::Pasteboard::setOpener(nullptr);
    }
    tarvik::testing::FakeServer server;
    tarvik::testing::CellSheetRoutes routes;
    api::test::FakeEnvironment env;
    model::ManualClock clock;
    std::unique_ptr<api::APIService> api;
    std::unique_ptr<CellShareModel> sheet;
    std::vector<QString> copied;
    std::vector<QUrl> opened;
};

} // namespace

TEST_F(ShareSheet, CommitAddRemoveAndTheSendButton) {
    // A member whose name begins with what is typed, which is an address too.
    sheet->setRoster({person("ada", "Adax.io Fan")});
    EXPECT_EQ(sheet->title(), u"Share “Budget”"_s);
    sheet->setDraft(u"@ad"_s);
    EXPECT_FALSE(sheet->canSend()); // a member match alone does not enable Send
    // Without its "@" this reads "adax.io", the start of the member's name, so the draft is a
    // match and an address at once. The address is what enables Send.
    sheet->setDraft(u"ada@x.io"_s);
    EXPECT_TRUE(sheet->canSend());
    sheet->commitDraft(); // the member wins over the address
    EXPECT_EQ(ids(sheet->recipients()), QStringList{u"m:ada"_s});
    EXPECT_EQ(sheet->draft(), QString());
    sheet->setDraft(u"nope"_s);
    sheet->commitDraft();
    EXPECT_EQ(sheet->draft(), u"nope"_s); // kept as typed
    // ADA gives the same id, m:ada, as the recipient already there, so the list does not grow even
    // though the name differs.
    sheet->addRecipient(Recipient::member(u"ADA"_s, u"Other"_s));
    EXPECT_EQ(sheet->recipients().size(), 1u);
    sheet->removeRecipient(u"m:ada"_s);
    EXPECT_TRUE(sheet->recipients().empty());
}

TEST_F(ShareSheet, SendBuildsToAndNoteAndAShareUrlTurnsTheLinkOn) {
    routes.answer("send", 200,
                  json::object{{"job_id", "j"},
                               {"continued", false},
                               {"members", json::array{}},
                               {"emails", json::array{}},
                               {"share_url", "https://tarvik.test/v/a1"}});
    sheet->setRoster({person("Ada", "Ada L")});
    sheet->setDraft(u"ada"_s);
    sheet->commitDraft();
    sheet->setDraft(uR"("Bo B" <BO@x.io>)"_s);
    sheet->commitDraft();
    sheet->setNote(u" \n  \n"_s);
    sheet->setDraft(u"cy@x.io"_s);
    sheet->send(); // commits the draft first
    // Both hold as soon as send() returns, before any reply, so a second press cannot send the
    // same thing twice.
    EXPECT_TRUE(sheet->sending());
    EXPECT_FALSE(sheet->canSend());
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return sheet->sent(); }));
    const auto sent = server.requestsTo("POST", u"/api/views/:view/send"_s);
    ASSERT_EQ(sent.size(), 1);
    // The whole body is compared, which also proves that a note of nothing but white space is left
    // out. Three plain strings make an array here, while the outer list of key and value pairs
    // makes an object.
    EXPECT_EQ(json::parse(sent[0].body.toStdString()),
              (json::value{{"to", {"@Ada", "Bo B <bo@x.io>", "cy@x.io"}}, {"scene_id", "s1"}}));
    EXPECT_EQ(sheet->sentText(), u"Sent to Ada L, Bo B and cy@x.io."_s);
    EXPECT_TRUE(sheet->linkShared());
    EXPECT_EQ(sheet->linkUrl(), u"https://tarvik.test/v/a1"_s);
}

TEST_F(ShareSheet, ARefusedSendSaysWhyAndKeepsTheRecipients) {
    routes.answer("send", 400, json::object{});
    sheet->setDraft(u"cy@x.io"_s);
    sheet->setNote(u" hello "_s);
    sheet->send();
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !sheet->sending(); }));
    // The server gave no reason, so the model's own wording appears after the general prefix.
    EXPECT_EQ(sheet->error(), u"Server error: Couldn't send it."_s);
    EXPECT_EQ(sheet->recipients().size(), 1u);
    EXPECT_FALSE(sheet->sent());
    EXPECT_FALSE(sheet->linkShared());
    const auto sent = server.requestsTo("POST", u"/api/views/:view/send"_s);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(json::parse(sent[0].body.toStdString()).as_object().at("note"), "hello");
    sheet->send();
    EXPECT_EQ(sheet->error(), QString()); // cleared while the new send runs
    // Waits for the second send as well, so that no request is still running when the fixture is
    // taken down.
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !sheet->sending(); }));
}

namespace {

// Covers the link's rows with a full set of stores, where ShareSheet passes no store. The opener's
// answer can be changed by a test, to act as a desktop that has no mail program.
class LinkRows : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(stack.serving);
        routes.install(stack.server);
        widgets::Pasteboard::setCopier([this](const QString& text) { copied.push_back(text); });
        widgets::Pasteboard::setOpener([this](const QUrl& url) {
            opened.push_back(url);
            // Read through this at each call, so a test can change the answer between two mails.
            return desktopTakesLinks;
        });
    }
    void TearDown() override {
        widgets::Pasteboard::setCopier(nullptr);
        widgets::Pasteboard::setOpener(nullptr);
    }
    std::unique_ptr<CellShareModel> open(bool shared) {
        auto sheet = std::make_unique<CellShareModel>(&stack.api, &stack.store);
        sheet->setContext(u"s1"_s, u"a1"_s, u"Budget"_s, shared);
        return sheet;
    }
    // Gives false if the wait runs out, so callers must assert on it before they look at the
    // result.
    bool idle(CellShareModel& sheet) {
        return tarvik::testing::waitUntil([&] { return !sheet.linkBusy(); });
    }
    cells::testing::CellStores stack;
    tarvik::testing::CellSheetRoutes routes;
    std::vector<QString> copied;
    std::vector<QUrl> opened;
    bool desktopTakesLinks = true; // what the desktop's opener answers
};

} // namespace

TEST_F(LinkRows, CopyTurnsTheLinkOnResetCopiesTheNewOneAndTurnOffEndsIt) {
    auto sheet = open(false);
    EXPECT_EQ(sheet->linkFooter(), u"Off: only people in this scene can open it. Copy Link turns it on."_s);
    sheet->copyLink();
    EXPECT_TRUE(sheet->linkBusy());
    // Called while the copy is still busy. The checks below show that it was dropped and not
    // queued: one share request was made and no revoke.
    sheet->resetLink(); // ignored while the first runs
    ASSERT_TRUE(idle(*sheet));
    EXPECT_EQ(stack.server.requestsTo("GET", u"/api/views/:view/share"_s).size(), 1);
    EXPECT_TRUE(stack.server.requestsTo("POST", u"/api/views/:view/share/revoke"_s).isEmpty());
    EXPECT_TRUE(sheet->linkShared());
    EXPECT_EQ(sheet->linkUrl(), u"https://tarvik.test/v/a1"_s);
    EXPECT_EQ(copied, std::vector<QString>{u"https://tarvik.test/v/a1"_s});
    EXPECT_EQ(sheet->linkFooter(), u"On: anyone with the link can open it."_s);

    // Set before the reset so that the new address differs from the old one; otherwise copying a
    // stale link would pass unnoticed.
    routes.answer("share", 200, json::object{{"url", "https://tarvik.test/v/new"}, {"link_shared", true}});
    sheet->resetLink();
    ASSERT_TRUE(idle(*sheet));
    ASSERT_EQ(stack.server.requestsTo("POST", u"/api/views/:view/share/revoke"_s).size(), 1);
    EXPECT_EQ(copied.back(), u"https://tarvik.test/v/new"_s);

    sheet->emailLink();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme(), u"mailto"_s);
    EXPECT_EQ(opened[0].path(), QString()); // no recipient
    // The address is percent-encoded inside the mailto link, so it is decoded before the
    // comparison.
    EXPECT_EQ(QUrlQuery(opened[0]).queryItemValue(u"body"_s, QUrl::FullyDecoded),
              u"https://tarvik.test/v/new"_s);

    sheet->turnOffLink();
    ASSERT_TRUE(idle(*sheet));
    EXPECT_FALSE(sheet->linkShared());
    EXPECT_EQ(sheet->linkUrl(), QString());
}

TEST_F(LinkRows, FailuresLeaveTheLinkAsItWasAndSaySo) {
    auto sheet = open(true);
    EXPECT_EQ(sheet->linkUrl(), QString()); // a shared link is not fetched at opening
    routes.answer("unshare", 500, json::object{});
    sheet->turnOffLink();
    ASSERT_TRUE(idle(*sheet));
    EXPECT_TRUE(sheet->linkShared()); // still public: shown as on
    EXPECT_TRUE(sheet->linkError().startsWith(u"Couldn't turn the link off: "_s))
        << sheet->linkError().toStdString();

    routes.answer("share", 500, json::object{});
    sheet->copyLink();
    ASSERT_TRUE(idle(*sheet));
    EXPECT_TRUE(copied.empty()); // the clipboard is untouched
    EXPECT_TRUE(sheet->linkError().startsWith(u"Couldn't turn the link on: "_s));
    EXPECT_EQ(sheet->linkUrl(), QString());

    // A successful status is not enough: an address that is no usable link is neither kept nor
    // copied.
    routes.answer("share", 200, json::object{{"url", "not a link"}, {"link_shared", true}});
    sheet->fetchLink();
    ASSERT_TRUE(idle(*sheet));
    EXPECT_EQ(sheet->linkUrl(), QString());
    EXPECT_TRUE(copied.empty());

    routes.answer("share", 200, json::object{{"url", "https://tarvik.test/v/a1"}, {"link_shared", true}});
    sheet->fetchLink(); // "Send Link…" before the address is known: fetched, not copied
    ASSERT_TRUE(idle(*sheet));
    EXPECT_EQ(sheet->linkUrl(), u"https://tarvik.test/v/a1"_s);
    // The message left by the earlier failures is gone once a fetch succeeds.
    EXPECT_EQ(sheet->linkError(), QString());
    EXPECT_TRUE(copied.empty());
}

// A desktop with no mail program: the new mail was offered, and the sheet says nothing took it.
TEST_F(LinkRows, AnEmailNothingOpensIsToldInAToast) {
    auto sheet = open(false);
    sheet->copyLink();
    ASSERT_TRUE(idle(*sheet));
    sheet->emailLink();
    // The opener still answers true here, so this first mail is the contrast: the toast must come
    // from the refusal and not from mailing as such.
    EXPECT_FALSE(sheet->toast()->shown()) << "a mail the desktop took";
    desktopTakesLinks = false;
    sheet->emailLink();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].scheme(), u"mailto"_s);
    ASSERT_TRUE(sheet->toast()->shown());
    EXPECT_EQ(sheet->toast()->message(), u"No email app opened the link"_s);
    EXPECT_EQ(sheet->toast()->style(), kit::ToastState::Style::Error);
    EXPECT_TRUE(sheet->linkShared()) << "the link stays as it was";
}
