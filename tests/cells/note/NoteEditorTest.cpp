/*
 * Drives the note editor model with typing, page messages and uploads, and checks the PATCH
 * requests that come out. An edit starts a draft timer of 1200 ms and a longer commit timer; both
 * saves go through the queue, which sends them in order, keeps unsaved text in a draft folder and
 * can outlive the editor. Time is a test clock that moves when told, but requests are really
 * asynchronous, so a test advances the clock and then waits for the request count and an idle
 * queue. The last test checks the file type lookup without the fixture.
 */
#include "cells/note/NoteEditorModel.h"
#include "cells/note/NoteSaveQueue.h"
#include "cells/note/NoteUploads.h"

#include "services/upload/UploadService.h"
#include "store/notes/NoteSaveNotices.h"
#include "support/Gate.h"
#include "support/WaitUntil.h"
#include "support/routes/CellRoutes.h"
#include "support/routes/ServiceTestFixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::cells;
using namespace std::chrono_literals;
using tarvik::testing::CellRoutes;
using tarvik::testing::Gate;
using namespace Qt::Literals::StringLiterals;

namespace {

// color and pinned are fields the editor does not edit but must send back. The default name "Note"
// differs from "Untitled", so saving such a note without a heading also sends a name.
model::Asset note(const QString& content, const QString& name = u"Note"_s, bool withContent = true) {
    model::Asset asset;
    asset.id = u"n1"_s;
    asset.name = name;
    asset.type = u"tarvik/note"_s;
    model::AnyCodableMap fields{{u"color"_s, model::AnyCodable(u"amber"_s)},
                                {u"pinned"_s, model::AnyCodable(true)}};
    if (withContent)
        fields.insert_or_assign(u"content"_s, model::AnyCodable(content));
    asset.fields = fields;
    return asset;
}

class NoteEditor : public services::test::ServiceFixture {
  protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        cells.install(server);
        uploads = std::make_unique<services::UploadService>(*api);
        ASSERT_TRUE(drafts.isValid());
        makeQueue();
    }
    // The editor holds raw pointers to the queue and the uploads, so it goes first, and the base
    // fixture with its api goes last.
    void TearDown() override {
        editor.reset();
        queue.reset();
        uploads.reset();
        ServiceFixture::TearDown();
    }
    // Called again, it stands for a restart: the new queue has nothing in memory but reads the
    // same draft folder. An editor opened earlier still points to the old queue, so open() must
    // follow before an editor is used.
    void makeQueue() {
        NoteSaveQueue::Services s;
        s.api = api.get();
        s.notices = &notices;
        s.clock = &clock;
        s.draftFolder = drafts.path() + u"/notes"_s;
        s.logError = [this](const QString& line) { logged.push_back(line); };
        queue = std::make_unique<NoteSaveQueue>(std::move(s));
    }
    // The fixture keeps one editor. Another call destroys the previous one, so a reference from an
    // earlier call must not be used after it.
    NoteEditorModel& open(const model::Asset& asset, bool autoFocus = false) {
        NoteEditorServices s;
        s.saves = queue.get();
        s.uploads = uploads.get();
        s.api = api.get();
        s.clock = &clock;
        s.taskOwner = &owner;
        editor = std::make_unique<NoteEditorModel>(s);
        editor->open(asset, u"s1"_s, autoFocus, true, false);
        return *editor;
    }
    // The list grows over the whole test unless clearRequests() is called, and requests answered
    // with an error count too. So waitForPatches(2) means the second since the start, not two
    // more.
    QList<tarvik::testing::Request> patches() const {
        return server.requestsTo("PATCH", u"/api/scenes/:scene/assets/:asset"_s);
    }
    // Waiting for the idle queue as well means that the answer has been handled, not just that the
    // request arrived. More requests than asked for also pass, so a test that needs an exact
    // number checks the size itself.
    bool waitForPatches(int count) {
        return tarvik::testing::waitUntil([&] { return patches().size() >= count && queue->idle(); });
    }
    static QString sentContent(const tarvik::testing::Request& r) {
        const auto body = bodyOf(r);
        const auto& s = body.at("fields").as_object().at("content").as_string();
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    }

