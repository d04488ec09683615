// The files an experience page hands the application: checked, uploaded to the workspace's file
// storage (with a thumbnail beside it when the page sends one) and answered with the attachment.
#include "ExperienceSession.h"

#include "api/APIError.h"
#include "model/async/Launch.h"
#include "model/core/Log.h"
#include "services/upload/UploadService.h"

namespace tarvik::scene::experience {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kSource = u"AssetExperienceSession"_s;

std::optional<QString> text(const boost::json::object& body, const char* key) {
    const auto* value = body.if_contains(key);
    if (!value || !value->is_string())
        return std::nullopt;
    const auto& s = value->get_string();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The bytes after the first comma of a data URL, strict base64 (no blanks, no line breaks); none
// when there is no comma or the text is not base64.
std::optional<QByteArray> dataURLBytes(const boost::json::object& body, const char* key) {
    const auto* value = body.if_contains(key);
    if (!value || !value->is_string())
        return std::nullopt;
    const std::string_view s = value->get_string();
    const auto comma = s.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const QByteArray encoded(s.data() + comma + 1, qsizetype(s.size() - comma - 1));
    auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

// photo.png → photo.thumb.jpg; a name without an extension just gets the suffix.
QString thumbnailName(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype slash = name.lastIndexOf(u'/');
    const QString stem = dot > 0 && dot > slash + 1 ? name.left(dot) : name;
    return stem + u".thumb.jpg"_s;
}

// The file's address: the PUT only when the server does not hold the bytes already.
QCoro::Task<QString> put(services::UploadService& uploads, QByteArray data, QString name, QString contentType,
                         QString token) {
    const QString hash = services::sha256Hex(data);
    auto presign = uploads.presign(name, contentType, hash, data.size(), std::nullopt, std::nullopt, token);
    const services::UploadService::PresignResponse answer = co_await std::move(presign);
    if (!answer.exists && answer.uploadUrl) {
        auto sent = uploads.upload(*answer.uploadUrl, data, contentType);
        co_await std::move(sent);
    }
    co_return answer.fileUrl;
}

} // namespace

void ExperienceSession::handleUploadRequest(const boost::json::object& body) {
    Upload upload;
    const auto* todo = body.if_contains("todoId");
    upload.todoId = todo && todo->is_string() ? *todo : boost::json::value(nullptr);
    const auto name = text(body, "name");
    auto data = dataURLBytes(body, "dataUrl");
    if (!name || !data) {
        post({{"type", "uploadFailed"}, {"todoId", upload.todoId}});
        return;
    }
    upload.name = *name;
    upload.data = std::move(*data);
    const auto mime = text(body, "mime");
    upload.contentType = mime && !mime->isEmpty() ? *mime : u"application/octet-stream"_s;
    upload.thumbnail = dataURLBytes(body, "thumbnailDataUrl");
    // Not tied to the session: an upload that outlives its page still ends (its answer is dropped).
    model::launch(nullptr, performUpload(QPointer(this), m_hooks.uploads, m_hooks.token, std::move(upload)),
                  u"experience upload"_s);
}

QCoro::Task<void> ExperienceSession::performUpload(QPointer<ExperienceSession> self,
                                                   services::UploadService* uploads,
                                                   std::function<std::optional<QString>()> token,
                                                   Upload upload) {
    boost::json::object attachment;
    try {
        if (!uploads)
            throw services::UploadError::noAuthToken(); // no storage to send to: refused like signed out
        const auto current = token ? token() : std::nullopt;
        if (!current)
            throw services::UploadError::noAuthToken();
        const QString fileUrl =
            co_await put(*uploads, upload.data, upload.name, upload.contentType, *current);
        attachment = {{"url", fileUrl.toStdString()},
                      {"name", upload.name.toStdString()},
                      {"type", upload.contentType.toStdString()},
                      {"size", std::int64_t(upload.data.size())}};
    } catch (const std::exception& error) {
        if (self)
            self->post({{"type", "uploadFailed"}, {"todoId", upload.todoId}});
        model::logError(u"Experience upload failed: "_s + api::describeError(error), std::nullopt, kSource);
        co_return;
    }
    if (upload.thumbnail) {
        // Any trouble here only leaves the thumbnail out.
        try {
            if (const auto current = token ? token() : std::nullopt) {
                const QString thumbUrl = co_await put(*uploads, *upload.thumbnail, thumbnailName(upload.name),
                                                      u"image/jpeg"_s, *current);
                attachment["thumbnail_url"] = thumbUrl.toStdString();
            }
        } catch (const std::exception&) {
        }
    }
    if (self)
        self->post(
            {{"type", "uploadResult"}, {"todoId", upload.todoId}, {"attachment", std::move(attachment)}});
}

} // namespace tarvik::scene::experience
