/*
 * Exercises records whose fields are listed once in a macro that supplies JSON reading and
 * writing, comparison and hashing. Small sample records cover the field policies, explicit keys,
 * one-way fields, a record's own equality and a step after decoding. Two pairs of records with
 * equal keys then hold the same data once in a special holder, SharedOptional or OptionalText, and
 * once in std::optional; both sides must decode, encode and hash alike. The shared coders map
 * names such as displayName to display_name, so the JSON here uses underscores.
 */
#include "model/coding/Record.h"
#include "model/coding/OptionalText.h"
#include "model/coding/SharedOptional.h"

#include <gtest/gtest.h>

using namespace tarvik::model;

namespace {

struct Part {
    QString label;
    qint64 count = 0;
    // Tests build this record as Part{text, number}, so the order of the members matters to them.
    TK_RECORD(Part, TK_FIELD(label, required), TK_FIELD(count, default))
};

struct Sample {
    QString id;
    std::optional<QString> displayName;
    // The initial values 7 and true differ from plain zero and false, which lets a test tell a
    // kept default from a value that was merely cleared.
    qint64 sortOrder = 7;
    bool linkShared = true;
    std::optional<Part> part;
    std::optional<bool> isInfrastructure;
    QString serverNote;
    QString localNote;

    // Policies as the tests fix them: required throws when the key is missing or null; optional
    // and default accept both but throw on a wrong type; lenient keeps the initial value on any
    // failure. The list order is also the order of writing.
    TK_RECORD(Sample, TK_FIELD(id, required), TK_FIELD(displayName, optional), TK_FIELD(sortOrder, default),
              TK_FIELD(linkShared, lenient), TK_FIELD(part, lenient),
              TK_FIELD_AS(isInfrastructure, "is_infrastructure", optional),
              TK_FIELD_READ(serverNote, "serverNote", default), TK_FIELD_WRITE(localNote, "localNote"))
};

// Equality is by id only; the value comparison sees every field.
struct Identified {
    QString id;
    QString name;
    // Supplies the coding and sameValue but leaves operator== to the record, which defines its own
    // below.
    TK_RECORD_CODING(Identified, TK_FIELD(id, required), TK_FIELD(name, required))
    friend bool operator==(const Identified& a, const Identified& b) { return a.id == b.id; }
};

// A decode step of the record's own runs after the list.
struct WithHook {
    QString name;
    bool named = false;
    // The flag named is not in the list, so it is neither read nor written; only the step after
    // decoding sets it.
    TK_RECORD(WithHook, TK_FIELD(name, default))
    static void tkAfterDecode(const KeyedReader&, WithHook& out) { out.named = !out.name.isEmpty(); }
};

// The same fields, with the large one held apart.
struct Apart {
    QString id;
    SharedOptional<Part> part;
    SharedOptional<Part> lenientPart;
    // Keys and policies must stay the same as in InPlace, since the encoded bytes of the two are
    // compared.
    TK_RECORD(Apart, TK_FIELD(id, required), TK_FIELD(part, optional), TK_FIELD(lenientPart, lenient))
};
struct InPlace {
    QString id;
    std::optional<Part> part;
    std::optional<Part> lenientPart;
    TK_RECORD(InPlace, TK_FIELD(id, required), TK_FIELD(part, optional), TK_FIELD(lenientPart, lenient))
};

// The same texts, each in the size of the text alone.
struct Compact {
    QString id;
    OptionalText note;
    OptionalText lenientNote;
    // Must list the same keys and policies as Texts, for the same comparison.
    TK_RECORD(Compact, TK_FIELD(id, required), TK_FIELD(note, optional), TK_FIELD(lenientNote, lenient))
};
struct Texts {
    QString id;
    std::optional<QString> note;
    std::optional<QString> lenientNote;
    TK_RECORD(Texts, TK_FIELD(id, required), TK_FIELD(note, optional), TK_FIELD(lenientNote, lenient))
};

Sample decodeSample(std::string_view json) {
    return sharedJSONDecoder().decode<Sample>(json);
}

// Returns the kind of error a decode fails with; an exception of another type passes through and
// fails the test.
DecodingError::Kind failureKind(std::string_view json) {
    try {
        decodeSample(json);
    } catch (const DecodingError& e) {
        return e.kind();
    }
    // ADD_FAILURE records the failure but doesn't return, so a value is still needed. The one
    // returned is expected by no case, so the comparison at the caller fails as well.
    ADD_FAILURE() << "decoded: " << json;
    return DecodingError::Kind::dataCorrupted;
}

TEST(RecordTest, ReadsEveryPolicy) {
    const auto s =
        decodeSample(R"({"id":"a","display_name":"Ann","sort_order":3,"link_shared":false,)"
                     R"("part":{"label":"p","count":2},"is_infrastructure":true,"server_note":"n"})");
    EXPECT_EQ(s.id, QStringLiteral("a"));
    EXPECT_EQ(s.displayName, QStringLiteral("Ann"));
    EXPECT_EQ(s.sortOrder, 3);
    EXPECT_FALSE(s.linkShared);
    ASSERT_TRUE(s.part);
    EXPECT_EQ(s.part->count, 2);
    EXPECT_EQ(s.isInfrastructure, true);
    EXPECT_EQ(s.serverNote, QStringLiteral("n"));
}

TEST(RecordTest, MissingAndNullFallBackByPolicy) {
    // The first document leaves the keys out, the second sets them to null; both must end the
    // same. The id stays, as it is required.
    for (const char* json : {R"({"id":"a"})", R"({"id":"a","display_name":null,"sort_order":null,)"
                                              R"("link_shared":null,"part":null,"server_note":null})"}) {
        SCOPED_TRACE(json);
        const auto s = decodeSample(json);
        EXPECT_FALSE(s.displayName);
        EXPECT_EQ(s.sortOrder, 7);
        EXPECT_TRUE(s.linkShared);
        EXPECT_FALSE(s.part);
        EXPECT_TRUE(s.serverNote.isEmpty());
    }
}

TEST(RecordTest, FailuresFollowThePolicy) {
    struct Case {
        const char* json;
        DecodingError::Kind kind;
    };
    // The three failures of a required field are told apart: no key, a null value, a wrong type.
    // The text "3" isn't converted to a number, even for a field that has a default.
    const Case cases[] = {
        {R"({})", DecodingError::Kind::keyNotFound},
        {R"({"id":null})", DecodingError::Kind::valueNotFound},
        {R"({"id":1})", DecodingError::Kind::typeMismatch},
        {R"({"id":"a","display_name":2})", DecodingError::Kind::typeMismatch},
        {R"({"id":"a","sort_order":"3"})", DecodingError::Kind::typeMismatch},
        {R"({"id":"a","is_infrastructure":"yes"})", DecodingError::Kind::typeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(failureKind(c.json), c.kind);
    }
}

TEST(RecordTest, LenientFieldsSwallowEveryFailure) {
    // A wrong type leaves the initial true in place, and the error thrown inside the nested part
    // doesn't reach the outer record.
    const auto s = decodeSample(R"({"id":"a","link_shared":"no","part":{"count":1}})");
    EXPECT_TRUE(s.linkShared);
    EXPECT_FALSE(s.part) << "a nested record without its required label drops only itself";
}

TEST(RecordTest, WritesInListOrderWithoutAbsentOptionals) {
    Sample s;
    s.id = QStringLiteral("a");
    s.part = Part{QStringLiteral("p"), 1};
    s.isInfrastructure = false;
    s.serverNote = QStringLiteral("kept on read only");
    s.localNote = QStringLiteral("l");
    // Bytes are compared, so order counts. The unset displayName is left out rather than written
    // as null, while false is a value and is written, as is the untouched 7. The server note is
    // missing because it is only read.
    EXPECT_EQ(sharedJSONEncoder().encode(s),
              QByteArray(R"({"id":"a","sort_order":7,"link_shared":true,"part":{"label":"p","count":1},)"
                         R"("is_infrastructure":false,"local_note":"l"})"));
    EXPECT_EQ(plainJSONEncoder().encode(Part{QStringLiteral("p"), 1}),
              QByteArray(R"({"label":"p","count":1})"));
}

TEST(RecordTest, WriteOnlyFieldsAreNotRead) {
    EXPECT_TRUE(decodeSample(R"({"id":"a","local_note":"x"})").localNote.isEmpty());
}

TEST(RecordTest, RoundTripsThroughTheEncoder) {
    const auto s =
        decodeSample(R"({"id":"a","display_name":"B","part":{"label":"p"},"is_infrastructure":true})");
    // The sample sets neither note: one is never written and the other never read, so a value in
    // either would be lost on the way. The count missing from the part comes back as a written 0
    // and still compares equal.
    EXPECT_EQ(sharedJSONDecoder().decode<Sample>(sharedJSONEncoder().encode(s)), s);
}

TEST(RecordTest, EqualityAndHashCoverEveryFieldWithCanonicalTexts) {
    Sample a;
    // One é is a single code point, the other an e with a combining accent. QString's own ==
    // compares code units and would call them different; the record compares canonical forms, and
    // its hash has to agree, or equal records would miss each other in a hash table.
    a.id = QStringLiteral("caf\u00e9");
    Sample b = a;
    b.id = QStringLiteral("cafe\u0301");
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashOf(a), hashOf(b));
    EXPECT_TRUE(a.sameValue(b));

    b.localNote = QStringLiteral("x");
    EXPECT_NE(a, b);
    b = a;
    // A part with only default values is still present, so it differs from no part at all.
    b.part = Part{};
    EXPECT_NE(a, b);
    EXPECT_NE(hashOf(a), hashOf(b));
}

TEST(RecordTest, IdentityRecordsKeepTheirEqualityAndGainAValueComparison) {
    const Identified a{QStringLiteral("1"), QStringLiteral("old")};
    const Identified b{QStringLiteral("1"), QStringLiteral("new")};
    // Equality by id doesn't reveal a changed name; code that needs to notice one has to use
    // sameValue.
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a.sameValue(b));
    EXPECT_TRUE(a.sameValue(Identified{QStringLiteral("1"), QStringLiteral("old")}));
    EXPECT_EQ(plainJSONDecoder().decode<Identified>(std::string_view(R"({"id":"1","name":"n"})")).name,
              QStringLiteral("n"));
}

