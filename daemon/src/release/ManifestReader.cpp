/*
 * Turns the bytes of a JSON document into a Manifest in one forward pass, with no tree in between.
 * One cursor and one depth counter are shared by all reading steps: peek skips blanks and shows
 * the next byte, small readers consume one value each, and read_manifest and read_artifact decide
 * which field a value goes to. Values under unknown keys are still checked for syntax, then
 * dropped. An error anywhere is thrown with the cursor's offset, and parse_manifest turns it into
 * a failed Result with line and column. No error is recovered from, so the counters need no repair
 * after a throw.
 */
#include "release/ManifestReader.h"

#include <charconv>
#include <stdexcept>

namespace tarvikd::release {

namespace {

// The manifest object itself counts as level 1, so a value under an unknown key may open 126 more
// levels. As skip_value calls itself for each level, this also bounds the stack it uses.
constexpr int kMaxDepth = 127;

// Thrown inside Reader and caught in parse_manifest. It holds only the byte offset; line and
// column are worked out when the error text is built.
struct ReadError {
    std::string message;
    std::size_t at;
};

// A scanned number literal.
struct Number {
    // The literal exactly as written, so that error messages quote the input and not a converted
    // value.
    std::string text;
    bool integer = false; // no fraction, no exponent
    bool negative = false;
    bool fits_u64 = false; // a non-negative integer below 2^64
    std::uint64_t value = 0;
};

// Reads one document from a view that it does not own, so the bytes must outlive it. The strings
// it returns are copies.
class Reader {
  public:
    explicit Reader(std::string_view in)
        : in_(in) {}

    // Only blanks may follow the value. With `{...} x` the error points at the x, because the
    // cursor has already passed the blank.
    Manifest read_document() {
        Manifest m = read_manifest();
        skip_ws();
        if (pos_ < in_.size())
            fail("trailing characters");
        return m;
    }

    std::string position_text(std::size_t at) const {
        std::size_t line = 1, column = 0;
        for (std::size_t i = 0; i < at && i < in_.size(); ++i) {
            if (in_[i] == '\n') {
                ++line;
                column = 0;
            } else {
                ++column;
            }
        }
        return " at line " + std::to_string(line) + " column " + std::to_string(column);
    }

  private:
    std::string_view in_;
    std::size_t pos_ = 0;
    int depth_ = 0;

    // Records the cursor as it stands, so whether a caller moves it before calling decides which
    // column is reported. It never returns, which is why the switches below need no break after
    // it.
    [[noreturn]] void fail(std::string message) const { throw ReadError{std::move(message), pos_}; }

    void skip_ws() {
        while (pos_ < in_.size() &&
               (in_[pos_] == ' ' || in_[pos_] == '\t' || in_[pos_] == '\n' || in_[pos_] == '\r'))
            ++pos_;
    }
    // Moves the cursor to the next byte that is not blank and returns it without consuming it, so
    // a plain ++pos_ afterwards consumes exactly that byte. The cast to unsigned char keeps byte
    // 0xFF (255) apart from the end marker -1.
    int peek() {
        skip_ws();
        return pos_ < in_.size() ? static_cast<unsigned char>(in_[pos_]) : -1;
    }
    // Each opened array or object calls this once and calls leave once when it closes. Level 127
    // passes and level 128 fails.
    void enter() {
        if (++depth_ > kMaxDepth)
            fail("recursion limit exceeded");
    }
    void leave() { --depth_; }

    // Literal words.
    void expect_word(std::string_view word) {
        // Checks just the letters of the word. In `truex` the word is accepted and the x is then
        // refused by whatever looks for a comma, a closing bracket or the end.
        for (const char c : word) {
            if (pos_ >= in_.size())
                fail("EOF while parsing a value");
            if (in_[pos_] != c)
                fail("expected ident");
            ++pos_;
        }
    }

