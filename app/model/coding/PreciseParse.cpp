/*
 * Boost.JSON's basic parser walks the bytes and reports each piece to a handler, which stacks
 * finished values and folds them into arrays and objects as these close. Doubles alone take a
 * detour: their text goes through std::from_chars before the result is stacked. The parse function
 * ties the stack to the caller's storage, feeds the whole input in one call, and releases the
 * single value left only once the parser has finished without error.
 */
#include "PreciseParse.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/error.hpp>
#include <boost/json/value_stack.hpp>

#include <charconv>
#include <string>

namespace tarvik::model::detail {

namespace {

namespace json = boost::json;
using boost::system::error_code;

// Builds the value as Boost.JSON's own parser does, on its value stack; only a double is read again
// from its text.
class PreciseHandler {
  public:
    // The parser reads these limits from its handler and fails on anything longer.
    static constexpr std::size_t max_object_size = json::object::max_size();
    static constexpr std::size_t max_array_size = json::array::max_size();
    static constexpr std::size_t max_key_size = json::string::max_size();
    static constexpr std::size_t max_string_size = json::string::max_size();

    PreciseHandler(unsigned char* buffer, std::size_t size)
        : stack(json::storage_ptr(), buffer, size) {}

    json::value_stack stack;

    bool on_document_begin(error_code&) { return true; }
    bool on_document_end(error_code&) { return true; }
    bool on_object_begin(error_code&) { return true; }
    bool on_object_end(std::size_t n, error_code&) {
        // Takes the last n keys and values off the stack and leaves one object in their place.
        stack.push_object(n);
        return true;
    }
    bool on_array_begin(error_code&) { return true; }
    bool on_array_end(std::size_t n, error_code&) {
        // For "[1,2]" n is 2: both integers come off and one array goes on.
        stack.push_array(n);
        return true;
    }
    bool on_key_part(json::string_view s, std::size_t, error_code&) {
        stack.push_chars(s);
        return true;
    }
    bool on_key(json::string_view s, std::size_t, error_code&) {
        stack.push_key(s);
        return true;
    }
    bool on_string_part(json::string_view s, std::size_t, error_code&) {
        stack.push_chars(s);
        return true;
    }
    bool on_string(json::string_view s, std::size_t, error_code&) {
        stack.push_string(s);
        return true;
    }
    // A number's text comes in parts where the input was cut inside it.
    bool on_number_part(json::string_view s, error_code&) {
        m_number.append(s.data(), s.size());
        return true;
    }
    bool on_int64(std::int64_t i, json::string_view, error_code&) {
        // Parts left here would join the next double: "12" before "3.5" would read as 123.5.
        m_number.clear();
        stack.push_int64(i);
        return true;
    }
    bool on_uint64(std::uint64_t u, json::string_view, error_code&) {
        m_number.clear();
        stack.push_uint64(u);
        return true;
    }
    bool on_double(double d, json::string_view s, error_code&) {
        std::string_view text(s.data(), s.size());
        if (!m_number.empty()) {
            m_number.append(s.data(), s.size());
            text = m_number;
        }
        double precise = 0;
        const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), precise);
        // For "1e999" from_chars reports out of range and leaves the zero in place, so the
        // parser's own d must stand.
        if (failure == std::errc() && end == text.data() + text.size())
            d = precise;
        // Not before the conversion, since text may view this buffer.
        m_number.clear();
        stack.push_double(d);
        return true;
    }
    bool on_bool(bool b, error_code&) {
        stack.push_bool(b);
        return true;
    }
    bool on_null(error_code&) {
        stack.push_null();
        return true;
    }
    bool on_comment_part(json::string_view, error_code&) { return true; }
    bool on_comment(json::string_view, error_code&) { return true; }

  private:
    std::string m_number;
};

} // namespace

json::value parsePrecisely(std::string_view bytes, error_code& ec, const json::storage_ptr& storage,
                           const json::parse_options& options) {
    // Declared before the parser so that it outlives the stack working in it.
    unsigned char buffer[BOOST_JSON_STACK_BUFFER_SIZE];
    json::basic_parser<PreciseHandler> parser(options, buffer, sizeof buffer);
    // Must precede the first write, as values are built in the storage set here.
    parser.handler().stack.reset(storage);
    const std::size_t used = parser.write_some(false, bytes.data(), bytes.size(), ec);
    // The document "null" returns the same value, so callers tell failure by ec alone.
    if (ec)
        return nullptr;
    // With "[1] 2" the parser stops at the 2, having used 4 of 5 bytes.
    if (used < bytes.size()) {
        ec = json::error::extra_data;
        return nullptr;
    }
    if (!parser.done()) {
        ec = json::error::incomplete;
        return nullptr;
    }
    return parser.handler().stack.release();
}

} // namespace tarvik::model::detail