TEST(RecordTest, OwnDecodeStepRunsAfterTheList) {
    EXPECT_TRUE(plainJSONDecoder().decode<WithHook>(std::string_view(R"({"name":"x"})")).named);
    // The step also runs when the list found no key, and then sees the default empty name.
    EXPECT_FALSE(plainJSONDecoder().decode<WithHook>(std::string_view(R"({})")).named);
}

} // namespace

TEST(RecordTest, AFieldHeldApartReadsWritesAndComparesAsAnOptional) {
    // Both parts present, both missing, then a null beside a part that fails to decode and is
    // dropped by its lenient policy.
    const char* documents[] = {
        R"({"id":"a","part":{"label":"x","count":2},"lenient_part":{"label":"y"}})",
        R"({"id":"a"})",
        R"({"id":"a","part":null,"lenient_part":{"count":"bad"}})",
    };
    for (const char* json : documents) {
        const auto apart = sharedJSONDecoder().decode<Apart>(std::string_view(json));
        const auto inPlace = sharedJSONDecoder().decode<InPlace>(std::string_view(json));
        EXPECT_EQ(apart.part.has_value(), inPlace.part.has_value()) << json;
        EXPECT_EQ(apart.lenientPart.has_value(), inPlace.lenientPart.has_value()) << json;
        if (apart.part) {
            EXPECT_EQ(*apart.part, *inPlace.part) << json;
        }
        // Equal bytes also show that an empty holder is left out of the output just like an empty
        // std::optional.
        EXPECT_EQ(sharedJSONEncoder().encode(apart), sharedJSONEncoder().encode(inPlace)) << json;
        EXPECT_EQ(hashOf(apart), hashOf(inPlace)) << json;
        // Decoded twice, equal by value; a copy shares the value.
        const auto again = sharedJSONDecoder().decode<Apart>(std::string_view(json));
        EXPECT_TRUE(apart == again && apart.sameValue(again)) << json;
        const Apart copy = apart;
        // Compares addresses, not contents: copying the record must not copy the part. With no
        // part held, both sides must still give the same pointer.
        EXPECT_EQ(copy.part.operator->(), apart.part.operator->()) << json;
    }
    auto changed = sharedJSONDecoder().decode<Apart>(std::string_view(documents[0]));
    const auto before = changed;
    // Assigning replaces the held value instead of writing into it, which is what keeps earlier
    // copies unchanged.
    changed.part = Part{QStringLiteral("z"), 2};
    EXPECT_FALSE(changed == before);
    EXPECT_EQ(before.part->label, QStringLiteral("x")); // the copy's value is never changed in place
    changed.part.reset();
    EXPECT_FALSE(changed.part);
}