    CellRoutes cells;
    std::unique_ptr<services::UploadService> uploads;
    store::NoteSaveNotices notices;
    QTemporaryDir drafts;
    QObject owner;
    std::vector<QString> logged;
    std::unique_ptr<NoteSaveQueue> queue;
    std::unique_ptr<NoteEditorModel> editor;
};

} // namespace

TEST_F(NoteEditor, DraftAfterQuietThenOneCommitWithTheSameText) {
    auto& e = open(note(u"# Plan"_s, u"Plan"_s));
    e.edit(u"# Plan\nA"_s);
    clock.advance(1000ms);
    e.edit(u"# Plan\nAB"_s); // restarts both timers
    // Now 2199 ms have passed since the first edit but 1199 since the second. A timer that had not
    // been restarted would have fired 200 ms into this step.
    clock.advance(1199ms);
    EXPECT_TRUE(patches().isEmpty());
    clock.advance(1ms);
    ASSERT_TRUE(waitForPatches(1));
    auto body = bodyOf(patches()[0]);
    EXPECT_EQ(body.at("commit"), boost::json::value(false));
    EXPECT_FALSE(body.contains("name")); // the title did not change
    clock.advance(60s);
    // The text is the one the draft already carried, yet it is sent again: a draft does not
    // replace the commit.
    ASSERT_TRUE(waitForPatches(2));
    body = bodyOf(patches()[1]);
    EXPECT_EQ(body.at("commit"), boost::json::value(true));
    EXPECT_EQ(sentContent(patches()[1]), u"# Plan\nAB"_s);
    e.flushAndCommit(); // nothing new since the commit
    clock.advance(2min);
    QCoreApplication::processEvents();
    EXPECT_EQ(patches().size(), 2);
}

TEST_F(NoteEditor, SendsEveryFieldBackWithTheNewTextAndTime) {
    auto& e = open(note(u"old"_s));
    e.edit(u"new"_s);
    e.flushAndCommit();
    ASSERT_TRUE(waitForPatches(1));
    const auto body = bodyOf(patches()[0]);
    const auto& fields = body.at("fields").as_object();
    EXPECT_EQ(fields.at("color"), boost::json::value("amber"));
    EXPECT_EQ(fields.at("pinned"), boost::json::value(true));
    EXPECT_EQ(fields.at("content"), boost::json::value("new"));
    // The clock has not moved since the save, so the time can be compared exactly.
    EXPECT_EQ(fields.at("content_updated_at").as_string(),
              model::formatISO8601(clock.now(), false).toStdString());
    EXPECT_EQ(body.at("commit"), boost::json::value(true));
    EXPECT_EQ(body.at("name"), boost::json::value("Untitled"));
}

// A first-level heading gives the title, trimmed, even after an empty line; without one the title
// is "Untitled". The name is sent just when it differs from the asset's: "Launch" over "# Launch"
// sends none, while "Note" over "## Sub" sends "Untitled", since a second-level heading does not
// count.
TEST_F(NoteEditor, NameRule) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<std::string> sent;
    } cases[] = {
        {"Untitled", "no heading", std::nullopt},
        {"Note", "no heading", "Untitled"},
        {"Note", "\n  # Launch  \nmore", "Launch"},
        {"Launch", "# Launch\nmore", std::nullopt},
        {"Note", "## Sub", "Untitled"},
    };
    for (const auto& c : cases) {
        // patches()[0] must be this round's request, so the earlier ones are cleared. All cases
        // share the id n1, and the new queue starts with no text in memory for it.
        server.clearRequests();
        makeQueue();
        auto& e = open(note(u"x"_s, QString::fromUtf8(c.name)));
        e.edit(QString::fromUtf8(c.text));
        e.save(false);
        ASSERT_TRUE(waitForPatches(1)) << c.text;
        const auto body = bodyOf(patches()[0]);
        if (c.sent)
            EXPECT_EQ(body.at("name"), boost::json::value(*c.sent)) << c.text;
        else
            EXPECT_FALSE(body.contains("name")) << c.text;
    }
}

// Leaving the application and closing the editor both commit when there is something new. Here
// nothing was typed, so neither may send.
TEST_F(NoteEditor, OpeningAndClosingWithoutTypingSendsNothing) {
    auto& e = open(note(u"same"_s));
    e.appear();
    e.setApplicationActive(false);
    e.disappear();
    clock.advance(2min);
    QCoreApplication::processEvents();
    EXPECT_TRUE(patches().isEmpty());
}

