#include "model/coding/CodingJSON.h"

#include "model/assets/AnyCodable.h"
#include "model/coding/Hashing.h"
#include "model/coding/JSONTape.h"
#include "model/coding/Record.h"
#include "model/core/Log.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <functional>
#include <future>
#include <limits>
#include <mutex>
#include <set>
#include <thread>

using namespace tarvik::model;

namespace {

struct Inner {
    QString label;
    std::map<QString, QString> metadata;
    TK_RECORD_FIELDS(Inner, label, metadata)
    static Inner decode(const KeyedReader& r) {
        return {r.decode<QString>("label"), r.value<std::map<QString, QString>>("metadata", {})};
    }
    void encode(KeyedWriter& w) const {
        w.encode("label", label);
        w.encode("metadata", metadata);
    }
};

struct Sample {
    QString id;
    std::optional<QString> displayName;
    bool isArchived = false;
    qint64 sortOrder = 0;
    std::optional<double> score;
    std::optional<TKDate> createdAt;
    std::vector<Inner> items;
    std::optional<bool> isInfrastructure;
    std::optional<QString> camera3D;
    TK_RECORD_FIELDS(Sample, id, displayName, isArchived, sortOrder, score, createdAt, items,
                     isInfrastructure, camera3D)

    static Sample decode(const KeyedReader& r) {
        Sample s;
        s.id = r.decode<QString>("id");
        s.displayName = r.decode<std::optional<QString>>("displayName");
        s.isArchived = r.value<bool>("isArchived", false);
        s.sortOrder = r.value<qint64>("sortOrder", 0);
        s.score = r.optional<double>("score");
        s.createdAt = r.optional<TKDate>("createdAt");
        s.items = r.value<std::vector<Inner>>("items", {});
        s.isInfrastructure = r.optional<bool>("is_infrastructure");
        s.camera3D = r.optional<QString>("camera3D");
        return s;
    }
    void encode(KeyedWriter& w) const {
        w.encode("id", id);
        w.encode("displayName", displayName);
        w.encode("isArchived", isArchived);
        w.encode("sortOrder", sortOrder);
        w.encode("score", score);
        w.encode("createdAt", createdAt);
        w.encode("items", items);
        w.encode("is_infrastructure", isInfrastructure);
        w.encode("camera3D", camera3D);
    }
};

// Sample with its fields listed, so that an object read from bytes is read in one look over its names
// rather than key by key as Sample reads it.
struct ListedSample : Sample {
    TK_RECORD_CODING(ListedSample, TK_FIELD(id, required), TK_FIELD(displayName, optional),
                     TK_FIELD(isArchived, default), TK_FIELD(sortOrder, default), TK_FIELD(score, optional),
                     TK_FIELD(createdAt, optional), TK_FIELD(items, default),
                     TK_FIELD_AS(isInfrastructure, "is_infrastructure", optional),
                     TK_FIELD(camera3D, optional))
};

TEST(KeyConversion, FromSnakeCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"agent_id", "agentId"},
        {"display_name", "displayName"},
        {"widget_size", "widgetSize"},
        {"camera_3d", "camera3D"},
        {"is_archived", "isArchived"},
        {"last_activity_at", "lastActivityAt"},
        {"User_ID", "userId"},
        {"_private_key_", "_privateKey_"},
        {"a_b_c", "aBC"},
        {"a__b", "aB"},
        {"__leading", "__leading"},
        {"trailing__", "trailing__"},
        {"single", "single"},
        {"alreadyCamel", "alreadyCamel"},
        {"ID", "ID"},
        {"___", "___"},
        {"", ""},
        {"version_2_final", "version2Final"},
        {"x_9lives", "x9Lives"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(convertFromSnakeCase(in), out) << in;
}

TEST(KeyConversion, ReaderMatchesMembersByTheirConvertedName) {
    // The reader compares converted names without building them; it must agree with the conversion.
    for (const char* member : {"agent_id", "camera_3d", "User_ID", "_private_key_", "a_b_c", "a__b",
                               "__leading", "trailing__", "x_9lives", "version_2_final", "Mixed_CASE_key"}) {
        const std::string target = convertFromSnakeCase(member);
        boost::json::object o;
        o[member] = 1;
        const boost::json::value doc = o;
        const KeyedReader r = ValueReader(doc, sharedJSONDecoder().options(), {}).object();
        EXPECT_TRUE(r.contains(target)) << member << " -> " << target;
        EXPECT_FALSE(r.contains(target + "x")) << member;
    }
}

TEST(KeyConversion, ToSnakeCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"externalId", "external_id"},
        {"widgetData", "widget_data"},
        {"cachedAt", "cached_at"},
        {"stateHash", "state_hash"},
        {"defaultAgentId", "default_agent_id"},
        {"organizationIcons", "organization_icons"},
        {"tintColors", "tint_colors"},
        {"organizations", "organizations"},
        {"is_infrastructure", "is_infrastructure"},
        {"widget_size", "widget_size"},
        {"camera3D", "camera3_d"},
        {"myURLProperty", "my_url_property"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(convertToSnakeCase(in), out) << in;
}

TEST(KeyConversion, WrittenKeysReadBack) {
    for (const char* key : {"externalId", "camera3D", "lastActivityAt", "defaultAgentId", "widgetSize"})
        EXPECT_EQ(convertFromSnakeCase(convertToSnakeCase(key)), key) << key;
}

TEST(Decoder, FindsKeysUnderEitherSpelling) {
    const auto s = sharedJSONDecoder().decode<Sample>(std::string_view(
        R"({"id":"a","display_name":"N","is_archived":true,"sortOrder":3,"isInfrastructure":true,"camera_3d":"c"})"));
    EXPECT_EQ(s.displayName, QStringLiteral("N"));
    EXPECT_TRUE(s.isArchived);
    EXPECT_EQ(s.sortOrder, 3);
    EXPECT_EQ(s.isInfrastructure, true);
    EXPECT_EQ(s.camera3D, QStringLiteral("c"));

    const auto raw =
        sharedJSONDecoder().decode<Sample>(std::string_view(R"({"id":"a","is_infrastructure":false})"));
    EXPECT_EQ(raw.isInfrastructure, false);
}

TEST(Decoder, KeyWithoutUnderscoresMatchesOnlyItsExactSpelling) {
    const auto s = sharedJSONDecoder().decode<Sample>(std::string_view(R"({"id":"a","DisplayName":"x"})"));
    EXPECT_FALSE(s.displayName);
}

TEST(Decoder, PlainDecoderDoesNotConvert) {
    const auto s = plainJSONDecoder().decode<Sample>(std::string_view(R"({"id":"a","display_name":"N"})"));
    EXPECT_FALSE(s.displayName);
}

TEST(Decoder, MapKeysAreNeverConverted) {
    const auto s = sharedJSONDecoder().decode<Sample>(std::string_view(
        R"({"id":"a","items":[{"label":"l","metadata":{"snake_key":"v","Other_Key":"w"}}]})"));
    ASSERT_EQ(s.items.size(), 1u);
    EXPECT_EQ(s.items[0].metadata.count(QStringLiteral("snake_key")), 1u);
    EXPECT_EQ(s.items[0].metadata.count(QStringLiteral("Other_Key")), 1u);
    const auto bytes = sharedJSONEncoder().encode(s);
    EXPECT_TRUE(bytes.contains("\"snake_key\"")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("\"Other_Key\"")) << bytes.constData();
}

TEST(Decoder, RequiredOptionalAndTypeRules) {
    struct Case {
        const char* json;
        std::optional<DecodingError::Kind> error;
        std::string path;
    };
    const Case cases[] = {
        {R"({"id":"a"})", std::nullopt, ""},
        {R"({})", DecodingError::Kind::keyNotFound, ""},
        {R"({"id":null})", DecodingError::Kind::valueNotFound, "id"},
        {R"({"id":5})", DecodingError::Kind::typeMismatch, "id"},
        {R"({"id":"a","displayName":null})", std::nullopt, ""},
        {R"({"id":"a","displayName":1})", DecodingError::Kind::typeMismatch, "displayName"},
        {R"({"id":"a","isInfrastructure":1})", DecodingError::Kind::typeMismatch, "is_infrastructure"},
        {R"({"id":"a","items":[{"label":"x"},null]})", DecodingError::Kind::valueNotFound, "items.1"},
        {R"({"id":"a","items":[{"label":"x"},{"label":2}]})", DecodingError::Kind::typeMismatch,
         "items.1.label"},
        {R"([1])", DecodingError::Kind::typeMismatch, ""},
        {R"({"id":)", DecodingError::Kind::dataCorrupted, ""},
    };
    for (const auto& c : cases) {
        try {
            sharedJSONDecoder().decode<Sample>(std::string_view(c.json));
            EXPECT_FALSE(c.error) << c.json;
        } catch (const DecodingError& e) {
            ASSERT_TRUE(c.error) << c.json << ": " << e.what();
            EXPECT_EQ(e.kind(), *c.error) << c.json;
            EXPECT_EQ(e.pathText(), c.path) << c.json;
        }
    }
}

TEST(Decoder, Integers) {
    struct Case {
        const char* json;
        std::optional<qint64> value;
    };
    const Case cases[] = {
        {"3", 3},
        {"-7", -7},
        {"12.0", 12},
        {"1e2", 100},
        {"12.5", std::nullopt},
        {"true", std::nullopt},
        {"\"3\"", std::nullopt},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt},
        {"9223372036854775808.0", std::nullopt},
        {"-9223372036854775808", INT64_MIN},
        // Below the range the text parses as a double that rounds onto the smallest int64.
        {"-9223372036854775809", std::nullopt},
        {"-9223372036854776000", std::nullopt},
        {"1e400", std::nullopt},
        // A zero with an exponent past the double range is zero.
        {"0e99999999", 0},
    };
    for (const auto& c : cases) {
        const auto doc = parseJSON(std::string_view(c.json));
        ValueReader r(doc, sharedJSONDecoder().options(), {});
        EXPECT_EQ(r.tryDecode<qint64>(), c.value) << c.json;
    }
}