    // Follows the JSON number grammar from the cursor, without skipping blanks first. It stops at
    // the first byte that cannot belong to the number and leaves that byte to the caller.
    Number scan_number() {
        Number n;
        const std::size_t start = pos_;
        if (pos_ < in_.size() && in_[pos_] == '-') {
            n.negative = true;
            ++pos_;
        }
        const auto digit = [&] { return pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9'; };
        if (!digit())
            fail("invalid number");
        // A leading zero must stand alone before the fraction or exponent: `0` and `0.5` are read,
        // `012` fails at the 1.
        if (in_[pos_] == '0') {
            ++pos_;
            if (digit())
                fail("invalid number");
        } else {
            while (digit())
                ++pos_;
        }
        n.integer = true;
        if (pos_ < in_.size() && in_[pos_] == '.') {
            n.integer = false;
            ++pos_;
            if (!digit())
                fail("invalid number");
            while (digit())
                ++pos_;
        }
        if (pos_ < in_.size() && (in_[pos_] == 'e' || in_[pos_] == 'E')) {
            n.integer = false;
            ++pos_;
            if (pos_ < in_.size() && (in_[pos_] == '+' || in_[pos_] == '-'))
                ++pos_;
            if (!digit())
                fail("invalid number");
            while (digit())
                ++pos_;
        }
        n.text = std::string(in_.substr(start, pos_ - start));
        // Negative literals, `-0` included, are not converted, so fits_u64 stays false for them.
        // 18446744073709551615 converts; one more makes from_chars report a range error, and value
        // stays 0.
        if (n.integer && !n.negative) {
            const auto r = std::from_chars(n.text.data(), n.text.data() + n.text.size(), n.value);
            n.fits_u64 = r.ec == std::errc() && r.ptr == n.text.data() + n.text.size();
        }
        return n;
    }

    // Expects a code point up to 0x10FFFF that is not a surrogate, which the caller has ensured.
    // For example 0x20AC takes the three-byte branch: 0xE0|2, 0x80|2 and 0x80|0x2C give E2 82 AC.
    static void append_utf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }

    // Reads exactly four digits of either case, each shifted in as the low 4 bits, so the result
    // is at most 0xFFFF. The byte is consumed before it is judged, so an error position lies just
    // after the bad digit.
    std::uint32_t read_hex4() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            if (pos_ >= in_.size())
                fail("EOF while parsing a string");
            const char c = in_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                fail("invalid escape");
        }
        return v;
    }

    // Reads a string literal; the current byte is the opening quote.
    std::string read_string_literal() {
        ++pos_;
        std::string out;
        for (;;) {
            if (pos_ >= in_.size())
                fail("EOF while parsing a string");
            const auto c = static_cast<unsigned char>(in_[pos_]);
            if (c == '"') {
                ++pos_;
                return out;
            }
            // Line feeds and tabs inside a string must be escaped. Bytes from 0x20 up go on to the
            // escape or UTF-8 handling.
            if (c < 0x20)
                fail("control character (\\u0000-\\u001F) found while parsing a string");
            if (c == '\\') {
                ++pos_;
                if (pos_ >= in_.size())
                    fail("EOF while parsing a string");
                const char e = in_[pos_++];
                switch (e) {
                case '"':
                    out.push_back('"');
                    break;
                case '\\':
                    out.push_back('\\');
                    break;
                case '/':
                    out.push_back('/');
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'u': {
                    std::uint32_t cp = read_hex4();
                    // A low surrogate has meaning only as the second half of a pair, so it is
                    // refused when it comes first.
                    if (cp >= 0xDC00 && cp <= 0xDFFF)
                        fail("lone leading surrogate in hex escape");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        if (pos_ + 1 >= in_.size() || in_[pos_] != '\\' || in_[pos_ + 1] != 'u')
                            fail("unexpected end of hex escape");
                        pos_ += 2;
                        const std::uint32_t lo = read_hex4();
                        if (lo < 0xDC00 || lo > 0xDFFF)
                            fail("lone leading surrogate in hex escape");
                        // Each half carries 10 bits above 0x10000. For D83D DE00 this is 0x10000 +
                        // (0x3D << 10) + 0x200 = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    }
                    append_utf8(out, cp);
                    break;
                }
                default:
                    fail("invalid escape");
                }
                continue;
            }
            // Raw bytes: one valid UTF-8 sequence.
            std::size_t len = c < 0x80                 ? 1
                              : c >= 0xC2 && c <= 0xDF ? 2
                              : c >= 0xE0 && c <= 0xEF ? 3
                              : c >= 0xF0 && c <= 0xF4 ? 4
                                                       : 0;
            // Length 0 stands for bytes that cannot start a sequence: continuation bytes 80 to BF,
            // C0 and C1, and F5 upward. The end check must come before the loop below, which reads
            // len bytes without looking at the size again.
            if (len == 0 || pos_ + len > in_.size())
                fail("invalid unicode code point");
            for (std::size_t i = 1; i < len; ++i) {
                const auto d = static_cast<unsigned char>(in_[pos_ + i]);
                if (d < 0x80 || d > 0xBF)
                    fail("invalid unicode code point");
            }
            if (len > 1) { // overlong forms, surrogates and code points above U+10FFFF
                const auto d1 = static_cast<unsigned char>(in_[pos_ + 1]);
                if ((c == 0xE0 && d1 < 0xA0) || (c == 0xED && d1 > 0x9F) || (c == 0xF0 && d1 < 0x90) ||
                    (c == 0xF4 && d1 > 0x8F))
                    fail("invalid unicode code point");
            }
            out.append(in_.substr(pos_, len));
            pos_ += len;
        }
    }