TEST_F(NoteEditor, DoneSavesADraftAtOnceAndKeepsTheCommitTimer) {
    auto& e = open(note(u""_s));
    // A spy records signals from its construction on, so it must exist before the message that
    // triggers the script.
    QSignalSpy scripts(&e, &NoteEditorModel::pageScript);
    e.edit(u"typed"_s);
    // Done sends the draft without waiting for the timer and drops that timer, or the same draft
    // would go out twice. The commit is still due later.
    e.handleExperienceMessage({{u"type"_s, u"command"_s}, {u"command"_s, u"done"_s}});
    ASSERT_TRUE(waitForPatches(1));
    EXPECT_EQ(bodyOf(patches()[0]).at("commit"), boost::json::value(false));
    ASSERT_EQ(scripts.count(), 1);
    EXPECT_EQ(scripts[0][0].toString(), NoteEditorModel::blurScript);
    clock.advance(1200ms); // the draft timer was cancelled
    QCoreApplication::processEvents();
    EXPECT_EQ(patches().size(), 1);
    clock.advance(60s);
    ASSERT_TRUE(waitForPatches(2));
    EXPECT_EQ(bodyOf(patches()[1]).at("commit"), boost::json::value(true));
}

TEST_F(NoteEditor, GoingInactiveOrAwayCommitsOnce) {
    auto& e = open(note(u""_s));
    e.edit(u"one"_s);
    // Commits at once instead of waiting for a timer, and takes the pending draft with it: one
    // edit, one request.
    e.setApplicationActive(false);
    ASSERT_TRUE(waitForPatches(1));
    EXPECT_EQ(bodyOf(patches()[0]).at("commit"), boost::json::value(true));
    clock.advance(2min); // both timers were stopped
    QCoreApplication::processEvents();
    EXPECT_EQ(patches().size(), 1);
    e.edit(u"two"_s);
    e.disappear();
    editor.reset(); // the queue finishes what the closed editor started
    ASSERT_TRUE(waitForPatches(2));
    EXPECT_EQ(sentContent(patches()[1]), u"two"_s);
    EXPECT_EQ(bodyOf(patches()[1]).at("commit"), boost::json::value(true));
}

TEST_F(NoteEditor, AFailedSaveIsSentAgainAndShowsNotSaved) {
    cells.failUpdates(500, 1, "disk full");
    auto& e = open(note(u""_s));
    e.edit(u"keep me"_s);
    clock.advance(1200ms);
    // The refused request counts here as well, so the retry below is number two.
    ASSERT_TRUE(waitForPatches(1));
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return e.notSaved(); }));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_TRUE(logged[0].startsWith(u"Note auto-save failed: "_s)) << logged[0].toStdString();
    // The text has not changed since the failed save but is sent again, because a failure leaves
    // it unsaved. After a successful commit the same text would send nothing.
    e.handleExperienceMessage({{u"type"_s, u"command"_s}, {u"command"_s, u"done"_s}}); // a draft again
    ASSERT_TRUE(waitForPatches(2));
    EXPECT_EQ(sentContent(patches()[1]), u"keep me"_s);
    EXPECT_TRUE(tarvik::testing::waitUntil([&] { return !e.notSaved(); }));
}

// "a" is in flight, "ab" waits behind it and "abc" takes the place of "ab", so three saves make
// two requests. The replacing save brings its own commit flag.
TEST_F(NoteEditor, SavesOfOneNoteArriveInOrderAndTheNewestWaits) {
    auto gate = server.gate();
    cells.holdUpdates(gate);
    auto& e = open(note(u""_s));
    e.edit(u"a"_s);
    e.save(false);
    ASSERT_TRUE(gate->waitForWaiters(1));
    e.edit(u"ab"_s);
    e.save(false);
    e.edit(u"abc"_s);
    e.save(true);
    // The newest waiting text is reported, not the one in flight.
    EXPECT_EQ(queue->latestText(u"n1"_s), u"abc"_s);
    cells.holdUpdates(nullptr);
    gate->open();
    ASSERT_TRUE(waitForPatches(2));
    const auto sent = patches();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sentContent(sent[0]), u"a"_s);
    EXPECT_EQ(sentContent(sent[1]), u"abc"_s); // "ab" was replaced while it waited
    EXPECT_EQ(bodyOf(sent[1]).at("commit"), boost::json::value(true));
}

