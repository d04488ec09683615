// A whole share against the fake server, and the items of the command line as attachments.

#include "ShareServerFixture.h"

#include "share-extension/ShareError.h"
#include "share-extension/ShareItemReader.h"
#include "share-extension/ShareSubmission.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace tarvik::share::test {
namespace {

using tarvik::testing::Response;

QString q(const char* text) {
    return QString::fromUtf8(text);
}

// A plain blue picture without an alpha channel. The fill is needed because a new QImage holds
// undefined pixels.
QImage picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

class ShareSubmissionTest : public ShareServerFixture {
  protected:
    // The least a share needs here: a scene and a token. Each test adds its own message, agent,
    // job and attachments. It comes back by value, so a test may change it and then move it into
    // submitShare.
    ShareSubmission share() const {
        ShareSubmission s;
        s.sceneId = q("scene-1");
        s.token = token();
        return s;
    }
    // Checks that exactly one job request was made and gives its body. EXPECT is used because
    // ASSERT returns nothing and cannot stand in a function with a result. With no request the
    // empty object makes the caller's comparison fail, where front() on an empty list would be
    // undefined.
    boost::json::object jobBody() const {
        const auto requests = jobRequests();
        EXPECT_EQ(requests.size(), 1);
        return requests.isEmpty() ? boost::json::object() : bodyOf(requests.front());
    }
};

// Six attachments make three uploads: the large picture, the small one and notes.txt. The link and
// the text are not uploaded but join the message in the job's input, and the null picture adds
// nothing to either.
TEST_F(ShareSubmissionTest, PicturesAndFilesAreUploadedInOrderThenOneJob) {
    ShareSubmission s = share();
    s.message = q("Look at this");
    s.agentId = q("agent-1");
    s.attachments = {
        ShareAttachment::ofImage(picture(3000, 2000)), ShareAttachment::ofURL(QUrl(q("https://a.example/x"))),
        ShareAttachment::ofImage(picture(10, 10)),     ShareAttachment::ofFile("notes", q("notes.txt")),
        ShareAttachment::ofText(q("Second thought")),  ShareAttachment::ofImage(QImage())};
    auto outcome = finish(submitShare(*uploader, std::move(s)));
    ASSERT_FALSE(outcome->error) << api::describeError(outcome->error).toStdString();

    const auto stored = bucket.uploads();
    ASSERT_EQ(stored.size(), 3) << "the empty picture is left out";
    EXPECT_EQ(stored[0].contentType, QByteArray("image/jpeg"));
    EXPECT_EQ(stored[1].contentType, QByteArray("image/jpeg"));
    EXPECT_EQ(stored[2].body, QByteArray("notes"));
    // The expected links are built from the bucket's own order, so the comparison below also
    // proves that the job lists the files in the order they were uploaded.
    boost::json::array files;
    for (const auto& upload : stored)
        files.push_back(
            boost::json::object{{"url", server.url(q("/files/") + upload.key).toString().toStdString()}});
    // The whole object is compared, so an extra key would fail as well. The message comes first,
    // then the link and the text in attachment order, each set off by a blank line. The agent
    // travels under the key model.
    EXPECT_EQ(jobBody(),
              (boost::json::object{{"scene_id", "scene-1"},
                                   {"input", "Look at this\n\nhttps://a.example/x\n\nSecond thought"},
                                   {"stream", false},
                                   {"files", files},
                                   {"model", "agent-1"}}));
}

// Once a job is named, neither the scene nor the agent is sent, although both are set. With no
// message the input starts directly with the link, without a leading blank line, and with nothing
// uploaded there is no files key at all.
TEST_F(ShareSubmissionTest, AFollowUpGoesToTheJobWithoutAnAgent) {
    ShareSubmission s = share();
    s.jobId = q("job_4");
    s.agentId = q("ignored");
    s.attachments = {ShareAttachment::ofURL(QUrl(q("https://a.example/")))};
    auto outcome = finish(submitShare(*uploader, std::move(s)));
    ASSERT_FALSE(outcome->error);
    EXPECT_EQ(jobBody(),
              (boost::json::object{{"job_id", "job_4"}, {"input", "https://a.example/"}, {"stream", false}}));
}

TEST_F(ShareSubmissionTest, AFailedUploadEndsTheShare) {
    ShareSubmission s = share();
    s.attachments = {ShareAttachment::ofFile("one", q("1.txt")), ShareAttachment::ofFile("two", q("2.txt")),
                     ShareAttachment::ofFile("three", q("3.txt"))};
    // The first upload goes through; the bucket refuses the second.
    auto first = finish(uploader->uploadFile("one", q("1.txt"), token()));
    ASSERT_TRUE(first->value);
    // Set only after the direct upload of "one" has succeeded, so the refusal cannot hit that
    // call. The single stored upload counted below is the one from that call.
    bucket.failNext(Response::text(500, "full"));
    auto outcome = finish(submitShare(*uploader, std::move(s)));
    const auto error = outcome->errorAs<ShareError>();
    ASSERT_TRUE(error);
    // The text carries the bucket's status but not the body "full" it answered with.
    EXPECT_EQ(error->text(), q("R2: 500"));
    EXPECT_EQ(bucket.uploads().size(), 1) << "the third file is not tried";
    // The job request comes after the uploads, so a failed upload leaves no job holding only part
    // of the files.
    EXPECT_TRUE(server.requestsTo("POST", QStringLiteral("/v1/responses")).isEmpty());
}

TEST(ShareItems, CommandLineItemsBecomeAttachments) {
    QTemporaryDir folder;
    const QString png = folder.filePath(q("shot.png"));
    // QImage::save picks the format from the suffix, so this is a real PNG that can be decoded
    // again.
    ASSERT_TRUE(picture(40, 20).save(png));
    const QString plain = folder.filePath(q("notes"));
    const QString fakePicture = folder.filePath(q("broken.png"));
    // The second content begins like a PNG, 0x89 and then the letters PNG, but does not go on as
    // one. The explicit length of 15 covers the whole text.
    for (const auto& [path, content] : {std::pair{plain, QByteArray("plain words\n")},
                                        std::pair{fakePicture, QByteArray("\x89PNG not really", 15)}}) {
        // The file is closed at the end of each round, which flushes it, so the reads below find
        // the full content on disk.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // The second argument is the device for standard input. File and link items do without it and
    // get a null pointer.
    const auto image = readSharedItem({SharedItem::Kind::file, png}, nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->type, ShareAttachmentType::image);
    EXPECT_EQ(image->image->size(), QSize(40, 20));

    const auto text = readSharedItem({SharedItem::Kind::file, plain}, nullptr);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->type, ShareAttachmentType::file);
    // A name without a suffix gains .txt, while broken.png below keeps its name.
    EXPECT_EQ(text->filename, q("notes.txt"));
    // A file is only looked at: it is read as it is uploaded, never held whole.
    EXPECT_FALSE(text->data);
    EXPECT_EQ(text->path, QFileInfo(plain).absoluteFilePath());
    // "plain words" and the newline make 12 bytes, known without holding the data.
    EXPECT_EQ(text->size, 12);

    const auto broken = readSharedItem({SharedItem::Kind::file, fakePicture}, nullptr);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->type, ShareAttachmentType::file) << "bytes that do not decode stay a file";
    EXPECT_EQ(broken->filename, q("broken.png"));

