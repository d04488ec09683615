#pragma once

#include "HttpMessage.h"

#include <QList>

#include <optional>

namespace tarvik::testing {

// Splits a multipart/form-data body. `contentType` is the request's Content-Type header; the result
// is absent when it is not multipart or names no boundary, or when the body is not well formed.
std::optional<QList<MultipartPart>> parseMultipart(const QByteArray& contentType, const QByteArray& body);

} // namespace tarvik::testing