TEST_F(NoteEditor, UnsavedTextSurvivesARestartInAPrivateFile) {
    // More failures than this test uses up, so the text stays unsaved until the count is set to 0
    // below.
    cells.failUpdates(500, 5);
    {
        auto& e = open(note(u"server"_s));
        e.edit(u"mine"_s);
        e.disappear();
        ASSERT_TRUE(waitForPatches(1));
        editor.reset();
    }
    const QString folder = drafts.path() + u"/notes"_s;
    const auto files = QDir(folder).entryInfoList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    // No bit for group or others may be set: the file holds the user's text.
    EXPECT_EQ(files[0].permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_FALSE(files[0].fileName().contains(u"n1"_s)); // the id is not the file name
    makeQueue();                                         // a new start of the program
    cells.failUpdates(500, 0);
    auto& again = open(note(u"server"_s));
    // The asset still says "server", but the kept draft wins over it.
    EXPECT_EQ(again.content(), u"mine"_s);
    // Nothing was typed in this editor, yet closing it sends: text restored from a draft counts as
    // unsaved.
    again.disappear();
    ASSERT_TRUE(waitForPatches(2));
    EXPECT_EQ(sentContent(patches()[1]), u"mine"_s);
    // The file is removed after the save succeeds, which can be a moment after the request is
    // seen, hence the wait.
    EXPECT_TRUE(
        tarvik::testing::waitUntil([&] { return QDir(folder).entryInfoList(QDir::Files).isEmpty(); }));
}

TEST_F(NoteEditor, ASavedTextIsPostedAndACommitTellsTheHost) {
    QSignalSpy posted(&notices, &store::NoteSaveNotices::noteContentSaved);
    auto& e = open(note(u""_s));
    QSignalSpy committed(&e, &NoteEditorModel::committed);
    e.edit(u"draft"_s);
    e.save(false);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return posted.count() == 1; }));
    EXPECT_EQ(posted[0][0].toString(), u"n1"_s);
    EXPECT_EQ(posted[0][1].toString(), u"draft"_s);
    // A draft posts the notice with id and text but does not emit committed; that signal waits for
    // the save with the commit flag.
    EXPECT_EQ(committed.count(), 0);
    e.save(true);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return committed.count() == 1; }));
}

TEST_F(NoteEditor, ThePageOrTheNativeEditor) {
    auto& e = open(note(u"mine"_s), true);
    EXPECT_FALSE(e.showsNativeEditor());
    e.appear(); // no page: the native editor at once
    EXPECT_TRUE(e.showsNativeEditor());
    // The focus can be taken once; the second call returns false, so a view that asks again does
    // not take the focus twice.
    EXPECT_TRUE(e.takeAutomaticFocus());
    EXPECT_FALSE(e.takeAutomaticFocus());

    auto& p = open(note(u"mine"_s), true);
    // Must come before appear(), which shows the native editor at once when no page is available.
    p.setPageAvailable(true);
    p.appear();
    // A page gets 2500 ms to report ready. One millisecond before that the native editor is still
    // hidden.
    clock.advance(2499ms);
    EXPECT_FALSE(p.showsNativeEditor());
    clock.advance(1ms);
    EXPECT_TRUE(p.showsNativeEditor());
    p.edit(u"typed in the fallback"_s);
    QSignalSpy pushed(&p, &NoteEditorModel::pageMarkdown);
    QSignalSpy scripts(&p, &NoteEditorModel::pageScript);
    // The late page still takes over. It reports "mine", but the user has typed since, so the
    // newer text is pushed to it instead of being lost.
    p.handleExperienceMessage({{u"type"_s, u"ready"_s}, {u"content"_s, u"mine"_s}});
    EXPECT_FALSE(p.showsNativeEditor());
    ASSERT_EQ(pushed.count(), 1);
    EXPECT_EQ(pushed[0][0].toString(), u"typed in the fallback"_s);
    clock.advance(280ms);
    ASSERT_EQ(scripts.count(), 1);
    EXPECT_EQ(scripts[0][0].toString(), NoteEditorModel::focusScript);

    auto& q = open(note(u"same"_s));
    q.setPageAvailable(true);
    q.appear();
    QSignalSpy none(&q, &NoteEditorModel::pageMarkdown);
    // The page already has the same text, so nothing is pushed. A ready message without content
    // pushes nothing either.
    q.handleExperienceMessage({{u"type"_s, u"ready"_s}, {u"content"_s, u"same"_s}});
    q.handleExperienceMessage({{u"type"_s, u"ready"_s}});
    // Longer than the 2500 ms wait: a page that reported in time has stopped the fallback.
    clock.advance(3s);
    EXPECT_EQ(none.count(), 0);
    EXPECT_FALSE(q.showsNativeEditor());
}

