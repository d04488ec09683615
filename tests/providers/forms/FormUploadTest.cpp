// The file field's uploads against the fake server and its storage: presign, the PUT from the file,
// progress and its end, the texts of failures, pictures converted before they go.
#include "FormFixtures.h"
#include "support/ProviderSheetStage.h"

#include "providers/forms/AssetFormModel.h"

#include "model/async/Launch.h"

#include "support/StorageBucket.h"
#include "support/TokenAuth.h"
#include "support/routes/ServiceRoutes.h"

#include <QCryptographicHash>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tarvik::providers::testing {
namespace {

using forms::AssetFormMode;
using tarvik::testing::ServiceRoutes;
using tarvik::testing::StorageBucket;
using tarvik::testing::TokenAuth;

// Takes one file field through whole uploads against a fake server and a fake storage bucket.
// SetUp installs both on the stage's server, provides a valid token and opens the form; a test
// then writes a file to a temporary directory, hands its path to the form and waits for a visible
// result, because the upload runs asynchronously. Outcomes are read from the form's value and
// error, from what the bucket kept, and from progressSeen, which collects the progress maps as the
// form signals changes.
struct FormUploadTest : ::testing::Test {
    ProviderSheetStage stage;
    TokenAuth auth;
    StorageBucket bucket;
    // Built from auth and bucket, so it must stay declared after them: members are constructed in
    // declaration order.
    ServiceRoutes routes{auth, bucket};
    QTemporaryDir files;
    AssetFormModel form{stage.services(), nullptr};
    std::vector<std::map<QString, double>> progressSeen;

