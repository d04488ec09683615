/*
 * Supplies the reply limits and the header editing that requests and replies share. Header names
 * are compared without regard to case throughout, as HTTP requires.
 */
#include "APIRequest.h"

namespace tarvik::api {

namespace {
bool sameName(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

// Shifting by 20 multiplies by 1,048,576, so 32 becomes 33,554,432 bytes. The qint64 operand keeps
// the shift in 64 bits.
ReplyBounds replyBounds(ReplyKind kind) {
    using namespace std::chrono_literals;
    switch (kind) {
    case ReplyKind::standard:
        return {qint64(32) << 20, 120s};
    case ReplyKind::scene:
        return {qint64(512) << 20, 300s};
    case ReplyKind::file:
        return {qint64(64) << 20, 300s};
    case ReplyKind::small:
        return {qint64(1) << 20, 60s};
    }
    return {qint64(32) << 20, 120s};
}

// Overwrites the first match in place, which keeps its position, and removes later duplicates. A
// name not found is appended.
void APIRequest::setHeader(const QByteArray& name, const QByteArray& value) {
    qsizetype first = -1;
    for (qsizetype i = 0; i < headers.size();) {
        if (!sameName(headers[i].first, name)) {
            ++i;
        } else if (first < 0) {
            headers[i].second = value;
            first = i++;
        } else {
            // The index stays put here, because the next header has just moved into this slot.
            headers.removeAt(i);
        }
    }
    if (first < 0)
        headers.append({name, value});
}

void APIRequest::removeHeader(const QByteArray& name) {
    headers.removeIf([&](const Header& h) { return sameName(h.first, name); });
}

std::optional<QByteArray> APIRequest::header(const QByteArray& name) const {
    for (const auto& h : headers)
        if (sameName(h.first, name))
            return h.second;
    return std::nullopt;
}

// Replaces a Content-Type set earlier, so call this before setting a different one.
void APIRequest::setJSONBody(QByteArray json) {
    setHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
    body = std::move(json);
}

std::optional<QByteArray> HTTPReply::header(const QByteArray& name) const {
    for (const auto& h : headers)
        if (sameName(h.first, name))
            return h.second;
    return std::nullopt;
}

} // namespace tarvik::api