TEST_F(NoteEditor, PageMessages) {
    auto& e = open(note(u"abc"_s));
    e.handleExperienceMessage({{u"type"_s, u"focus"_s}});
    EXPECT_TRUE(e.isEditorFocused());
    e.handleExperienceMessage({{u"type"_s, u"blur"_s}});
    EXPECT_FALSE(e.isEditorFocused());
    e.handleExperienceMessage({{u"type"_s, u"change"_s}});                         // no content
    e.handleExperienceMessage({{u"type"_s, u"Change"_s}, {u"content"_s, u"x"_s}}); // case matters
    e.handleExperienceMessage({{u"type"_s, u"command"_s}, {u"command"_s, u"nope"_s}});
    EXPECT_EQ(e.content(), u"abc"_s);
    // The selection may come as a number or as a string of digits. 9 and 4 are kept in the order
    // given, although the start lies after the end; the context is what the page said, not yet a
    // valid range.
    e.handleExperienceMessage({{u"type"_s, u"command"_s},
                               {u"command"_s, u"pickFile"_s},
                               {u"content"_s, u"page text"_s},
                               {u"selectionStart"_s, 9},
                               {u"selectionEnd"_s, u"4"_s}});
    EXPECT_TRUE(e.showingFileImporter());
    EXPECT_EQ(e.content(), u"page text"_s);
    ASSERT_TRUE(e.pendingUploadInsertion());
    EXPECT_EQ(*e.pendingUploadInsertion(), (NoteUploadInsertionContext{u"page text"_s, 9, 4}));
    // This message has no content and no end of the selection, so the context left by pickFile
    // must be cleared, or the photo would go where the file was meant to.
    e.handleExperienceMessage(
        {{u"type"_s, u"command"_s}, {u"command"_s, u"pickPhoto"_s}, {u"selectionStart"_s, 1}});
    EXPECT_TRUE(e.showingPhotoPicker());
    EXPECT_FALSE(e.pendingUploadInsertion());
    clock.advance(2min); // recording a selection starts no timer
    QCoreApplication::processEvents();
    EXPECT_TRUE(patches().isEmpty());
}

TEST_F(NoteEditor, PlaceholderResolution) {
    auto& e = open(note(u"one line"_s));
    e.insertUploadPlaceholder();
    // The block is two line feeds, the placeholder and one line feed. Resolving swaps the
    // placeholder alone, so the feeds around it stay.
    EXPECT_EQ(e.content(), u"one line\n\n_Uploading\u2026_\n"_s);
    e.resolveUploadPlaceholder(u"![](https://f/x.png)"_s);
    EXPECT_EQ(e.content(), u"one line\n\n![](https://f/x.png)\n"_s);

    // The block is gone (the user deleted its line feeds): the bare placeholder is replaced.
    e.edit(u"a _Uploading\u2026_ b"_s);
    // Adds a second placeholder in a block of its own; the edit after it takes that block away and
    // leaves just the one typed inside the line.
    e.insertUploadPlaceholder();
    e.edit(u"a _Uploading\u2026_ b"_s);
    e.resolveUploadPlaceholder(u"[f](u)"_s);
    EXPECT_EQ(e.content(), u"a [f](u) b"_s);

    // The placeholder was deleted: the link goes to the end as a paragraph of its own.
    e.insertUploadPlaceholder();
    e.edit(u"text"_s);
    e.resolveUploadPlaceholder(u"[f](u)"_s);
    EXPECT_EQ(e.content(), u"text\n\n[f](u)\n"_s);

    // A failure takes the block out with its line feeds and shows the alert.
    e.edit(u"mid"_s);
    e.insertUploadPlaceholder();
    e.failUpload(u"Not authenticated"_s);
    EXPECT_EQ(e.content(), u"mid"_s);
    EXPECT_EQ(e.errorMessage(), u"Upload failed: Not authenticated"_s);
    e.dismissError();
    EXPECT_TRUE(e.errorMessage().isEmpty());
}

