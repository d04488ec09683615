#pragma once

#include "model/assets/AnyCodable.h"
#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"
#include "model/coding/Record.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace tarvik::api {

// The brand of a world or scene: a free-form map of brand fields, travelling as the bare JSON object
// of its fields. "logo" (an object of one logo reference per slot) and "radius" (a number) have a
// meaning here; every other key belongs to the design settings and passes through untouched.
//
// Written by hand: two brands are equal when their maps give the same canonical JSON text (members
// sorted by key at every depth), a rule the field list cannot express.
struct Brand {
    model::AnyCodableMap fields;

    // The value at `key` when it is a non-empty text.
    std::optional<QString> brandString(const QString& key) const;
    // Stores the value at `key`; nothing or an empty text removes the key.
    void setBrandField(const QString& key, const std::optional<boost::json::value>& value);
    // The text members of the "logo" object; empty when "logo" is no object.
    std::map<QString, QString> logoFields() const;
    // Sets (an empty text included) or, for nothing, removes one logo slot; "logo" goes when the last
    // slot goes.
    void setLogoField(const QString& slot, const std::optional<QString>& value);
    // "radius" as a whole number: integers as they are, floating numbers truncated toward zero (and
    // clamped to the 64-bit range; 0 when not finite); 0 for anything else.
    qint64 brandRadius() const;

    // The map's canonical JSON text, by which brands compare and hash.
    QByteArray canonicalText() const;

    friend bool operator==(const Brand& a, const Brand& b) { return a.canonicalText() == b.canonicalText(); }
    void hash(model::Hasher& h) const;

    static Brand decode(const model::ValueReader& v);
    void encode(model::ValueWriter& w) const;
};

// `base` with every entry of `overlay` set over it, and a "logo" that merges both logo maps slot by
// slot (the overlay's slots win), removed when the merge is empty.
model::AnyCodableMap mergeBrandFields(const model::AnyCodableMap& overlay, const model::AnyCodableMap& base);

// One finding of the brand check.
struct BrandCheck {
    QString level;
    QString text;
    std::optional<QString> suggest;

    TK_RECORD(BrandCheck, TK_FIELD(level, required), TK_FIELD(text, required), TK_FIELD(suggest, optional))
};

// The look the server computes for a brand.
struct BrandLook {
    std::optional<std::map<QString, QString>> tokens;
    std::optional<std::vector<BrandCheck>> checks;

    TK_RECORD(BrandLook, TK_FIELD(tokens, optional), TK_FIELD(checks, optional))
};

// The answer of reading or saving a brand: the own and inherited brand, the look and the choices the
// server offers.
struct BrandState {
    struct Base {
        QString id;
        std::optional<QString> says;

        TK_RECORD(Base, TK_FIELD(id, required), TK_FIELD(says, optional))
    };
    struct Radius {
        qint64 id = 0;
        QString name;

        TK_RECORD(Radius, TK_FIELD(id, required), TK_FIELD(name, required))
    };
    struct Options {
        std::vector<Base> bases;
        std::vector<QString> display;
        std::vector<QString> text;
        std::vector<Radius> radius;

        TK_RECORD(Options, TK_FIELD(bases, required), TK_FIELD(display, required), TK_FIELD(text, required),
                  TK_FIELD(radius, required))
    };

    std::optional<Brand> brand;
    std::optional<Brand> inherited;
    std::optional<BrandLook> look;
    Options options;

    TK_RECORD(BrandState, TK_FIELD(brand, optional), TK_FIELD(inherited, optional), TK_FIELD(look, optional),
              TK_FIELD(options, required))
};

} // namespace tarvik::api

TK_STD_HASH(tarvik::api::Brand)
TK_STD_HASH(tarvik::api::BrandCheck)
