/*
 * Supplies what tests of attachments need: encoded pictures with checks on them, real files in a
 * temporary folder, and an attachment manager on top of an upload service. Picture bytes can be
 * used directly or written through Files, which returns a local URL to paste or drop.
 * ManagerFixture builds the upload service on the base fixture's api and the manager on both, and
 * takes them down in reverse. Its wait helpers look at the manager's list until it reaches the
 * wanted state.
 */
#pragma once

// Small pictures, files and a manager over the fake server for the composer's input tests.

#include "jobs/inputs/ComposerAttachmentManager.h"

#include "services/upload/UploadService.h"

#include "support/WaitUntil.h"
#include "support/routes/ServiceTestFixture.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

namespace tarvik::jobs::inputs::test {

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;
using api::test::finish;
using api::test::start;
using tarvik::testing::waitUntil;

// Encoded bytes of a plain picture of that size.
inline QByteArray pictureBytes(int width, int height, const char* format = "png") {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    QByteArray out;
    // The buffer writes into `out` through this pointer, so the bytes are there without copying
    // them back.
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return out;
}

inline QSize imageSize(const QByteArray& bytes) {
    // Bytes that do not decode give a null image and so a size of 0 × 0.
    return QImage::fromData(bytes).size();
}

inline bool isJpeg(const QByteArray& bytes) {
    // Looks only at the two bytes that open a JPEG stream, not at whether the rest decodes.
    return bytes.startsWith("\xFF\xD8");
}

// A folder of test files.
class Files {
  public:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        // Closed on return, so the bytes are on disk before the path is used. Writing the same
        // name again replaces the content.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QUrl url(const QString& name, const QByteArray& bytes) { return QUrl::fromLocalFile(write(name, bytes)); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

  private:
    // Removes the folder when it is destroyed, so paths and URLs are good only as long as this
    // object lives.
    QTemporaryDir m_dir;
};

class ManagerFixture : public services::test::ServiceFixture {
  protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        uploads = std::make_unique<services::UploadService>(*api);
        manager = std::make_unique<ComposerAttachmentManager>(*api, *uploads, clock);
    }
    void TearDown() override {
        manager.reset();
        uploads.reset();
        ServiceFixture::TearDown();
    }
    const ChatAttachment& at(std::size_t i) const { return manager->attachments().at(i); }
    // An empty list counts as settled, so wait for the expected count first.
    bool settled() const {
        for (const auto& a : manager->attachments())
            if (a.uploadStatus.kind == UploadStatus::Kind::pending ||
                a.uploadStatus.kind == UploadStatus::Kind::uploading)
                return false;
        return true;
    }
    bool waitForCount(std::size_t n) {
        return waitUntil([&] { return manager->attachments().size() == n; });
    }
    bool waitSettled() {
        return waitUntil([&] { return settled(); });
    }

    std::unique_ptr<services::UploadService> uploads;
    std::unique_ptr<ComposerAttachmentManager> manager;
    Files files;
};

} // namespace tarvik::jobs::inputs::test