    // Reads over any value, checking its syntax and nesting.
    void skip_value() {
        // Used for values under unknown keys. It builds strings and numbers through the same
        // readers as known fields and discards them, so bad syntax in an ignored field still fails
        // the whole document. Duplicate keys inside such a value are not noticed.
        const int c = peek();
        switch (c) {
        case -1:
            fail("EOF while parsing a value");
        case '"':
            read_string_literal();
            return;
        case 't':
            expect_word("true");
            return;
        case 'f':
            expect_word("false");
            return;
        case 'n':
            expect_word("null");
            return;
        case '[': {
            enter();
            ++pos_;
            if (peek() == ']') {
                ++pos_;
                leave();
                return;
            }
            for (;;) {
                skip_value();
                const int d = peek();
                if (d == ',') {
                    ++pos_;
                    // The comma is already consumed, so a closing bracket here means that no
                    // element followed it. Without this look ahead, `[1,]` would be reported as a
                    // missing value.
                    if (peek() == ']')
                        fail("trailing comma");
                    continue;
                }
                if (d == ']') {
                    ++pos_;
                    leave();
                    return;
                }
                fail(d == -1 ? "EOF while parsing a list" : "expected `,` or `]`");
            }
        }
        case '{': {
            enter();
            ++pos_;
            if (peek() == '}') {
                ++pos_;
                leave();
                return;
            }
            for (;;) {
                read_key();
                skip_value();
                if (object_next())
                    continue;
                leave();
                return;
            }
        }
        default:
            if (c == '-' || (c >= '0' && c <= '9')) {
                scan_number();
                return;
            }
            fail("expected value");
        }
    }

    // Reads a key and its colon; the reader stands where a key must begin.
    std::string read_key() {
        const int c = peek();
        if (c == -1)
            fail("EOF while parsing an object");
        if (c != '"')
            fail("key must be a string");
        std::string key = read_string_literal();
        const int d = peek();
        if (d == -1)
            fail("EOF while parsing an object");
        if (d != ':')
            fail("expected `:`");
        ++pos_;
        return key;
    }

    // After a member: true when another member follows, false at the closing brace (consumed).
    bool object_next() {
        // Callers loop while this returns true. The closing brace is consumed here, but the depth
        // is not lowered; the caller does that with leave.
        const int d = peek();
        if (d == ',') {
            ++pos_;
            if (peek() == '}')
                fail("trailing comma");
            return true;
        }
        if (d == '}') {
            ++pos_;
            return false;
        }
        fail(d == -1 ? "EOF while parsing an object" : "expected `,` or `}`");
    }

    // Describes the value at the reader (consuming scalars) for a type error.
    std::string found_here() {
        // Scalars are consumed, so the error position falls just after them. Arrays and objects
        // are named without being read, and the position stays on their opening bracket. A broken
        // scalar reports its own syntax error instead of the type error.
        const int c = peek();
        switch (c) {
        case -1:
            fail("EOF while parsing a value");
        case '"': {
            const std::string s = read_string_literal();
            std::string quoted = "string \"";
            quoted += s;
            quoted += "\"";
            return quoted;
        }
        case 't':
            expect_word("true");
            return "boolean `true`";
        case 'f':
            expect_word("false");
            return "boolean `false`";
        case 'n':
            expect_word("null");
            return "null";
        case '[':
            return "sequence";
        case '{':
            return "map";
        default:
            if (c == '-' || (c >= '0' && c <= '9')) {
                const Number n = scan_number();
                return (n.integer ? "integer `" : "floating point `") + n.text + "`";
            }
            fail("expected value");
        }
    }

    [[noreturn]] void type_error(std::string_view expected) {
        const std::string found = found_here();
        fail("invalid type: " + found + ", expected " + std::string(expected));
    }

    // A value that begins with n can only be null, so this commits to the word: `nul,` is an error
    // here and not a reason to try another type.
    bool take_null() {
        if (peek() == 'n') {
            expect_word("null");
            return true;
        }
        return false;
    }