TEST(Decoder, DoublesAndBooleans) {
    const auto doc = parseJSON(std::string_view(R"([1, 2.5, true, "x", 18446744073709551615])"));
    ValueReader r(doc, sharedJSONDecoder().options(), {});
    const auto a = r.array();
    EXPECT_EQ(a.at(0).tryDecode<double>(), 1.0);
    EXPECT_EQ(a.at(1).tryDecode<double>(), 2.5);
    EXPECT_FALSE(a.at(2).tryDecode<double>());
    EXPECT_FALSE(a.at(3).tryDecode<double>());
    EXPECT_EQ(a.at(4).tryDecode<double>(), 18446744073709551615.0);
    EXPECT_EQ(a.at(2).tryDecode<bool>(), true);
    EXPECT_FALSE(a.at(0).tryDecode<bool>());
    // A failed try leaves the reader usable.
    EXPECT_EQ(a.at(3).tryDecode<QString>(), QStringLiteral("x"));
}

TEST(Decoder, NumbersPastTheDoubleRange) {
    // A required number refuses them; inside free-form values they read as null, so the record
    // holding them can still be written back.
    for (const char* number : {"1e400", "-1e400", "1.79e309"}) {
        const std::string json = std::string(R"({"id":"a","score":)") + number + "}";
        EXPECT_THROW(sharedJSONDecoder().decode<Sample>(std::string_view(json)), DecodingError) << number;

        const std::string freeForm = std::string(R"({"n":)") + number + R"(,"list":[1,)" + number + "]}";
        const auto raw = sharedJSONDecoder().decode<boost::json::value>(std::string_view(freeForm));
        EXPECT_EQ(JSONEncoder::serialize(raw), QByteArray(R"({"n":null,"list":[1,null]})")) << number;
    }
    // A zero written with such an exponent is zero, read from bytes or from a parsed document.
    const std::string_view zero = R"({"id":"a","score":0e99999999,"sort_order":-0E400})";
    for (const Sample& s :
         {sharedJSONDecoder().decode<Sample>(zero), sharedJSONDecoder().decode<Sample>(parseJSON(zero))}) {
        EXPECT_EQ(s.score, 0.0);
        EXPECT_EQ(s.sortOrder, 0);
    }
}

TEST(Decoder, BothReadersReadHugeExponentsAlike) {
    // A lone surrogate sends the whole document to the second reader; its numbers must read as the
    // first reader reads them, not fail the document.
    for (const char* text : {R"("plain")", R"("cut \ud83d")"}) {
        SCOPED_TRACE(text);
        const std::string json =
            std::string(R"({"id":)") + text +
            R"(,"score":0e99999999999999999999,"sort_order":-0E+0000000000099999999999,)" +
            R"("items":[],"x":[1e-99999999999999999999, 5e99999999999999999999]})";
        const Sample s = sharedJSONDecoder().decode<Sample>(std::string_view(json));
        EXPECT_EQ(s.score, 0.0);
        EXPECT_EQ(s.sortOrder, 0);
        const auto raw = sharedJSONDecoder().decode<boost::json::value>(std::string_view(json));
        EXPECT_EQ(JSONEncoder::serialize(raw.at("x")), QByteArray("[0E0,null]"));
        // In texts nothing changes.
        const std::string inText = std::string(R"({"id":"1e99999999999999999999",)") + R"("t":)" + text + "}";
        EXPECT_EQ(sharedJSONDecoder().decode<Sample>(std::string_view(inText)).id,
                  QStringLiteral("1e99999999999999999999"));
    }
}

// A value nested past the parse's bound fails alone, as any malformed value does: its record's
// lenient reader drops it and every other value of the document reads.
struct DeepHolder {
    QString id;
    std::optional<AnyCodable> payload;
    static DeepHolder decode(const KeyedReader& r) {
        return {r.decode<QString>("id"), r.lenient<AnyCodable>("payload")};
    }
};

TEST(Decoder, AValueNestedTooDeepFailsAloneNotTheDocument) {
    const auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '[') + "1" +
               std::string(static_cast<std::size_t>(depth), ']');
    };
    for (const char* second : {R"("b")", R"("b\ud800")"}) {
        SCOPED_TRACE(second);
        const std::string json = std::string(R"([{"id":"a","payload":)") + nested(250) + R"(},{"id":)" +
                                 second + R"(,"payload":)" + nested(300) +
                                 R"(},{"id":"c","payload":{"k":[1]}}])";
        const auto holders = sharedJSONDecoder().decode<std::vector<DeepHolder>>(std::string_view(json));
        ASSERT_EQ(holders.size(), 3u);
        EXPECT_TRUE(holders[0].payload) << "within the bound";
        EXPECT_FALSE(holders[1].payload) << "past the bound: dropped";
        ASSERT_TRUE(holders[2].payload);
        EXPECT_EQ(sharedJSONEncoder().encode(*holders[2].payload), QByteArray(R"({"k":[1]})"));
    }
    // Read as a whole, a value past the bound fails.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    EXPECT_THROW(sharedJSONDecoder().decode<AnyCodable>(std::string_view(deep)), DecodingError);
}

// Reads a list from its last element to its first, then its middle one again.
struct Backwards {
    std::vector<QByteArray> values;
    static Backwards decode(const ValueReader& r) {
        const auto list = r.array();
        Backwards out;
        for (std::size_t i = list.size(); i-- > 0;)
            out.values.push_back(sharedJSONEncoder().encode(list.at(i).decode<AnyCodable>()));
        out.values.push_back(sharedJSONEncoder().encode(list.at(list.size() / 2).decode<AnyCodable>()));
        return out;
    }
};

// Looks into its object as a Boost.JSON value, as the readers of raw payload members do.
struct Peek {
    QByteArray whole;
    QByteArray member;
    static Peek decode(const KeyedReader& r) {
        const auto* m = r.findMember("innerValue");
        return {JSONEncoder::serialize(boost::json::value(r.json())),
                m ? JSONEncoder::serialize(*m) : QByteArray()};
    }
};

// Holds a document of its own as JSON text, decoded while the outer document is read.
struct Envelope {
    Sample inner;
    QString after;
    static Envelope decode(const KeyedReader& r) {
        Envelope e;
        e.inner = sharedJSONDecoder().decode<Sample>(r.decode<QString>("json").toUtf8());
        e.after = r.decode<QString>("after");
        return e;
    }
};

// The bytes in a block with room behind them (padForReading), the room holding more JSON, as the
// rest of a longer reply would: a decode reads them where they lie and never the room.
QByteArray withRoomBehind(std::string_view json) {
    QByteArray bytes(json.data(), static_cast<qsizetype>(json.size()));
    padForReading(bytes);
    bytes.append(R"(9,"id":"room"}]}7)");
    bytes.truncate(static_cast<qsizetype>(json.size()));
    return bytes;
}

TEST(Decoder, RoomForReadingInPlace) {
    QByteArray bytes(R"({"id":"a"})");
    padForReading(bytes);
    EXPECT_TRUE(hasReadPadding(bytes));
    EXPECT_EQ(bytes, QByteArray(R"({"id":"a"})"));
    // Bytes of another's block have no room of their own; made room for, they are a copy.
    static const char raw[] = R"({"id":"raw"})";
    QByteArray borrowed = QByteArray::fromRawData(raw, sizeof raw - 1);
    EXPECT_FALSE(hasReadPadding(borrowed));
    padForReading(borrowed);
    EXPECT_TRUE(hasReadPadding(borrowed));
    EXPECT_NE(borrowed.constData(), raw);
    EXPECT_EQ(sharedJSONDecoder().decode<Sample>(borrowed).id, u"raw");
    // Room at the front of a block is no room behind the bytes.
    QByteArray front(200, ' ');
    front.squeeze();
    front.remove(0, 150);
    ASSERT_GE(front.capacity() - front.size(), static_cast<qsizetype>(kReadPadding));
    EXPECT_FALSE(hasReadPadding(front));
}

