#pragma once

#include "model/assets/Asset.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace tarvik::api {
class APIService;
}
namespace tarvik::services {
class UploadService;
}

// A local file made a file cell of a scene: hashed and sized on a worker, offered to the server's
// storage by its digest, sent straight from the file unless the server already holds it, then
// created as a cell that points at the stored file.
namespace tarvik::providers {

// The content type of a file name: the type the system knows for its extension, else
// "model/vnd.usdz+zip" for "usdz" (any case), else "application/octet-stream".
QString mimeTypeForFileName(const QString& fileName);

// The whole flow: noAuthToken without a token; a file that cannot be read is a described error;
// otherwise the failures of the presign, the PUT and the cell creation pass on. The cell is named
// after the file, typed `cellType`, with the digest as its external id, metadata "url" (the stored
// file), "mime_type", "filename" and "size_bytes", and view configuration {"size": "medium"}.
QCoro::Task<model::Asset> uploadFileCell(api::APIService& api, services::UploadService& upload, QString path,
                                         QString sceneId, QString cellType);

} // namespace tarvik::providers