    std::string read_string() {
        if (peek() != '"')
            type_error("a string");
        return read_string_literal();
    }

    // An explicit null and an absent key both leave the field empty. The key still counts as seen,
    // so null followed by a second value for the same key is a duplicate.
    std::optional<std::string> read_opt_string() {
        if (take_null())
            return std::nullopt;
        return read_string();
    }

    // Reads an integer from 0 to max; `expected` only names the type in messages. A rollout of
    // 256, read with max 255, fails with "invalid value: integer `256`, expected u8". The number
    // is already consumed then, so the position lies after it.
    std::uint64_t read_unsigned(std::uint64_t max, std::string_view expected) {
        const int c = peek();
        if (!(c == '-' || (c >= '0' && c <= '9')))
            type_error(expected);
        const Number n = scan_number();
        if (!n.integer) // a fraction or an exponent makes a float, even 12.0
            fail("invalid type: floating point `" + n.text + "`, expected " + std::string(expected));
        if (n.negative || !n.fits_u64 || n.value > max)
            fail("invalid value: integer `" + n.text + "`, expected " + std::string(expected));
        return n.value;
    }

    std::optional<std::uint64_t> read_opt_unsigned(std::uint64_t max, std::string_view expected) {
        if (take_null())
            return std::nullopt;
        return read_unsigned(max, expected);
    }

    // Checks a duplicate and marks the field as seen.
    void mark(bool& seen, const std::string& key) {
        if (seen)
            fail("duplicate field `" + key + "`");
        seen = true;
    }

    // Ends a sequence form: a longer array is "trailing characters".
    void close_sequence() {
        // Call it after the last element was read, or after sequence_has returned false with the
        // cursor still on the closing bracket. It consumes the bracket and undoes the enter made
        // at the opening one.
        const int d = peek();
        if (d == ']') {
            ++pos_;
            leave();
            return;
        }
        if (d == ',')
            fail("trailing characters");
        fail(d == -1 ? "EOF while parsing a list" : "expected `,` or `]`");
    }

    // In a sequence form, before element `index`: true when it is present.
    bool sequence_has(std::size_t index) {
        // For index 0 no comma is expected, and true only means that the array does not close at
        // once; at the end of input the element's own reader reports the error. From index 1 on
        // the separating comma is consumed here, so the caller reads the element directly.
        const int d = peek();
        if (index > 0) {
            if (d == ']')
                return false;
            if (d != ',')
                fail(d == -1 ? "EOF while parsing a list" : "expected `,` or `]`");
            ++pos_;
            if (peek() == ']')
                fail("trailing comma");
            return true;
        }
        return d != ']';
    }

    // Accepts an object, or an array in the order url, sha256, size. The size may be missing in
    // both forms and is then 0; the other two are required.
    Artifact read_artifact() {
        const int c = peek();
        Artifact a;
        if (c == '[') {
            enter();
            ++pos_;
            constexpr std::string_view kExpected = "struct Artifact with 3 elements";
            std::size_t i = 0;
            if (!sequence_has(i++)) {
                // Steps over the closing bracket first, so that the reported column includes it.
                ++pos_;
                fail("invalid length 0, expected " + std::string(kExpected));
            }
            a.url = read_string();
            if (!sequence_has(i++)) {
                ++pos_;
                fail("invalid length 1, expected " + std::string(kExpected));
            }
            a.sha256 = read_string();
            if (sequence_has(i++))
                a.size = read_unsigned(UINT64_MAX, "u64");
            close_sequence();
            return a;
        }
        if (c != '{')
            type_error("struct Artifact");
        enter();
        ++pos_;
        bool url = false, sha = false, size = false;
        if (peek() == '}') {
            ++pos_;
        } else {
            for (;;) {
                const std::string key = read_key();
                if (key == "url") {
                    mark(url, key);
                    a.url = read_string();
                } else if (key == "sha256") {
                    mark(sha, key);
                    a.sha256 = read_string();
                } else if (key == "size") {
                    mark(size, key);
                    a.size = read_unsigned(UINT64_MAX, "u64");
                } else {
                    skip_value();
                }
                if (!object_next())
                    break;
            }
        }
        // Required fields are checked only after the closing brace, so the error position is the
        // end of this artifact. When both are missing, url is the one named.
        leave();
        if (!url)
            fail("missing field `url`");
        if (!sha)
            fail("missing field `sha256`");
        return a;
    }