TEST(Decoder, BytesReadAsTheirParsedDocumentReads) {
    // Decodes from bytes read a flat form of the bytes, not a parsed document: every record, failure,
    // raw value and untyped value comes out as from the document parseJSON makes.
    const char* records[] = {
        R"({"id":"a","display_name":"A","is_archived":true,"sort_order":3,"score":2.5,
            "created_at":"2025-03-04T10:20:30Z","items":[{"label":"x","metadata":{"k":"v"}}],
            "is_infrastructure":false,"camera_3d":"c"})",
        R"({"camera3D":"c","items":[{"metadata":{"b":"2","a":"1"},"label":"l"}],"score":1,"id":"a"})",
        R"({"id":"a","isArchived":true,"is_archived":false,"displayName":"camel","display_name":"snake"})",
        // A name that comes twice reads with its last value, also when found by its converted spelling.
        R"({"id":"a","sort_order":1,"id":"b","sort_order":2,"score":3})",
        R"({"id":"a","display_name":"x","score":1,"display_name":"y"})",
        R"({"id":"a","items":[{"label":"l","metadata":{"k":"1","j":"2","k":"3"}}]})",
        R"({"id":"a","items":[]})",
        R"({"id":"a","items":[{"label":"l","metadata":{}}],"score":null,"display_name":null})",
        // Two names that convert to one key: the first one's value. A key in snake_case found by its
        // converted spelling, and its own spelling winning over that.
        R"({"id":"a","display__name":"first","display_name":"second","sort_order":1})",
        R"({"id":"a","isInfrastructure":true,"camera_3d":"c","camera3D":"d"})",
        R"({"id":"a","isInfrastructure":true,"is_infrastructure":false,"isInfrastructure":true})",
        // Escapes and characters past ASCII, a byte order mark at the start of a text and inside one.
        R"({"id":"\ufeffmark","display_name":"a\ufeffb \u00e9\u65e5\ud83d\ude80 \u0000 \"end\"\n",
            "items":[{"label":"\ud83d\ude80\ud83d\ude80\ud83d\ude80\ud83d\ude80\ud83d\ude80 \u00e9"}]})",
        // Failures: the same kind, path and text.
        R"({"display_name":"no id"})",
        R"({"id":null})",
        R"({"id":1})",
        R"({"id":"a","items":[{"label":"x"},{"label":2}]})",
        R"({"id":"a","sort_order":9223372036854775808})",
        R"({"id":"a","sort_order":1.5})",
        R"({"id":"a","sort_order":1e300})",
        R"({"id":"a","created_at":"yesterday"})",
        R"({"id":"a","items":{"label":"x"}})",
        R"([{"id":"a"}])",
        R"({"id":"a","items":[)",
        R"({"id":"a")",
    };
    const auto outcome = [](auto decode) -> std::string {
        try {
            const auto s = decode();
            return "ok " + sharedJSONEncoder().encode(s).toStdString();
        } catch (const DecodingError& e) {
            return std::to_string(static_cast<int>(e.kind())) + " " + e.what();
        }
    };
    // Objects past the 64 names the look-over keeps, a name given twice before and after that mark.
    std::vector<std::string> cases(std::begin(records), std::end(records));
    for (const int at : {10, 62, 63, 64, 69}) {
        std::string json = R"({"id":"first")";
        for (int i = 0; i < 70; ++i) {
            json += ",\"m" + std::to_string(i) + "\":" + std::to_string(i);
            if (i == at)
                json += R"(,"id":"second")";
        }
        cases.push_back(json + "}");
    }
    for (const std::string& json : cases) {
        const std::string_view bytes(json);
        const auto fromBytes = outcome([&] { return sharedJSONDecoder().decode<Sample>(bytes); });
        const auto fromDocument =
            outcome([&] { return sharedJSONDecoder().decode<Sample>(parseJSON(bytes)); });
        EXPECT_EQ(fromBytes, fromDocument) << json;
        // Read in one look over the names, the same record as read key by key.
        const auto listed = outcome([&] { return Sample(sharedJSONDecoder().decode<ListedSample>(bytes)); });
        EXPECT_EQ(listed, fromBytes) << json;
        const QByteArray inPlace = withRoomBehind(json);
        EXPECT_EQ(outcome([&] { return sharedJSONDecoder().decode<Sample>(inPlace); }), fromBytes) << json;
        if (json.size() > 500) {
            EXPECT_NE(fromBytes.find(R"("id":"second")"), std::string::npos) << fromBytes;
        }
    }

    const char* values[] = {
        R"({"a":1,"b":2,"a":3,"c":{"d":[1,{"e":null}],"d":[]}})",
        R"([1,-1,0,-0,18446744073709551615,-9223372036854775808,1.5,-0.0,1e-400,2.5e10,true,false,null])",
        R"(["\u00e9\ud83d\ude00","tab\tquote\"slash\\","",{"":""}])",
        R"("just a text")",
        "  17  ",
        "17",
        "-0.5e3",
        R"([[[[[[{"deep":[[[["x"]]]]}]]]]]])",
    };
    std::vector<std::string> valueCases(std::begin(values), std::end(values));
    // Past the 64 names of the look-over: names given twice keep their first place and last value.
    for (const int repeatAt : {3, 64, 99}) {
        std::string json = "{";
        for (int i = 0; i < 100; ++i)
            json += (i ? ",\"m" : "\"m") + std::to_string(i) + "\":" + std::to_string(i);
        json += ",\"m" + std::to_string(repeatAt) + "\":\"again\",\"m0\":-1}";
        valueCases.push_back(json);
    }
    for (const std::string& json : valueCases) {
        const std::string_view bytes(json);
        const auto raw = sharedJSONDecoder().decode<boost::json::value>(bytes);
        EXPECT_EQ(JSONEncoder::serialize(raw), JSONEncoder::serialize(keptJSON(parseJSON(bytes)))) << json;
        const auto any = sharedJSONDecoder().decode<AnyCodable>(bytes);
        const AnyCodable parsed(parseJSON(bytes));
        EXPECT_TRUE(any == parsed) << json;
        EXPECT_TRUE(sharedJSONDecoder().decode<AnyCodable>(withRoomBehind(bytes)) == parsed) << json;
        EXPECT_EQ(sharedJSONEncoder().encode(any), sharedJSONEncoder().encode(parsed)) << json;
    }

    // Elements in any order, over elements that hold lists and maps of their own.
    const auto backwards =
        sharedJSONDecoder().decode<Backwards>(std::string_view(R"([10,[20,[21]],30,{"k":[40]},5e1])"));
    EXPECT_EQ(backwards.values,
              std::vector<QByteArray>({"50", R"({"k":[40]})", "30", "[20,[21]]", "10", "30"}));
    // A document decoded while another is read leaves the other as it was.
    const auto envelope = sharedJSONDecoder().decode<Envelope>(
        std::string_view(R"({"json":"{\"id\":\"in\",\"sort_order\":4}","after":"out"})"));
    EXPECT_EQ(envelope.inner.id, QStringLiteral("in"));
    EXPECT_EQ(envelope.inner.sortOrder, 4);
    EXPECT_EQ(envelope.after, QStringLiteral("out"));
    // A look into an object as a Boost.JSON value, and at one member of it.
    const std::string_view peeked = R"({"inner_value":{"x":[1,2]},"other":true})";
    const auto peek = sharedJSONDecoder().decode<Peek>(peeked);
    EXPECT_EQ(peek.whole, QByteArray(R"({"inner_value":{"x":[1,2]},"other":true})"));
    EXPECT_EQ(peek.member, QByteArray(R"({"x":[1,2]})"));
}

