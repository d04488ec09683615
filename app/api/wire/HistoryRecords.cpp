/*
 * Reads the loosely typed parts of version histories and commit diffs. A field change takes its
 * label and its old and new values through looseText, which passes numbers on to looseNumberText.
 * The version helpers work on records already decoded and answer with a fallback or nothing when a
 * time or field cannot be used.
 */
#include "HistoryRecords.h"

#include "model/coding/CodingJSON.h"

#include "model/coding/DecodingError.h"

#include <charconv>
#include <cmath>

namespace tarvik::api {

namespace {

QString charsText(double x, std::chars_format format) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, format);
    // std::to_chars writes no terminator, so the length comes from the end pointer.
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

} // namespace

QString looseNumberText(double x) {
    // Whole numbers inside the signed 64-bit range print as integers; -0.0 gives "0".
    constexpr double kInt64Limit = 9223372036854775808.0;
    // The upper bound is exclusive: 2^63 does not fit a qint64, while -2^63 does. A value of 3.0
    // gives "3".
    if (std::isfinite(x) && std::trunc(x) == x && x >= -kInt64Limit && x < kInt64Limit)
        return QString::number(static_cast<qint64>(x));
    // 0.0001 still prints as "0.0001", while 0.00001 falls through to "1e-05".
    if (!std::isfinite(x) || std::fabs(x) >= 1e-4)
        return charsText(x, std::chars_format::fixed);
    return charsText(x, std::chars_format::scientific);
}

std::optional<QString> looseText(const model::ValueReader& value) {
    if (value.isString())
        return value.text();
    if (value.isNumber())
        return looseNumberText(value.json().to_number<double>());
    if (value.isBool())
        return value.boolean() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

model::TKDate AssetVersion::date(model::TKDate now) const {
    return model::parseISO8601Flexible(time).value_or(now);
}

std::optional<QString> AssetVersionContent::html() const {
    if (!fields)
        return std::nullopt;
    // An absent field and one that holds no text give the same empty result.
    const auto* value = fields->find(QStringLiteral("html"));
    return value ? value->textValue() : std::nullopt;
}

bool AssetVersionContent::hasFn() const {
    return fields && fields->contains(QStringLiteral("fn"));
}

bool AssetVersionContent::hasData() const {
    return fields && fields->contains(QStringLiteral("data"));
}

CommitDiff::FieldChange CommitDiff::FieldChange::decode(const model::KeyedReader& r) {
    const auto loose = [&](std::string_view key) -> std::optional<QString> {
        const auto value = r.find(key);
        return value ? looseText(*value) : std::nullopt;
    };
    FieldChange c;
    c.type = r.lenient<QString>("type", QStringLiteral("changed"));
    // A label of 3 becomes "3"; an absent, null, list or object label becomes "(untitled)", but an
    // empty text is kept.
    c.label = loose("label").value_or(QStringLiteral("(untitled)"));
    c.old = loose("old");
    c.new_ = loose("new");
    c.lines = r.lenient<std::vector<DiffLine>>("lines");
    c.truncated = r.lenient<bool>("truncated");
    return c;
}

} // namespace tarvik::api
