/*
 * Reads and edits a brand held as a free-form map of fields. Logo edits and merges take the same
 * path: logoMap lifts the text slots out of "logo", the slot map is changed, and storeLogo writes
 * the whole object back. Equality and hashing both rest on canonicalText, so the order in which
 * members were added does not matter.
 */
#include "BrandRecords.h"

#include "model/coding/CodingJSON.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvik::api {

namespace json = boost::json;

namespace {

const QString kLogo = QStringLiteral("logo");

std::string keyOf(const QString& text) {
    return text.toStdString();
}

// The value with every object's members sorted by key, at every depth.
json::value canonical(const json::value& value) {
    // Sorts through pointers into `value`, which must outlive the loop below. The output object
    // keeps insertion order, so the sorted order reaches the text: {"b":1,"a":2} and {"a":2,"b":1}
    // both come out as {"a":2,"b":1}.
    if (value.is_object()) {
        std::vector<std::pair<std::string_view, const json::value*>> members;
        for (const auto& m : value.get_object())
            members.emplace_back(m.key(), &m.value());
        std::sort(members.begin(), members.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        json::object out;
        for (const auto& [key, member] : members)
            out.emplace(key, canonical(*member));
        return out;
    }
    // The order of an array is part of its value, so elements are made canonical but not sorted.
    if (value.is_array()) {
        json::array out;
        for (const auto& element : value.get_array())
            out.push_back(canonical(element));
        return out;
    }
    return value;
}

std::map<QString, QString> logoMap(const model::AnyCodableMap& fields) {
    std::map<QString, QString> out;
    const auto* logo = fields.find(kLogo);
    if (!logo || !logo->json().is_object())
        return out;
    for (const auto& m : logo->json().get_object()) {
        // Members that are not texts are skipped, so a later storeLogo does not write them back.
        if (m.value().is_string()) {
            const auto& s = m.value().get_string();
            out.emplace(QString::fromUtf8(m.key().data(), static_cast<qsizetype>(m.key().size())),
                        QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())));
        }
    }
    return out;
}

void storeLogo(model::AnyCodableMap& fields, const std::map<QString, QString>& logo) {
    // Erasing the key, not storing {}, makes a brand whose last slot was cleared equal to one
    // without a logo.
    if (logo.empty()) {
        fields.erase(kLogo);
        return;
    }
    json::object object;
    for (const auto& [slot, reference] : logo)
        object.emplace(keyOf(slot), reference.toStdString());
    fields.insert_or_assign(kLogo, model::AnyCodable(json::value(std::move(object))));
}

} // namespace

std::optional<QString> Brand::brandString(const QString& key) const {
    const auto* value = fields.find(key);
    if (!value)
        return std::nullopt;
    auto text = value->textValue();
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

void Brand::setBrandField(const QString& key, const std::optional<json::value>& value) {
    // Only nothing and the empty text erase; a JSON null, false or 0 is stored as a value.
    if (!value || (value->is_string() && value->get_string().empty())) {
        fields.erase(key);
        return;
    }
    fields.insert_or_assign(key, model::AnyCodable(*value));
}

std::map<QString, QString> Brand::logoFields() const {
    return logoMap(fields);
}

void Brand::setLogoField(const QString& slot, const std::optional<QString>& value) {
    auto logo = logoFields();
    if (value)
        logo.insert_or_assign(slot, *value);
    else
        logo.erase(slot);
    storeLogo(fields, logo);
}

qint64 Brand::brandRadius() const {
    const auto* value = fields.find(QStringLiteral("radius"));
    if (!value)
        return 0;
    const auto& v = value->json();
    if (v.is_int64())
        return v.get_int64();
    // An unsigned value above the signed maximum is clamped, because the cast could not represent
    // it.
    if (v.is_uint64())
        return v.get_uint64() > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())
                   ? std::numeric_limits<qint64>::max()
                   : static_cast<qint64>(v.get_uint64());
    if (v.is_double()) {
        const double d = std::trunc(v.get_double());
        // Tested before the clamps, so an infinity gives 0 while a finite 1e300 gives the maximum.
        if (!std::isfinite(d))
            return 0;
        // 2^63 is the first double past the range.
        if (d >= 9223372036854775808.0)
            return std::numeric_limits<qint64>::max();
        // The comparison is strict because -2^63 itself fits; a value such as -2.7 is already -2
        // here.
        if (d < -9223372036854775808.0)
            return std::numeric_limits<qint64>::min();
        return static_cast<qint64>(d);
    }
    return 0;
}

QByteArray Brand::canonicalText() const {
    return model::JSONEncoder::serialize(canonical(model::plainJSONEncoder().encodeValue(fields)));
}

void Brand::hash(model::Hasher& h) const {
    h.combine(qHash(canonicalText()));
}

Brand Brand::decode(const model::ValueReader& v) {
    return {model::AnyCodableMap::decode(v)};
}

void Brand::encode(model::ValueWriter& w) const {
    fields.encode(w);
}

model::AnyCodableMap mergeBrandFields(const model::AnyCodableMap& overlay, const model::AnyCodableMap& base) {
    model::AnyCodableMap merged = base;
    for (const auto& [key, value] : overlay)
        merged.insert_or_assign(key, value);
    // The loop above replaced the whole "logo" with the overlay's, so the base slots are read from
    // `base`, not `merged`: base {"a":"x","b":"y"} with overlay {"b":"z"} gives {"a":"x","b":"z"}.
    auto logo = logoMap(base);
    for (const auto& [slot, reference] : logoMap(overlay))
        logo.insert_or_assign(slot, reference);
    storeLogo(merged, logo);
    return merged;
}

} // namespace tarvik::api