TEST(Decoder, ALargeDocumentMakesTheShortTextsItRepeatsOnce) {
    // Past 64 KiB the decode makes a short text once and shares it between the records that repeat it;
    // every text still reads as written, also where thousands of distinct ones meet in its table.
    std::string json = "[";
    const QString longLabel = QStringLiteral("a label well past the length of the shared texts");
    for (int i = 0; i < 3000; ++i) {
        json += i ? "," : "";
        json += R"({"label":")" + std::string(i % 2 ? "even" : "odd") + R"(","metadata":{"owner":"usr_)" +
                std::to_string(i) + R"(","kind":"note","note":")" + longLabel.toStdString() + R"("}})";
    }
    json += "]";
    ASSERT_GT(json.size(), 64u * 1024);
    const auto items = sharedJSONDecoder().decode<std::vector<Inner>>(json);
    ASSERT_EQ(items.size(), 3000u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& m = items[i].metadata;
        ASSERT_EQ(items[i].label, i % 2 ? u"even" : u"odd") << i;
        ASSERT_EQ(m.size(), 3u) << i;
        ASSERT_EQ(m.at(QStringLiteral("owner")), QStringLiteral("usr_%1").arg(i)) << i;
        ASSERT_EQ(m.at(QStringLiteral("kind")), QStringLiteral("note")) << i;
        ASSERT_EQ(m.at(QStringLiteral("note")), longLabel) << i;
    }
    // The blocks of equal texts (and member names): a handful, where each record made its own before.
    auto blocks = [&](auto text) {
        std::set<const QChar*> out;
        for (const auto& item : items)
            out.insert(text(item).constData());
        return out.size();
    };
    EXPECT_LE(blocks([](const Inner& i) { return i.label; }), 10u);
    EXPECT_LE(blocks([](const Inner& i) { return i.metadata.at(QStringLiteral("kind")); }), 10u);
    EXPECT_LE(blocks([](const Inner& i) { return i.metadata.begin()->first; }), 10u);
    // Longer texts are each their own.
    EXPECT_EQ(blocks([](const Inner& i) { return i.metadata.at(QStringLiteral("note")); }), items.size());
    // A small reply makes each text its own.
    const auto small = sharedJSONDecoder().decode<std::vector<Inner>>(
        std::string_view(R"([{"label":"odd","metadata":{}},{"label":"odd","metadata":{}}])"));
    ASSERT_EQ(small.size(), 2u);
    EXPECT_FALSE(small[0].label.isSharedWith(small[1].label));
}

TEST(Decoder, ALargeDocumentsTextsShareFewBlocksAndEachLivesOnAlone) {
    // A large document's texts are made one after another in shared blocks. Each must read as
    // written, end in a zero as any QString's does, and stay whole when its neighbours change or go.
    const std::vector<std::string> kinds{
        "plain ascii text",
        "café naïve résumé",                  // two-byte characters
        "データ 日本語 and some ASCII after", // three-byte characters, fewer units than bytes
        "🚀 launch ✅",                         // a pair of surrogates
        "\xEF\xBB\xBF"
        "after a byte order mark",
        std::string(512, 'm'), // the longest that is packed
        std::string(513, 'l'), // one past it
        "",
    };
    std::string json = "[";
    std::vector<QString> expected;
    for (int i = 0; i < 4000; ++i) {
        const std::string text =
            kinds[static_cast<std::size_t>(i) % kinds.size()] + (i % 8 >= 5 ? "" : " " + std::to_string(i));
        json += (i ? "," : "") + boost::json::serialize(boost::json::value(text));
        expected.push_back(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    json += "]";
    ASSERT_GT(json.size(), 64u * 1024);
    auto texts = sharedJSONDecoder().decode<std::vector<QString>>(json);
    ASSERT_EQ(texts.size(), expected.size());
    std::set<const void*> blocks;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(texts[i], expected[i]) << i;
        ASSERT_EQ(texts[i].utf16()[texts[i].size()], u'\0') << i;
        if (i % 8 != 4 && i % 8 != 6) // but those after a byte order mark and those past the limit
            blocks.insert(detail::blockOf(texts[i]));
    }
    // About 1.5 MiB of UTF-16: a few hundred blocks, where each text took one of its own.
    EXPECT_LT(blocks.size(), texts.size() / 8);

    // A text changed in place leaves its neighbours in the block as they were.
    QString first = texts[0];
    texts[0].append(QStringLiteral(" and more"));
    texts[1][0] = u'X';
    texts[2].prepend(u'>');
    texts[3].resize(2);
    texts[4].squeeze();
    EXPECT_EQ(texts[0], expected[0] + QStringLiteral(" and more"));
    EXPECT_EQ(texts[1], u'X' + expected[1].mid(1));
    EXPECT_EQ(texts[2], u'>' + expected[2]);
    EXPECT_EQ(texts[3], expected[3].left(2));
    EXPECT_EQ(texts[4], expected[4]);
    EXPECT_EQ(first, expected[0]);
    for (std::size_t i = 5; i < texts.size(); ++i)
        ASSERT_EQ(texts[i], expected[i]) << i;

    // One text kept when the rest have gone holds its block alone, and grows in it or out of it.
    QString kept = texts[10];
    texts.clear();
    first.clear();
    EXPECT_EQ(kept, expected[10]);
    kept.append(QStringLiteral(" grown"));
    kept.append(QString(3000, u'g'));
    EXPECT_EQ(kept, expected[10] + QStringLiteral(" grown") + QString(3000, u'g'));
}

// A list read once, between members read before and after it, and a member before it read again.
struct OnceItem {
    QString label;
    double weight = 0;
    std::optional<std::vector<QString>> tags;
    TK_RECORD_FIELDS(OnceItem, label, weight, tags)
    static OnceItem decode(const KeyedReader& r) {
        return {r.decode<QString>("label"), r.decode<double>("weight"),
                r.optional<std::vector<QString>>("tags")};
    }
};
template <bool once> struct ListBetween {
    QString head;
    std::vector<OnceItem> items;
    QString after;
    QString headAgain;
    static ListBetween decode(const KeyedReader& r) {
        ListBetween out;
        out.head = r.decode<QString>("head");
        const auto list = r.at("items").array();
        out.items = once ? list.decodeAllOnce<OnceItem>() : list.decodeAll<OnceItem>();
        out.after = r.decode<QString>("after");
        out.headAgain = r.decode<QString>("head");
        return out;
    }
};

TEST(Decoder, AListReadOnceReadsAsAnyList) {
    // From 4 MiB on the memory of the elements' words and texts is given back as they are read, in
    // large pages, several times over here.
    const auto document = [](int count, int failing, std::size_t labels) {
        std::string json = R"({"head":"first","items":[)";
        for (int i = 0; i < count; ++i) {
            json += i ? "," : "";
            json += R"({"label":"item )" + std::to_string(i) + std::string(i % 7 * labels, 'x') +
                    R"(","weight":)" + (i == failing ? std::string(R"("heavy")") : std::to_string(i) + ".5") +
                    (i % 3 ? R"(,"tags":["a","b)" + std::to_string(i) + R"("])" : std::string()) + "}";
        }
        return json + R"(],"after":"last"})";
    };
    const struct {
        int count;
        std::size_t labels;
        std::size_t atLeast; // bytes
    } sizes[] = {{3, 9, 0}, {60000, 9, 4u << 20}, {60000, 110, 20u << 20}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.atLeast);
        const std::string json = document(size.count, -1, size.labels);
        ASSERT_GT(json.size(), size.atLeast);
        const auto once = sharedJSONDecoder().decode<ListBetween<true>>(json);
        const auto all = sharedJSONDecoder().decode<ListBetween<false>>(json);
        ASSERT_EQ(once.items.size(), static_cast<std::size_t>(size.count));
        EXPECT_TRUE(once.items == all.items);
        EXPECT_EQ(once.items.back().label, all.items.back().label);
        EXPECT_EQ(once.head, u"first");
        EXPECT_EQ(once.after, u"last");
        EXPECT_EQ(once.headAgain, u"first");
        // The same from a parsed document, and read in place.
        EXPECT_TRUE(sharedJSONDecoder().decode<ListBetween<true>>(parseJSON(json)).items == all.items);
        EXPECT_TRUE(sharedJSONDecoder().decode<ListBetween<true>>(withRoomBehind(json)).items == all.items);
    }
    // An element that fails late in the list names its place as any other.
    try {
        sharedJSONDecoder().decode<ListBetween<true>>(document(60000, 59000, 110));
        ADD_FAILURE() << "decoded";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.codingPath(), (std::vector<std::string>{"items", "59000", "weight"}));
    }
}

// Whether the list that is the document's member `name` (or the document itself, for no name) is read
// in slices: its elements left off the tape, each parsed when it is reached.
bool readsInSlices(const QByteArray& bytes, std::string_view name = {}) {
    bool slices = false;
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    detail::readTape(view, hasReadPadding(bytes), 256, [&](const detail::JSONTape& tape) {
        const auto* root = tape.root();
        if (name.empty()) {
            slices = tape.isLongList(root);
            return;
        }
        for (const auto* m = detail::JSONTape::first(root); !detail::JSONTape::closes(m);
             m = tape.after(m + 1))
            if (tape.text(m) == name)
                slices = tape.isLongList(m + 1);
    });
    return slices;
}