TEST_F(NoteEditor, AFileIsUploadedAndLinkedWhereThePageAsked) {
    QTemporaryDir files;
    const QString path = files.path() + u"/report [final].pdf"_s;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 bytes");
    // Closed before the upload, so that all 14 bytes are in the file; sizeBytes is checked against
    // that number.
    f.close();
    auto& e = open(note(u"ab"_s));
    e.handleExperienceMessage({{u"type"_s, u"command"_s},
                               {u"command"_s, u"pickFile"_s},
                               {u"content"_s, u"ab"_s},
                               {u"selectionStart"_s, 1},
                               {u"selectionEnd"_s, 1}});
    e.uploadFile(QUrl::fromLocalFile(path));
    EXPECT_TRUE(e.isUploading());
    // The caret stands between a and b, and neither side has a line feed, so the block gets two
    // before and two after. It is in the text as soon as uploadFile returns, before any answer.
    EXPECT_EQ(e.content(), u"a\n\n_Uploading\u2026_\n\nb"_s);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !e.isUploading(); }));
    ASSERT_TRUE(e.errorMessage().isEmpty()) << e.errorMessage().toStdString();
    const auto presign = server.requestsTo("POST", u"/api/uploads/presign"_s);
    ASSERT_EQ(presign.size(), 1);
    const auto body = bodyOf(presign[0]);
    EXPECT_EQ(body.size(), 4u);
    EXPECT_EQ(body.at("contentType"), boost::json::value("application/pdf"));
    EXPECT_EQ(body.at("sizeBytes"), boost::json::value(14));
    ASSERT_TRUE(bucket.waitForUploads(1));
    // The name's brackets are escaped, so the link stays one link.
    EXPECT_TRUE(e.content().startsWith(u"a\n\n[report \\[final\\].pdf](http://"_s))
        << e.content().toStdString();
    // In the address the brackets are percent-encoded; in the label they are escaped with
    // backslashes.
    EXPECT_TRUE(e.content().endsWith(u"/report%20%5Bfinal%5D.pdf)\n\nb"_s));

    // The same bytes again: the server holds them, no PUT.
    e.uploadFile(QUrl::fromLocalFile(path));
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !e.isUploading(); }));
    // The presign request is made both times, since its answer tells whether the bytes are needed.
    // The PUT is what the second upload skips.
    EXPECT_EQ(server.requestsTo("POST", u"/api/uploads/presign"_s).size(), 2);
    EXPECT_EQ(bucket.uploads().size(), 1);
}

TEST_F(NoteEditor, AnUploadWithoutATokenFails) {
    QTemporaryDir files;
    const QString path = files.path() + u"/a.png"_s;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("png");
    f.close();
    env.token.reset();
    auto& e = open(note(u"x"_s));
    e.uploadFile(QUrl::fromLocalFile(path));
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !e.isUploading(); }));
    EXPECT_EQ(e.errorMessage(), u"Upload failed: Not authenticated"_s);
    // The placeholder went in and came out again with its line feeds, so the text is as before.
    EXPECT_EQ(e.content(), u"x"_s);
}

// The type follows from the name alone; no such files exist here. The extension is matched without
// regard to case, and a missing or unknown one falls back to a plain byte stream that is not an
// image.
TEST(NoteFileType, ByExtension) {
    struct Case {
        const char* name;
        const char* mime;
        bool image;
    } cases[] = {
        {"photo.png", "image/png", true},
        {"photo.JPG", "image/jpeg", true},
        {"scan.heic", "image/heif", true},
        {"report.pdf", "application/pdf", false},
        {"README", "application/octet-stream", false},
        {"data.zzzunknown", "application/octet-stream", false},
    };
    for (const auto& c : cases) {
        const auto type = noteFileType(QString::fromUtf8(c.name));
        EXPECT_EQ(type.mimeType.toStdString(), c.mime) << c.name;
        EXPECT_EQ(type.image, c.image) << c.name;
    }
}