TEST(RecordTest, ACompactOptionalTextReadsWritesComparesAndHashesAsAnOptional) {
    // An empty text is there, and stays there through every copy, move and conversion.
    const char* documents[] = {
        R"({"id":"a","note":"x","lenient_note":"y"})",
        R"({"id":"a"})",
        R"({"id":"a","note":"","lenient_note":""})",
        R"({"id":"a","note":null,"lenient_note":7})",
    };
    for (const char* json : documents) {
        const auto compact = sharedJSONDecoder().decode<Compact>(std::string_view(json));
        const auto texts = sharedJSONDecoder().decode<Texts>(std::string_view(json));
        EXPECT_EQ(compact.note.has_value(), texts.note.has_value()) << json;
        EXPECT_EQ(compact.lenientNote.has_value(), texts.lenientNote.has_value()) << json;
        // Compares the two types directly, without a conversion; the next check goes through the
        // conversion.
        EXPECT_TRUE(compact.note == texts.note) << json;
        EXPECT_EQ(std::optional<QString>(compact.lenientNote), texts.lenientNote) << json;
        EXPECT_EQ(sharedJSONEncoder().encode(compact), sharedJSONEncoder().encode(texts)) << json;
        EXPECT_EQ(hashOf(compact), hashOf(texts)) << json;
        const Compact again = sharedJSONDecoder().decode<Compact>(std::string_view(json));
        EXPECT_TRUE(compact == again && compact.sameValue(again)) << json;
    }

    struct Case {
        const char* name;
        OptionalText text;
        std::optional<QString> expected;
    };
    // The text QString() is given as a value and so counts as present, in contrast to nullopt. An
    // optional passed in keeps its own state: an empty std::optional gives an absent text.
    const Case cases[] = {
        {"none", std::nullopt, std::nullopt},
        {"default", OptionalText(), std::nullopt},
        {"a null text", QString(), QString()},
        {"an empty text", QStringLiteral(""), QString()},
        {"an empty optional text", std::optional<QString>(QString()), QString()},
        {"no optional text", std::optional<QString>(), std::nullopt},
        {"a text", QStringLiteral("t"), QStringLiteral("t")},
    };
    for (const auto& c : cases) {
        // Presence is checked by itself because Qt treats a null and an empty QString as equal, so
        // contents alone can't show which of them is held.
        EXPECT_EQ(c.text.has_value(), c.expected.has_value()) << c.name;
        EXPECT_EQ(std::optional<QString>(c.text), c.expected) << c.name;
        EXPECT_TRUE(c.text == c.expected) << c.name;
        EXPECT_EQ(hashOf(c.text), hashOf(c.expected)) << c.name;
        OptionalText copy = c.text;
        EXPECT_EQ(copy.has_value(), c.expected.has_value()) << c.name;
        // The moved-to text must keep the presence; nothing is asked of the one moved from.
        OptionalText moved = std::move(copy);
        EXPECT_EQ(moved.has_value(), c.expected.has_value()) << c.name;
        // An empty text that is present is returned as it is; the fallback appears only for the
        // absent cases.
        EXPECT_EQ(moved.value_or(QStringLiteral("fallback")), c.expected.value_or(QStringLiteral("fallback")))
            << c.name;
    }
    // Present but empty is not absent, nor equal to it.
    EXPECT_FALSE(OptionalText(QString()) == OptionalText());
    EXPECT_FALSE(OptionalText(QString()) == std::nullopt);
    EXPECT_TRUE(OptionalText(QString()) == QString());
    // Reading an absent text throws the same exception type as std::optional, so handlers written
    // for that still work.
    EXPECT_THROW((void)OptionalText().value(), std::bad_optional_access);
}