TEST(Decoder, AListThatHoldsMostOfALargeDocumentReadsAsTheWholeDocument) {
    // Elements whose texts hold brackets, commas, quotes and backslashes, characters past ASCII, and
    // bytes the fast parser refuses (a lone surrogate escape, an integer past 64 bits), which read as
    // they read in a parsed document.
    const auto element = [](int i, const std::string& weight) {
        static const char* const labels[] = {R"(a [list], {of} \"things\")", R"(back\\slash\\)", "日本語 é",
                                             R"(\\\\\\\")"};
        const std::string label = i % 997 == 3 ? R"(lone \ud800 surrogate)" : labels[i % 4];
        std::string out = R"({"label":")" + label + " " + std::to_string(i) +
                          std::string(static_cast<std::size_t>(i % 11) * 7, 'x') + R"(","weight":)" + weight;
        if (i % 3)
            out += R"(,"tags":["a",")" + std::to_string(i) + R"(]"])";
        return out + "}";
    };
    const auto document = [&](int count, int odd, const std::string& oddWeight) {
        std::string json = R"({"head":"first","items":[ )";
        for (int i = 0; i < count; ++i)
            json += (i ? " ,\n" : "") + element(i, i == odd ? oddWeight : std::to_string(i) + ".25");
        return json + R"( ],"after":"last"})";
    };
    const std::string json = document(50000, 31234, "123456789012345678901234567890");
    ASSERT_GT(json.size(), 4u << 20);
    const QByteArray bytes = withRoomBehind(json);
    ASSERT_TRUE(readsInSlices(bytes, "items"));
    EXPECT_FALSE(readsInSlices(withRoomBehind(document(3, -1, {})), "items"));

    const auto parsed = parseJSON(json);
    const auto expected = sharedJSONDecoder().decode<ListBetween<false>>(parsed);
    ASSERT_EQ(expected.items.size(), 50000u);
    EXPECT_EQ(expected.items[3].label, QStringLiteral("lone \uFFFD surrogate 3xxxxxxxxxxxxxxxxxxxxx"));
    EXPECT_EQ(expected.items[31234].weight, 123456789012345678901234567890.0);
    for (const bool once : {true, false}) {
        SCOPED_TRACE(once);
        const auto read = once ? sharedJSONDecoder().decode<ListBetween<true>>(bytes).items
                               : sharedJSONDecoder().decode<ListBetween<false>>(bytes).items;
        ASSERT_EQ(read.size(), expected.items.size());
        for (std::size_t i = 0; i < read.size(); ++i)
            ASSERT_TRUE(read[i] == expected.items[i]) << i << ": " << read[i].label.toStdString();
    }
    const auto around = sharedJSONDecoder().decode<ListBetween<true>>(bytes);
    EXPECT_EQ(around.head, u"first");
    EXPECT_EQ(around.after, u"last");
    EXPECT_EQ(around.headAgain, u"first");

    // The whole document as a Boost.JSON value, the list's elements with it.
    EXPECT_TRUE(sharedJSONDecoder().decode<AnyCodable>(bytes) ==
                sharedJSONDecoder().decode<AnyCodable>(parsed));

    // Elements in any order, over elements that hold lists of their own.
    std::string list = "[";
    for (int i = 0; i < 4000; ++i)
        list += (i ? "," : "") + std::string(i % 2 ? "[" : "") + element(i, "1") + ",\"" +
                std::string(1100, static_cast<char>('a' + i % 26)) + "\"" + std::string(i % 2 ? "]" : "");
    list += "]";
    ASSERT_GT(list.size(), 4u << 20);
    ASSERT_TRUE(readsInSlices(withRoomBehind(list)));
    EXPECT_EQ(sharedJSONDecoder().decode<Backwards>(withRoomBehind(list)).values,
              sharedJSONDecoder().decode<Backwards>(parseJSON(list)).values);

    // An element that fails names its place as any other; one that is no JSON fails the document.
    try {
        sharedJSONDecoder().decode<ListBetween<true>>(withRoomBehind(document(50000, 40000, R"("heavy")")));
        ADD_FAILURE() << "decoded";
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.codingPath(), (std::vector<std::string>{"items", "40000", "weight"}));
    }
    EXPECT_THROW(sharedJSONDecoder().decode<ListBetween<true>>(withRoomBehind(document(50000, 40000, "tru"))),
                 DecodingError);
    EXPECT_THROW(sharedJSONDecoder().decode<ListBetween<true>>(withRoomBehind(document(50000, 40000, ""))),
                 DecodingError);
}

// The reads of a long list's elements in two parts: which threads made them, and a read held back
// until another has failed.
struct PartReads {
    std::mutex mutex;
    std::condition_variable changed;
    std::thread::id reader = std::this_thread::get_id();
    std::size_t elsewhere = 0;       // reads on another thread than the reader's
    bool failed = false;             // an element labelled "fail" was read
    std::set<std::string> droppable; // the places whose failures are left out
};
PartReads& partReads() {
    static PartReads reads;
    return reads;
}

struct PartItem {
    QString label;
    double weight = 0;
    bool operator==(const PartItem&) const = default;
    static PartItem decode(const KeyedReader& r) {
        PartItem item{r.decode<QString>("label")};
        PartReads& reads = partReads();
        {
            std::unique_lock lock(reads.mutex);
            const bool here = std::this_thread::get_id() == reads.reader;
            reads.elsewhere += here ? 0 : 1;
            if (item.label == u"fail") {
                reads.failed = true;
                reads.changed.notify_all();
            }
            if (item.label == u"hold" && !here)
                reads.changed.wait(lock, [&] { return reads.failed; });
        }
        if (item.label.startsWith(u"note"))
            logInfo(item.label, QStringLiteral("PartItem"));
        item.weight = r.decode<double>("weight");
        return item;
    }
};

bool dropListed(const DecodingError& error) {
    const auto& path = error.codingPath();
    if (path.size() < 2 || !partReads().droppable.contains(path[1]))
        return false;
    logInfo(QStringLiteral("left out ") + QString::fromStdString(path[1]), QStringLiteral("PartItem"));
    return true;
}

// The list read in two parts, or by one thread as any list read once.
template <bool inTwo> struct PartList {
    std::vector<PartItem> items;
    QString after;
    static PartList decode(const KeyedReader& r) {
        const auto list = r.at("items").array();
        return {inTwo ? list.decodeAllOnceDroppingInTwo<PartItem>(dropListed)
                      : list.decodeAllOnceDropping<PartItem>(dropListed),
                r.decode<QString>("after")};
    }
};

class LinesKept : public LogSink {
  public:
    void write(const LogEntry& entry) override {
        std::lock_guard lock(m_mutex);
        m_lines.push_back(entry.message);
    }
    std::vector<QString> take() {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_lines, {});
    }

  private:
    std::mutex m_mutex;
    std::vector<QString> m_lines;
};

// What a read gives: its elements and the lines it logged, or its error.
struct PartRead {
    std::optional<std::vector<PartItem>> items;
    std::vector<QString> lines;
    std::string error;
    std::vector<std::string> errorPath;
};

template <bool inTwo> PartRead readParts(const QByteArray& bytes) {
    const auto sink = std::make_shared<LinesKept>();
    setLogSink(sink);
    PartRead out;
    try {
        auto read = sharedJSONDecoder().decode<PartList<inTwo>>(bytes);
        EXPECT_EQ(read.after, u"last");
        out.items = std::move(read.items);
    } catch (const DecodingError& error) {
        out.error = error.what();
        out.errorPath = error.codingPath();
    }
    setLogSink(nullptr);
    out.lines = sink->take();
    return out;
}

// Elements whose texts hold what looks like the bounds of elements ("},{", escaped quotes among
// them), surrogate pairs, a lone surrogate (which the fast parser refuses: the element is then read
// as a parsed document), and now and then a text longer than a batch.
std::vector<std::string> partElements(std::size_t count) {
    static const char* const labels[] = {R"(a},{\"label\":\"b)", R"(\"},{\"weight\":1)", R"(} , {)",
                                         R"(\ud83d\ude00 },{ é)", R"(\\},{\\)"};
    std::vector<std::string> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string label = std::string(labels[i % 5]) + " " + std::to_string(i);
        if (i % 4999 == 5)
            label = R"(lone \udc00 },{ )" + std::to_string(i);
        if (i % 9973 == 17)
            label += std::string(70000, 'y');
        if (i % 5003 == 11)
            label = "note " + std::to_string(i);
        out.push_back(R"({"label":")" + label + R"(","weight":)" + std::to_string(i) + ".5}");
    }
    return out;
}

QByteArray partDocument(const std::vector<std::string>& elements) {
    std::string json = R"({"head":"first","items":[)";
    for (std::size_t i = 0; i < elements.size(); ++i)
        json += (i ? (i % 2 ? "," : " ,\n ") : "") + elements[i];
    return withRoomBehind(json + R"(],"after":"last"})");
}

// Where the list of `bytes` is split in two: the first element read on the other thread.
std::size_t partSplit(const QByteArray& bytes) {
    std::size_t split = 0;
    detail::readTape(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), true, 256,
                     [&](const detail::JSONTape& tape) {
                         for (const auto* m = detail::JSONTape::first(tape.root());
                              !detail::JSONTape::closes(m); m = tape.after(m + 1))
                             if (tape.text(m) == "items" && tape.isLongList(m + 1))
                                 split = tape.longListSplit();
                     });
    return split;
}

std::string weightAt(const std::string& element, const std::string& weight) {
    return element.substr(0, element.rfind(R"("weight":)")) + R"("weight":)" + weight + "}";
}