    // Maps each platform key to its artifact. An empty object is a valid, empty map. These keys do
    // not go through mark: when a platform appears twice, both entries are fully checked and the
    // later one stays.
    std::unordered_map<std::string, Artifact> read_artifacts() {
        if (peek() != '{')
            type_error("a map");
        enter();
        ++pos_;
        std::unordered_map<std::string, Artifact> out;
        if (peek() == '}') {
            ++pos_;
            leave();
            return out;
        }
        for (;;) {
            std::string platform = read_key();
            out.insert_or_assign(std::move(platform), read_artifact());
            if (!object_next())
                break;
        }
        leave();
        return out;
    }

    Manifest read_manifest() {
        const int c = peek();
        Manifest m;
        if (c == '[') {
            enter();
            ++pos_;
            std::size_t i = 0;
            // Makes sure that element i is there, then counts it. After nine values and a closing
            // bracket it fails with "invalid length 9". Its calls must alternate with the reads
            // below, whose order fixes the meaning of each position. Optional fields need a null
            // here, since no element can be left out.
            const auto need = [&] {
                if (!sequence_has(i)) {
                    ++pos_;
                    fail("invalid length " + std::to_string(i) +
                         ", expected struct Manifest with 10 elements");
                }
                ++i;
            };
            need();
            m.product = read_string();
            need();
            m.channel = read_string();
            need();
            m.version = read_string();
            need();
            m.build = read_unsigned(UINT64_MAX, "u64");
            need();
            m.commit = read_opt_string();
            need();
            m.published_at = read_opt_string();
            need();
            m.notes_url = read_opt_string();
            need();
            m.min_build = read_opt_unsigned(UINT64_MAX, "u64");
            need();
            // The reader has already limited the value to 255, so the narrowing cast loses
            // nothing.
            if (const auto r = read_opt_unsigned(255, "u8"))
                m.rollout = static_cast<std::uint8_t>(*r);
            need();
            m.artifacts = read_artifacts();
            close_sequence();
            return m;
        }
        if (c != '{')
            type_error("struct Manifest");
        enter();
        ++pos_;
        // One flag for each known key. They are needed beside the fields themselves, because an
        // empty string, a 0 or an empty map is a legal value and cannot show that the key was
        // absent.
        bool product = false, channel = false, version = false, build = false, commit = false,
             published = false, notes = false, min_build = false, rollout = false, artifacts = false;
        if (peek() == '}') {
            ++pos_;
        } else {
            for (;;) {
                const std::string key = read_key();
                if (key == "product") {
                    mark(product, key);
                    m.product = read_string();
                } else if (key == "channel") {
                    mark(channel, key);
                    m.channel = read_string();
                } else if (key == "version") {
                    mark(version, key);
                    m.version = read_string();
                } else if (key == "build") {
                    mark(build, key);
                    m.build = read_unsigned(UINT64_MAX, "u64");
                } else if (key == "commit") {
                    mark(commit, key);
                    m.commit = read_opt_string();
                } else if (key == "published_at") {
                    mark(published, key);
                    m.published_at = read_opt_string();
                } else if (key == "notes_url") {
                    mark(notes, key);
                    m.notes_url = read_opt_string();
                } else if (key == "min_build") {
                    mark(min_build, key);
                    m.min_build = read_opt_unsigned(UINT64_MAX, "u64");
                } else if (key == "rollout") {
                    mark(rollout, key);
                    const auto r = read_opt_unsigned(255, "u8");
                    m.rollout = r ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*r)) : std::nullopt;
                } else if (key == "artifacts") {
                    mark(artifacts, key);
                    m.artifacts = read_artifacts();
                } else {
                    skip_value();
                }
                if (!object_next())
                    break;
            }
        }
        leave();
        // The first missing field in this order is named. The other five keys are optional and
        // leave their std::optional empty.
        if (!product)
            fail("missing field `product`");
        if (!channel)
            fail("missing field `channel`");
        if (!version)
            fail("missing field `version`");
        if (!build)
            fail("missing field `build`");
        if (!artifacts)
            fail("missing field `artifacts`");
        return m;
    }
};

} // namespace

Result<Manifest> parse_manifest(std::string_view bytes) {
    // The reader lives outside the try block because the handler needs it to turn the offset into
    // a position. The `fail` in the handler is the free function that makes a failed Result, not
    // the member that throws.
    Reader reader(bytes);
    try {
        return reader.read_document();
    } catch (const ReadError& e) {
        return fail(e.message + reader.position_text(e.at));
    }
}

} // namespace tarvikd::release
