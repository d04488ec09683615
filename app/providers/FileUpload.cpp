#include "providers/FileUpload.h"

#include "api/APIService.h"
#include "api/content/SceneAssetCalls.h"
#include "model/async/Worker.h"
#include "model/core/DescribedError.h"
#include "services/upload/UploadService.h"

#include <QFileInfo>
#include <QMimeDatabase>

#include <boost/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::providers {

QString mimeTypeForFileName(const QString& fileName) {
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (!extension.isEmpty()) {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
        if (type.isValid() && !type.isDefault())
            return type.name();
    }
    if (extension == u"usdz"_s)
        return u"model/vnd.usdz+zip"_s;
    return u"application/octet-stream"_s;
}

namespace {

struct FileDigest {
    std::optional<QString> hash;
    qint64 size = 0;
};

} // namespace

QCoro::Task<model::Asset> uploadFileCell(api::APIService& api, services::UploadService& upload, QString path,
                                         QString sceneId, QString cellType) {
    const QString fileName = QFileInfo(path).fileName();
    const QString mime = mimeTypeForFileName(fileName);
    const auto token = api.environment().currentToken();
    if (!token)
        throw services::UploadError::noAuthToken();
    // The file is read on a worker, never on the GUI thread.
    auto digestWork = [path] { return FileDigest{services::sha256HexOfFile(path), QFileInfo(path).size()}; };
    const FileDigest digest = co_await model::onWorker(nullptr, std::move(digestWork));
    if (!digest.hash)
        throw model::UserFacingError(u"The file \u201c"_s + fileName + u"\u201d could not be read."_s);
    const auto slot = co_await upload.presign(fileName, mime, *digest.hash, digest.size, std::nullopt,
                                              std::nullopt, *token);
    if (!slot.exists && slot.uploadUrl)
        co_await upload.uploadFile(*slot.uploadUrl, path, mime);
    model::AnyCodableMap metadata{{u"url"_s, model::AnyCodable(slot.fileUrl)},
                                  {u"mime_type"_s, model::AnyCodable(mime)},
                                  {u"filename"_s, model::AnyCodable(fileName)},
                                  {u"size_bytes"_s, model::AnyCodable(digest.size)}};
    boost::json::object viewConfig{{"size", "medium"}};
    model::Asset cell = co_await api::createAsset(api, sceneId, fileName, cellType, *digest.hash,
                                                  std::nullopt, std::move(metadata), std::move(viewConfig));
    co_return cell;
}

} // namespace tarvik::providers