TEST(Decoder, ALongListReadInTwoPartsReadsAsOneThreadReadsIt) {
    PartReads& reads = partReads();
    reads.droppable.clear();
    const auto elements = partElements(75000);
    const QByteArray bytes = partDocument(elements);
    ASSERT_GT(bytes.size(), 4 << 20);
    const std::size_t split = partSplit(bytes);
    ASSERT_GT(split, 55000u);
    ASSERT_LT(split, 65000u);

    // The elements and the lines their reads logged, in order; the later part was read elsewhere.
    reads.elsewhere = 0;
    const PartRead oneThread = readParts<false>(bytes);
    EXPECT_EQ(reads.elsewhere, 0u);
    const PartRead inTwo = readParts<true>(bytes);
    EXPECT_GT(reads.elsewhere, 0u);
    ASSERT_TRUE(oneThread.items && inTwo.items);
    ASSERT_EQ(inTwo.items->size(), elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
        ASSERT_TRUE((*inTwo.items)[i] == (*oneThread.items)[i]) << i;
    EXPECT_EQ((*inTwo.items)[3].label, QStringLiteral("\U0001F600 },{ é 3"));
    EXPECT_EQ((*inTwo.items)[1].label, QStringLiteral("\"},{\"weight\":1 1"));
    const std::size_t lone = split + (5 + 4999 - split % 4999) % 4999;
    EXPECT_EQ((*inTwo.items)[lone].label, QStringLiteral("lone \uFFFD },{ ") + QString::number(lone));
    EXPECT_EQ(inTwo.lines, oneThread.lines);
    ASSERT_GE(inTwo.lines.size(), 10u);
    EXPECT_EQ(inTwo.lines.front(), u"note 11");

    // Failures here, there and on either side of the split, some of them left out: the same elements
    // and lines, or the first failure one thread meets, with its place and words.
    const std::vector<std::size_t> failing[] = {
        {100},
        {split - 1},
        {split},
        {split + 1},
        {elements.size() - 1},
        {split + 7, 200},
        {split, split - 1},
        {3, split + 3, 74000},
    };
    for (const bool dropped : {false, true})
        for (const auto& places : failing) {
            SCOPED_TRACE(testing::Message() << "dropped " << dropped << " at " << places.front());
            auto broken = elements;
            reads.droppable.clear();
            for (const std::size_t i : places) {
                broken[i] = weightAt(broken[i], i % 2 ? R"("heavy")" : R"("lone \ud800")");
                if (dropped)
                    reads.droppable.insert(std::to_string(i));
            }
            const QByteArray document = partDocument(broken);
            const PartRead expected = readParts<false>(document);
            const PartRead read = readParts<true>(document);
            ASSERT_EQ(read.items.has_value(), dropped);
            EXPECT_EQ(read.lines, expected.lines);
            EXPECT_EQ(read.error, expected.error);
            EXPECT_EQ(read.errorPath, expected.errorPath);
            if (dropped) {
                ASSERT_TRUE(expected.items);
                EXPECT_EQ(read.items->size(), elements.size() - places.size());
                EXPECT_TRUE(*read.items == *expected.items);
            } else {
                EXPECT_EQ(
                    read.errorPath,
                    (std::vector<std::string>{
                        "items", std::to_string(*std::min_element(places.begin(), places.end())), "weight"}));
            }
        }
    reads.droppable.clear();
    // Bytes that are no JSON in the later part fail the document as they fail it on one thread.
    auto broken = elements;
    broken[split + 2] = R"({"label":"x","weight":tru})";
    const PartRead noJSON = readParts<true>(partDocument(broken));
    EXPECT_FALSE(noJSON.items);
    EXPECT_EQ(noJSON.error, readParts<false>(partDocument(broken)).error);
}

TEST(Decoder, ALongListIsReadByOneThreadWhenThePoolHasNoneFree) {
    PartReads& reads = partReads();
    reads.droppable.clear();
    const auto elements = partElements(75000);
    const QByteArray bytes = partDocument(elements);
    const PartRead expected = readParts<false>(bytes);

    // The pool's one thread is held busy: the other part waits for none, and is read here.
    QThreadPool* const pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    std::promise<void> release;
    std::promise<void> started;
    pool->start([&, released = release.get_future().share()] {
        started.set_value();
        released.wait();
    });
    started.get_future().wait();
    reads.elsewhere = 0;
    const PartRead read = readParts<true>(bytes);
    release.set_value();
    pool->waitForDone();
    pool->setMaxThreadCount(threads);
    EXPECT_EQ(reads.elsewhere, 0u);
    ASSERT_TRUE(read.items && expected.items);
    EXPECT_TRUE(*read.items == *expected.items);
    EXPECT_EQ(read.lines, expected.lines);
}

TEST(Decoder, AReadThatFailsWhileTheOtherPartIsUnderWayFailsWithItsOwnError) {
    PartReads& reads = partReads();
    reads.droppable.clear();
    auto elements = partElements(75000);
    const std::size_t split = partSplit(partDocument(elements));
    // The other part's first element is held until this thread has read the failing one, so that
    // the other part is under way when the read fails (when its thread started in time). The read
    // waits it out and fails with this part's error, not with whatever the other part read; how soon
    // the other part stops depends on how the machine schedules the two threads, so it is not asked.
    elements[20000] = R"({"label":"fail","weight":"heavy"})";
    elements[split] = R"({"label":"hold","weight":1})";
    reads.elsewhere = 0;
    reads.failed = false;
    const PartRead read = readParts<true>(partDocument(elements));
    EXPECT_FALSE(read.items);
    EXPECT_EQ(read.errorPath, (std::vector<std::string>{"items", "20000", "weight"}));
    EXPECT_TRUE(reads.failed);
}

TEST(Parser, NestingUpToAFewHundredLevels) {
    const auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']');
    };
    EXPECT_NO_THROW(parseJSON(nested(200)));
    EXPECT_THROW(parseJSON(nested(100000)), DecodingError);
}

