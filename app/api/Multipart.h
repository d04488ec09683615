#pragma once

#include <QByteArray>
#include <QString>

#include <variant>
#include <vector>

namespace tarvik::api {

// One part of a multipart/form-data body: a text field or a file.
struct MultipartField {
    QString name;
    QString value;
};
struct MultipartFile {
    QString name;
    QString fileName;
    QString contentType;
    QByteArray content;
};
using MultipartPart = std::variant<MultipartField, MultipartFile>;

// The body of a multipart form: each part opened by "--<boundary>" CR LF, its Content-Disposition
// (and Content-Type for a file), an empty line, the value or the bytes unchanged, CR LF; closed by
// "--<boundary>--" CR LF. In names and file names '"', CR and LF are written as %22, %0D and %0A,
// and CR and LF are dropped from content types, so no text can add a header or a part.
QByteArray multipartBody(const std::vector<MultipartPart>& parts, const QString& boundary);

// A new boundary for every request: "tarvik-" and a random UUID in upper-case canonical form.
QString newMultipartBoundary();

} // namespace tarvik::api
