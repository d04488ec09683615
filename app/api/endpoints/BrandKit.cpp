/*
 * Carries the brand of a scene between client and server: it is read, checked, saved or drafted.
 * Small local records supply the outer JSON key, "brand" on the way out and "look" or "draft" on
 * the way back, so callers handle only the values inside. Reading, checking and saving share one
 * request builder, while the draft goes out as a multipart form.
 */
#include "BrandKit.h"

#include "EndpointSupport.h"

#include "model/coding/Record.h"

namespace tarvik::api {

using namespace endpoint;

namespace {

// The tail is appended without encoding, so it must be a fixed path: the id "a1" with "/check"
// gives "/api/scenes/a1/brand/check".
QString brandPath(const QString& sceneId, const char* tail = "") {
    return QStringLiteral("/api/scenes/") + segment(sceneId) + QStringLiteral("/brand") + QLatin1String(tail);
}

struct BrandBody {
    Brand brand;

    TK_RECORD(BrandBody, TK_FIELD(brand, required))
};

struct CheckAnswer {
    std::optional<BrandLook> look;

    TK_RECORD(CheckAnswer, TK_FIELD(look, optional))
};

struct DraftAnswer {
    Brand draft;

    TK_RECORD(DraftAnswer, TK_FIELD(draft, required))
};

APIRequest brandRequest(const APIService& api, const QByteArray& method, const QString& path,
                        std::optional<QByteArray> json = std::nullopt) {
    APIRequest request = api.makeSettingsRequest(method, path);
    // Reading passes no JSON, so setJSONBody is not called and its request stays without a body.
    if (json)
        request.setJSONBody(std::move(*json));
    return request;
}

} // namespace

QCoro::Task<BrandState> fetchBrand(APIService& api, QString sceneId) {
    APIRequest call = brandRequest(api, QByteArrayLiteral("GET"), brandPath(sceneId));
    co_return co_await api.sendSettingsRequest<BrandState>(std::move(call));
}

QCoro::Task<std::vector<BrandCheck>> checkBrand(APIService& api, QString sceneId, Brand brand) {
    // Requests are built before the co_await: temporaries made inside it do not survive there.
    const BrandBody request{std::move(brand)};
    APIRequest call =
        brandRequest(api, QByteArrayLiteral("POST"), brandPath(sceneId, "/check"), body(request));
    const auto answer = co_await api.sendSettingsRequest<CheckAnswer>(std::move(call));
    // Either level may be absent from the answer. No look, or a look without checks, counts as no
    // findings and not as an error.
    if (!answer.look || !answer.look->checks)
        co_return {};
    co_return *answer.look->checks;
}

QCoro::Task<BrandState> saveBrand(APIService& api, QString sceneId, std::optional<Brand> brand) {
    // A missing brand becomes a default-constructed one, so the body keeps its "brand" key in both
    // cases.
    const BrandBody request{brand ? std::move(*brand) : Brand{}};
    APIRequest call = brandRequest(api, QByteArrayLiteral("PUT"), brandPath(sceneId), body(request));
    co_return co_await api.sendSettingsRequest<BrandState>(std::move(call));
}

std::vector<MultipartPart> brandDraftParts(const QString& website, const QString& links,
                                           const std::vector<BrandDraftFile>& files) {
    std::vector<MultipartPart> parts;
    // Empty texts add no part: an empty website, the links "x" and two files give three parts,
    // "links" first.
    if (!website.isEmpty())
        parts.emplace_back(MultipartField{QStringLiteral("website"), website});
    if (!links.isEmpty())
        parts.emplace_back(MultipartField{QStringLiteral("links"), links});
    for (const auto& file : files)
        parts.emplace_back(
            MultipartFile{QStringLiteral("files"), file.fileName, file.contentType, file.bytes});
    return parts;
}

QCoro::Task<Brand> draftBrand(APIService& api, QString sceneId, QString website, QString links,
                              std::vector<BrandDraftFile> files) {
    const auto answer = co_await api.postMultipart<DraftAnswer>(brandPath(sceneId, "/draft"),
                                                                brandDraftParts(website, links, files));
    co_return answer.draft;
}

} // namespace tarvik::api