TEST(Parser, LoneSurrogateEscapesReadAsReplacementCharacter) {
    struct Case {
        const char* json;
        const char16_t* text;
    };
    const Case cases[] = {
        {R"(["a\ud800"])", u"a\ufffd"},           {R"(["\udc00b"])", u"\ufffdb"},
        {R"(["\ud800\u0041"])", u"\ufffdA"},      {R"(["\ud83d\ude00\ud83d"])", u"\U0001F600\ufffd"},
        {R"(["\\ud800", "\ud800"])", u"\\ud800"}, // an escaped backslash is no escape
    };
    for (const auto& c : cases) {
        const auto texts = sharedJSONDecoder().decode<std::vector<QString>>(std::string_view(c.json));
        ASSERT_FALSE(texts.empty()) << c.json;
        EXPECT_EQ(texts.front(), QString::fromUtf16(c.text)) << c.json;
    }
    const auto keys =
        sharedJSONDecoder().decode<std::map<QString, int>>(std::string_view(R"({"k\udbff": 1})"));
    EXPECT_EQ(keys.begin()->first, QString::fromUtf16(u"k\ufffd"));
    // Other faults still fail the document.
    EXPECT_THROW(parseJSON(std::string_view(R"(["\ud800)")), DecodingError);
    EXPECT_THROW(parseJSON(std::string_view(R"(["\ud800"] x)")), DecodingError);
}

TEST(Encoder, NonFiniteDoublesCannotBeWritten) {
    Sample s;
    s.id = QStringLiteral("a");
    for (double d : {std::nan(""), double(INFINITY), -double(INFINITY)}) {
        s.score = d;
        EXPECT_THROW(sharedJSONEncoder().encode(s), EncodingError);
    }
}

TEST(Encoder, AbsentOptionalsAreLeftOutAndKeysAreSnakeCase) {
    Sample s;
    s.id = QStringLiteral("a");
    const auto v = sharedJSONEncoder().encodeValue(s);
    const auto& o = v.as_object();
    EXPECT_FALSE(o.contains("display_name"));
    EXPECT_TRUE(o.contains("is_archived"));
    EXPECT_TRUE(o.contains("sort_order"));
    for (const auto& m : o)
        EXPECT_FALSE(m.value().is_null()) << m.key();

    const auto plain = plainJSONEncoder().encodeValue(s).as_object();
    EXPECT_TRUE(plain.contains("isArchived"));
}

TEST(Encoder, RecordRoundTripsThroughTheSharedCoders) {
    Sample s;
    s.id = QStringLiteral("a");
    s.displayName = QStringLiteral("Näme");
    s.isArchived = true;
    s.sortOrder = -4;
    s.score = 0.25;
    s.createdAt = TKDate::fromReference(123.5);
    s.items = {Inner{QStringLiteral("l"), {{QStringLiteral("k_k"), QStringLiteral("v")}}}};
    s.isInfrastructure = true;
    s.camera3D = QStringLiteral("cam");
    const auto bytes = sharedJSONEncoder().encode(s);
    EXPECT_EQ(sharedJSONDecoder().decode<Sample>(bytes), s) << bytes.constData();
    const auto written = parseJSON(bytes).as_object();
    EXPECT_EQ(written.at("created_at").to_number<double>(), 123.5) << bytes.constData();
}

TEST(Encoder, TextsAreWrittenAsUTF8WithTheirEscapes) {
    const std::pair<QString, QByteArray> cases[] = {
        {QString(), R"("")"},
        {QStringLiteral("plain"), R"("plain")"},
        {QStringLiteral("quote \" and \\"), R"("quote \" and \\")"},
        {QStringLiteral("tab\tline\n") + QChar(1), R"("tab\tline\n\u0001")"},
        {QStringLiteral("N\u00e4me"), "\"N\xc3\xa4me\""},
        {QStringLiteral("end \u00e9"), "\"end \xc3\xa9\""},
        {QString::fromUtf8("\xf0\x9f\x98\x80 smile"), "\"\xf0\x9f\x98\x80 smile\""},
        {QString(QChar(0xD800)) + QStringLiteral("x"), "\"?x\""}, // a lone surrogate, as toUtf8 writes it
        {QString(QChar(0x7F)), "\"\x7f\""},
    };
    for (const auto& [text, json] : cases)
        EXPECT_EQ(sharedJSONEncoder().encode(text), json) << text.toStdString();
}

TEST(Encoder, ALargeDocumentIsWrittenWhole) {
    // Far past the first block the bytes are written into, with keys that are converted.
    std::vector<Sample> samples(2000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i].id = QStringLiteral("sample-") + QString::number(i);
        samples[i].displayName = QStringLiteral("N\u00e4me ") + QString::number(i);
        samples[i].sortOrder = static_cast<int>(i);
    }
    const auto bytes = sharedJSONEncoder().encode(samples);
    const std::string expected = boost::json::serialize(sharedJSONEncoder().encodeValue(samples));
    EXPECT_EQ(bytes.toStdString(), expected);
    EXPECT_EQ(sharedJSONDecoder().decode<std::vector<Sample>>(bytes), samples);
}

TEST(Dates, FlexibleRule) {
    struct Case {
        const char* json;
        std::optional<double> reference; // seconds since 2001
        const char* error;
    };
    const Case cases[] = {
        {R"("2001-01-01T00:00:00Z")", 0.0, nullptr},
        {R"("2001-01-01T00:00:00.500Z")", 0.5, nullptr},
        {R"("2001-01-01T02:00:00+02:00")", 0.0, nullptr},
        {R"("2000-12-31T23:00:00-01:00")", 0.0, nullptr},
        {R"("2025-03-04T10:20:30.123Z")", 762776430.123, nullptr},
        {R"("2025-03-04T10:20:30Z")", 762776430.0, nullptr},
        {"0", 0.0, nullptr},
        {"86400.25", 86400.25, nullptr},
        {R"("2025-03-04")", std::nullopt, "Invalid date: 2025-03-04"},
        {R"("2025-03-04T10:20:30")", std::nullopt, "Invalid date: 2025-03-04T10:20:30"},
        {R"("2025-03-04 10:20:30Z")", std::nullopt, "Invalid date: 2025-03-04 10:20:30Z"},
        {R"("2025-02-30T10:20:30Z")", std::nullopt, "Invalid date: 2025-02-30T10:20:30Z"},
        {R"("2025-03-04T10:20:30.Z")", std::nullopt, "Invalid date: 2025-03-04T10:20:30.Z"},
        {R"("2025-03-04t10:20:30.5z")", 762776430.5, nullptr},
        {R"("2025-03-04T10:20:30.5")", std::nullopt, "Invalid date: 2025-03-04T10:20:30.5"},
        {R"("2025-03-04T10:20:30.5ZZ")", std::nullopt, "Invalid date: 2025-03-04T10:20:30.5ZZ"},
        // A digit past ASCII is no digit of a time.
        {"\"2025-03-04T10:20:3\u0661Z\"", std::nullopt, "Invalid date: 2025-03-04T10:20:3\xD9\xA1Z"},
        // A 60th second is only a leap second: the last one of June or December in UTC, read as the
        // following midnight.
        {R"("2025-03-04T10:20:60Z")", std::nullopt, "Invalid date: 2025-03-04T10:20:60Z"},
        {R"("2016-12-31T23:58:60Z")", std::nullopt, "Invalid date: 2016-12-31T23:58:60Z"},
        {R"("2016-12-30T23:59:60Z")", std::nullopt, "Invalid date: 2016-12-30T23:59:60Z"},
        {R"("2016-12-31T23:59:60+01:00")", std::nullopt, "Invalid date: 2016-12-31T23:59:60+01:00"},
        {R"("2016-12-31T23:59:60Z")", 504921600.0, nullptr},
        {R"("2017-01-01T00:59:60+01:00")", 504921600.0, nullptr},
        {R"("2015-06-30T23:59:60.500Z")", 457401600.5, nullptr},
        {"1e400", std::nullopt, "Parsed JSON number <Infinity> does not fit in Double."},
        {"true", std::nullopt, "Expected ISO 8601 string or Double for Date"},
        {"[]", std::nullopt, "Expected ISO 8601 string or Double for Date"},
    };
    for (const auto& c : cases) {
        const auto doc = parseJSON(std::string_view(c.json));
        ValueReader r(doc, sharedJSONDecoder().options(), {});
        // Read from the parsed document and straight from the bytes.
        for (const auto& decode : std::initializer_list<std::function<TKDate()>>{
                 [&] { return r.decode<TKDate>(); },
                 [&] { return sharedJSONDecoder().decode<TKDate>(std::string_view(c.json)); }}) {
            try {
                const TKDate d = decode();
                ASSERT_TRUE(c.reference) << c.json;
                EXPECT_NEAR(d.secondsSinceReferenceDate, *c.reference, 1e-6) << c.json;
            } catch (const DecodingError& e) {
                ASSERT_TRUE(c.error) << c.json << ": " << e.what();
                EXPECT_EQ(e.kind(), DecodingError::Kind::dataCorrupted);
                EXPECT_EQ(e.description(), c.error);
            }
        }
    }
}

TEST(Dates, FormatsEveryYearOfTheParser) {
    struct Case {
        const char16_t* text;
        const char* plain;
        const char* fractional;
    };
    const Case cases[] = {
        {u"0000-01-01T00:00:00Z", "0000-01-01T00:00:00Z", "0000-01-01T00:00:00.000Z"},
        {u"0000-02-29T12:34:56.789Z", "0000-02-29T12:34:56Z", "0000-02-29T12:34:56.789Z"},
        {u"0001-01-01T00:00:00Z", "0001-01-01T00:00:00Z", "0001-01-01T00:00:00.000Z"},
        {u"1969-12-31T23:59:59.999Z", "1969-12-31T23:59:59Z", "1969-12-31T23:59:59.999Z"},
        {u"9999-12-31T23:59:59Z", "9999-12-31T23:59:59Z", "9999-12-31T23:59:59.000Z"},
    };
    for (const auto& c : cases) {
        const auto d = parseISO8601Flexible(QStringView(c.text));
        ASSERT_TRUE(d) << c.plain;
        EXPECT_EQ(formatISO8601(*d, false), QLatin1String(c.plain));
        EXPECT_EQ(formatISO8601(*d, true), QLatin1String(c.fractional));
        EXPECT_EQ(parseISO8601Flexible(formatISO8601(*d, true)), d) << c.plain;
    }
    EXPECT_EQ(formatISO8601(TKDate::fromReference(std::numeric_limits<double>::infinity()), false),
              QString());
    // Years the parser cannot read are not written either: 10000-01-01 and the last second of 2 BC.
    const auto after = parseISO8601Flexible(QStringView(u"9999-12-31T23:59:59.999Z"));
    const auto before = parseISO8601Flexible(QStringView(u"0000-01-01T00:00:00Z"));
    ASSERT_TRUE(after && before);
    EXPECT_EQ(formatISO8601(after->addingSeconds(0.001), false), QString());
    EXPECT_EQ(formatISO8601(after->addingSeconds(86400.0 * 366 * 5), true), QString());
    EXPECT_EQ(formatISO8601(before->addingSeconds(-1), false), QString());
    EXPECT_FALSE(TKDate::fromReference(std::nan("")).toDateTime().isValid());
}

TEST(Dates, ReferenceIsTwoThousandOne) {
    EXPECT_EQ(formatISO8601(TKDate::fromReference(0), false), QStringLiteral("2001-01-01T00:00:00Z"));
    EXPECT_EQ(formatISO8601(TKDate::fromReference(0.25), true), QStringLiteral("2001-01-01T00:00:00.250Z"));
    EXPECT_EQ(TKDate::fromReference(0).toDateTime().toSecsSinceEpoch(), 978307200);
}

TEST(Text, CanonicallyEquivalentTextsCompareAndHashAlike) {
    const QString precomposed = QStringLiteral("caf\u00e9");
    const QString decomposed = QStringLiteral("cafe\u0301");
    ASSERT_NE(precomposed, decomposed);
    EXPECT_TRUE(textEquals(precomposed, decomposed));
    EXPECT_EQ(hashOf(precomposed), hashOf(decomposed));
    EXPECT_FALSE(textEquals(QStringLiteral("Cafe"), QStringLiteral("cafe")));

    Inner a{precomposed, {}};
    Inner b{decomposed, {}};
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashOf(a), hashOf(b));
}

} // namespace

