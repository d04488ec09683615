#pragma once

#include "api/APIService.h"
#include "api/Multipart.h"
#include "api/wire/BrandRecords.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::api {

// The brand calls of a world or scene, as scene settings calls: a refused call throws
// SettingsCallError with the server's "error" text or "The server answered <status>.".

// A file handed to the brand draft.
struct BrandDraftFile {
    QString fileName;
    QByteArray bytes;
    QString contentType;
};

// GET "/api/scenes/<id>/brand".
QCoro::Task<BrandState> fetchBrand(APIService& api, QString sceneId);
// POST "/api/scenes/<id>/brand/check" with {"brand"}: the findings, none when the look has none.
QCoro::Task<std::vector<BrandCheck>> checkBrand(APIService& api, QString sceneId, Brand brand);
// PUT "/api/scenes/<id>/brand" with {"brand"} ({} without a brand): the state after saving.
QCoro::Task<BrandState> saveBrand(APIService& api, QString sceneId, std::optional<Brand> brand);
// POST "/api/scenes/<id>/brand/draft" as a multipart form: "website" and "links" when not empty, then
// one "files" part per file in order. The brand the server drafted.
QCoro::Task<Brand> draftBrand(APIService& api, QString sceneId, QString website, QString links,
                              std::vector<BrandDraftFile> files);

// The parts of a brand draft, in the order sent.
std::vector<MultipartPart> brandDraftParts(const QString& website, const QString& links,
                                           const std::vector<BrandDraftFile>& files);

} // namespace tarvik::api