    void SetUp() override {
        auth.install(stage.server);
        bucket.install(stage.server);
        routes.install(stage.server);
        stage.environment.token = QString::fromLatin1(auth.validToken());
        auto attachment = field("attachment", Kind::file);
        attachment.type.accept = q("image/*");
        form.begin(AssetFormInputs{providerRecord("github"),
                                   assetType("issue", "Issue", forms::Fields{attachment}),
                                   q("w1"),
                                   {},
                                   {},
                                   {},
                                   AssetFormMode::create()});
        QObject::connect(&form, &AssetFormModel::fieldsChanged, [this] {
            // Repeats of the same map are dropped, so neighbouring entries differ and a test can
            // rely on the first, the last and the one before the last.
            if (progressSeen.empty() || progressSeen.back() != form.uploadProgress())
                progressSeen.push_back(form.uploadProgress());
        });
    }
    // The field's value, empty while it has none.
    QString value() const {
        const auto found = form.fieldValues().find(q("attachment"));
        return found == form.fieldValues().end() ? QString() : found->second;
    }
    // The QFile is flushed and closed when it goes out of scope on return, so the content is on
    // disk before the form opens the path.
    QString write(const char* name, const QByteArray& bytes) {
        const QString path = files.filePath(q(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // fileChosen takes only a URL, so pickFile must come first to name the field it is for.
    void choose(const QString& path) {
        form.pickFile(q("attachment"));
        form.fileChosen(QUrl::fromLocalFile(path));
    }
    QString hashOf(const QByteArray& bytes) {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }
};

TEST_F(FormUploadTest, APickedFileGoesUpFromDiskAndItsAddressFillsTheField) {
    const QByteArray bytes(300 * 1024, 'x');
    choose(write("Scan.PDF", bytes));
    ASSERT_TRUE(waitUntil([&] { return !value().isEmpty(); }));
    // Checked without another wait: once the value is set, the progress entry must already be
    // gone.
    EXPECT_TRUE(form.uploadProgress().empty());
    const auto stored = bucket.uploads();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].body, bytes);
    // The content is only x characters, so the type has to follow from the name, upper-case
    // extension included.
    EXPECT_EQ(stored[0].contentType, QByteArray("application/pdf"));
    EXPECT_EQ(stored[0].key, hashOf(bytes) + q("/Scan.PDF"));
    EXPECT_TRUE(value().endsWith(q("/Scan.PDF")));
    const auto presign = bodyOf(stage.server.requestsTo("POST", q("/api/uploads/presign"))[0]);
    ASSERT_TRUE(presign.contains("sizeBytes")) << boost::json::serialize(presign);
    EXPECT_EQ(presign.at("sizeBytes").as_int64(), bytes.size());
    EXPECT_FALSE(presign.contains("sceneId"));
    // The entry went 0 → (reports) → gone.
    ASSERT_GE(progressSeen.size(), 2u);
    EXPECT_EQ(progressSeen.front().at(q("attachment")), 0.0);
    EXPECT_TRUE(progressSeen.back().empty());
    EXPECT_TRUE(form.error().isEmpty());
}

TEST_F(FormUploadTest, ContentTheServerHoldsIsNotSentAgain) {
    const QByteArray bytes("same bytes");
    choose(write("a.txt", bytes));
    ASSERT_TRUE(bucket.waitForUploads(1));
    // The bucket can hold the bytes before the form has handled the reply, so the first upload is
    // waited out before the field is cleared.
    ASSERT_TRUE(waitUntil([&] { return form.uploadProgress().empty(); }));
    form.clearFile(q("attachment"));
    EXPECT_EQ(value(), QString()); // cleared, key kept
    progressSeen.clear();
    choose(write("a.txt", bytes));
    ASSERT_TRUE(waitUntil([&] { return !value().isEmpty(); }));
    EXPECT_EQ(bucket.uploads().size(), 1); // no second PUT
    ASSERT_GE(progressSeen.size(), 3u);
    // The last map is empty, so the one before it holds the final progress, which must be full
    // even though no bytes were sent.
    EXPECT_EQ(progressSeen[progressSeen.size() - 2].at(q("attachment")), 1.0);
    EXPECT_TRUE(progressSeen.back().empty());
}

TEST_F(FormUploadTest, FailuresKeepTheValueAndSayWhy) {
    form.setFileURL(q("attachment"), q("https://old.test/a.png"));
    stage.environment.token.reset();
    choose(write("b.png", "png?"));
    ASSERT_TRUE(waitUntil([&] { return !form.error().isEmpty(); }));
    EXPECT_EQ(form.error(), q("Upload failed: Not authenticated"));
    // The missing token stops the upload before even the presign request goes out.
    EXPECT_TRUE(stage.server.requestsTo("POST", q("/api/uploads/presign")).isEmpty());
    EXPECT_TRUE(form.uploadProgress().empty());
    EXPECT_EQ(value(), q("https://old.test/a.png"));

    stage.environment.token = QString::fromLatin1(auth.validToken());
    bucket.failNext(Response::error(403, q("expired")));
    choose(write("c.png", "other"));
    // The earlier error is still set, so waiting for any text would end at once; the wait is for a
    // different one.
    ASSERT_TRUE(waitUntil([&] { return form.error() != q("Upload failed: Not authenticated"); }));
    EXPECT_EQ(form.error(), q("Upload failed: Upload failed with status 403"));
    EXPECT_EQ(value(), q("https://old.test/a.png"));

    // A file that cannot be read changes nothing and says nothing.
    const QString before = form.error();
    choose(files.filePath(q("missing.png")));
    // No visible change will come, so the wait is for the launched work to run out.
    ASSERT_TRUE(waitUntil([] { return model::runningLaunches() == 0; }));
    EXPECT_EQ(form.error(), before);
    EXPECT_TRUE(form.uploadProgress().empty());
}

TEST_F(FormUploadTest, PicturesGoUpAsJpegAtMostAThousandWide) {
    QImage wide(2000, 500, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    const QString path = files.filePath(q("wide.png"));
    ASSERT_TRUE(wide.save(path));
    form.mediaChosen(q("attachment"), QUrl::fromLocalFile(path));
    ASSERT_TRUE(bucket.waitForUploads(1));
    auto stored = bucket.uploads().back();
    EXPECT_TRUE(stored.key.endsWith(q("/Image.jpg")));
    EXPECT_EQ(stored.contentType, QByteArray("image/jpeg"));
    const QImage sent = QImage::fromData(stored.body);
    // 2000 by 500 shrinks to 1000 by 250, keeping the ratio of 4 to 1.
    EXPECT_EQ(sent.width(), 1000);
    EXPECT_EQ(sent.height(), 250);

    // Bytes that are no picture go up unchanged, under the same name and type.
    form.mediaChosen(q("attachment"), QUrl::fromLocalFile(write("odd.heic", "not a picture")));
    ASSERT_TRUE(bucket.waitForUploads(2));
    stored = bucket.uploads().back();
    EXPECT_EQ(stored.body, QByteArray("not a picture"));
    EXPECT_TRUE(stored.key.endsWith(q("/Image.jpg")));
}

} // namespace
} // namespace tarvik::providers::testing