namespace {

TEST(Decoder, RawValuesDoNotKeepTheParsedDocument) {
    // A parsed document lives in an arena of its own; what a record keeps must not point into it.
    const auto values = sharedJSONDecoder().decode<std::vector<boost::json::value>>(
        std::string_view(R"(["text", {"k": [1, "x"]}, 2.5])"));
    ASSERT_EQ(values.size(), 3u);
    const boost::json::storage_ptr defaultStorage;
    for (const auto& v : values)
        EXPECT_EQ(v.storage().get(), defaultStorage.get());
    EXPECT_EQ(values[1].as_object().at("k").as_array().at(1).as_string(), "x");
}

} // namespace

namespace {

// The lookups of LookupsInAnyOrderFindTheSameMembers, from whatever reader a decode gives.
const std::pair<const char*, std::optional<int>> kLookups[] = {
    {"a", 1},
    {"bb", 2},
    {"displayName", 4},
    {"ccc", 5},
    {"a", 1},
    {"ab", 7},
    {"ba", 8},
    {"xY", 6},
    {"x_y", 6},
    {"bb", 2},
    {"missing", std::nullopt},
    {"aa", std::nullopt},
    {"b", std::nullopt},
    {"display_name", 3},
    {"ccc", 5},
    {"", std::nullopt},
    {"is_here", std::nullopt},
    {"x_Y", 6},
    {"isThere", std::nullopt},
};

struct Lookups {
    std::vector<std::optional<int>> found;
    static Lookups decode(const KeyedReader& r) {
        Lookups out;
        for (const auto& lookup : kLookups)
            out.found.push_back(r.decode<std::optional<int>>(lookup.first));
        return out;
    }
};

// The members of an object as they stand, and whether each name, and each name with one byte
// changed, finds what it should.
struct EveryName {
    std::map<QString, QString> members;
    std::vector<std::string> failedLookups;
    static EveryName decode(const KeyedReader& r) {
        EveryName out;
        std::vector<std::string> names;
        r.forEachMember([&](std::string_view name, const ValueReader& value) {
            names.emplace_back(name);
            out.members[QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))] = value.text();
        });
        for (const auto& name : names) {
            if (r.optional<QString>(name) != out.members[QString::fromStdString(name)])
                out.failedLookups.push_back(name);
            for (const std::size_t at : {std::size_t{1}, name.size() / 2, name.size() - 2, name.size() - 1}) {
                if (at >= name.size())
                    continue;
                std::string changed = name;
                changed[at] = '#';
                if (r.optional<QString>(changed))
                    out.failedLookups.push_back(changed);
            }
        }
        return out;
    }
};

TEST(Decoder, TextsAndNamesOfEveryLengthReadAsWritten) {
    // Texts are made, and names compared, some bytes at a time: at every length from empty to past
    // two words, in ASCII and with a character past it of two, three or four bytes (one past the
    // 16-bit range, made of two UTF-16 units) at the start, in the middle and at the end, a text reads
    // as written and a key finds only the name spelled as it is.
    std::string json = "[";
    std::vector<std::map<QString, QString>> expected;
    for (std::size_t length = 0; length <= 40; ++length) {
        std::string ascii;
        for (std::size_t i = 0; i < length; ++i)
            ascii.push_back(static_cast<char>('a' + (i * 5 + length) % 26));
        std::vector<std::string> texts{ascii};
        for (const char* character : {"\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x9A\x80"})
            for (const std::size_t at : {std::size_t{0}, length / 2, length})
                texts.push_back(ascii.substr(0, at) + character + ascii.substr(at));
        // Characters past ASCII side by side, across a 16-byte boundary.
        if (length >= 14)
            texts.push_back(ascii.substr(0, 14) + "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x9A\x80\xC3\xA9" +
                            ascii.substr(14));
        json += length ? ",{" : "{";
        auto& members = expected.emplace_back();
        for (std::size_t v = 0; v < texts.size(); ++v) {
            const std::string name = std::to_string(v) + texts[v];
            json += (v ? ",\"" : "\"") + name + "\":\"" + texts[v] + "\"";
            members[QString::fromStdString(name)] = QString::fromStdString(texts[v]);
        }
        json += "}";
    }
    json += "]";
    for (const auto& objects : {sharedJSONDecoder().decode<std::vector<EveryName>>(std::string_view(json)),
                                sharedJSONDecoder().decode<std::vector<EveryName>>(parseJSON(json))}) {
        ASSERT_EQ(objects.size(), expected.size());
        for (std::size_t i = 0; i < objects.size(); ++i) {
            EXPECT_EQ(objects[i].members, expected[i]) << i;
            EXPECT_EQ(objects[i].failedLookups, std::vector<std::string>{}) << i;
        }
    }
}

TEST(Decoder, ATextPastASCIIKeepsNoRoomPastItsCharacters) {
    // Made at the length of its bytes first: three-byte characters take a third of that, four-byte
    // ones half. Each text reads as written and holds no more room than it needs, read from the bytes
    // where they lie, from a copy of them and from a parsed document.
    const std::string cjk = [] {
        std::string out;
        for (int i = 0; i < 40; ++i)
            out += "\xE6\x97\xA5";
        return out;
    }();
    const std::string rockets = [] {
        std::string out;
        for (int i = 0; i < 20; ++i)
            out += "ab\xF0\x9F\x9A\x80";
        return out;
    }();
    const std::string json = R"({"texts":[")" + cjk + R"(",")" + rockets + R"("]})";
    QByteArray padded(json.data(), static_cast<qsizetype>(json.size()));
    padForReading(padded);
    const std::vector<QString> expected{QString::fromStdString(cjk), QString::fromStdString(rockets)};
    for (const auto& texts :
         {sharedJSONDecoder().decode<std::map<QString, std::vector<QString>>>(std::string_view(json)),
          sharedJSONDecoder().decode<std::map<QString, std::vector<QString>>>(padded),
          sharedJSONDecoder().decode<std::map<QString, std::vector<QString>>>(parseJSON(json))}) {
        ASSERT_EQ(texts.at(QStringLiteral("texts")), expected);
        for (const auto& text : texts.at(QStringLiteral("texts")))
            EXPECT_EQ(text.capacity(), text.size()) << text.toStdString();
    }
}

TEST(Decoder, LookupsInAnyOrderFindTheSameMembers) {
    // The reader tries the member after the last one found before searching: every order of reading,
    // repeats and absent keys among them, must find what a search finds.
    const std::string members =
        R"("a":1,"bb":2,"display_name":3,"displayName":4,"ccc":5,"x_y":6,"ab":7,"ba":8,"camelOnly":9)";
    const auto doc = parseJSON(std::string_view("{" + members + "}"));
    const KeyedReader r = ValueReader(doc, sharedJSONDecoder().options(), {}).object();
    std::vector<std::optional<int>> expected;
    for (const auto& [key, value] : kLookups) {
        EXPECT_EQ(r.decode<std::optional<int>>(key), value) << key;
        expected.push_back(value);
    }
    // The same from the bytes, in an object whose names the reader keeps and in one of more names
    // than it keeps (before and after the members looked up), with the members in another order.
    std::string filler;
    for (int i = 0; i < 70; ++i)
        filler += ",\"f" + std::to_string(i) + "\":0";
    const std::string reordered =
        R"("ba":8,"camelOnly":9,"x_y":6,"ccc":5,"a":1,"displayName":4,"ab":7,"display_name":3,"bb":2)";
    for (const std::string& json : {"{" + members + "}", "{" + reordered + "}", "{" + members + filler + "}",
                                    "{\"f\":0" + filler + "," + reordered + "}"}) {
        EXPECT_EQ(sharedJSONDecoder().decode<Lookups>(std::string_view(json)).found, expected) << json;
        EXPECT_EQ(sharedJSONDecoder().decode<Lookups>(parseJSON(json)).found, expected) << json;
    }

    // Without key conversion only the exact spelling counts, whatever was read before.
    const KeyedReader plain = ValueReader(doc, plainJSONDecoder().options(), {}).object();
    EXPECT_EQ(plain.decode<std::optional<int>>("ba"), 8);
    EXPECT_EQ(plain.decode<std::optional<int>>("xY"), std::nullopt);
    EXPECT_EQ(plain.decode<std::optional<int>>("a"), 1);
}

} // namespace