    // The last argument is optional: it receives the reason for a failure, and the folder case
    // below leaves it out.
    QString problem;
    EXPECT_FALSE(readSharedItem({SharedItem::Kind::file, folder.filePath(q("missing"))}, nullptr, &problem));
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_FALSE(readSharedItem({SharedItem::Kind::file, folder.path()}, nullptr)) << "a folder is no file";

    // Past the upload limit a file is refused before anything of it is read (a sparse file).
    const QString huge = folder.filePath(q("huge.bin"));
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kMaxShareFileBytes + 1));
    }
    // One byte over the limit is enough to be refused. The same variable serves all the failures,
    // so comparing the whole text also shows that a new reason replaces the old one.
    EXPECT_FALSE(readSharedItem({SharedItem::Kind::file, huge}, nullptr, &problem));
    EXPECT_EQ(problem, huge + q(" is larger than the upload limit of 2048 MB"));
    // A name's control characters never reach a log line or the terminal as they are.
    EXPECT_FALSE(
        readSharedItem({SharedItem::Kind::file, q("/nowhere/a\n[ERROR] b\x1b[2J")}, nullptr, &problem));
    // The newline becomes a backslash and n, the escape character becomes \x1b in four characters.
    // The printable rest, such as [2J, stays as it was.
    EXPECT_EQ(problem, q("Cannot read /nowhere/a\\n[ERROR] b\\x1b[2J"));

    // A buffer in place of standard input. The data is set before opening because QBuffer ignores
    // setData while it is open.
    QBuffer input;
    input.setData(QString::fromUtf8("piped text \u00e9").toUtf8());
    ASSERT_TRUE(input.open(QIODevice::ReadOnly));
    const auto piped = readSharedItem({SharedItem::Kind::standardInput, QString()}, &input);
    ASSERT_TRUE(piped);
    // The accented letter is two bytes in the input and one character here, so the bytes were read
    // as UTF-8.
    EXPECT_EQ(piped->text, QString::fromUtf8("piped text \u00e9"));

    const auto link = readSharedItem({SharedItem::Kind::url, q("https://a.example/p")}, nullptr);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->url, QUrl(q("https://a.example/p")));
}

} // namespace
} // namespace tarvik::share::test
