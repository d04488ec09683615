#include "JSONTape.h"

#include "DecodingError.h"
#include "HeldNumbers.h"
#include "JSONParse.h"
#include "JoinedUtf8.h"
#include "QtArrayInternals.h"

#include <boost/json.hpp>

#include <simdjson.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_set>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <sys/mman.h>
#include <unistd.h>

namespace tarvik::model::detail {

namespace {

// Parses bytes where they lie: they are followed by kReadPadding allocated bytes, which the parser may
// read but never writes.
bool parseInPlace(simdjson::dom::parser& parser, std::string_view bytes) {
    simdjson::dom::element root;
    return parser.parse(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), false).get(root) ==
           simdjson::SUCCESS;
}

} // namespace

// The bytes of a long list's elements parsed in one go (see listElement), unless one is longer.
constexpr std::size_t kListBatchBytes = 48 * 1024;

// The long list of a document read in slices: where it lies in the document, and the elements parsed
// last, with the parser and the copy of their bytes that hold them.
struct JSONTape::List {
    std::string_view bytes;
    LongList list;
    std::size_t maxDepth = 0;
    std::unique_ptr<simdjson::dom::parser> parser;
    std::unique_ptr<char[]> batch; // "[", the elements' bytes, "]", and room behind them
    std::size_t batchRoom = 0;
    // The elements on the parser's tape, from `first` to before `last`: as a list of their own, or one
    // alone when the list of them was refused.
    std::size_t first = 0;
    std::size_t last = 0;
    bool alone = false;
    // The element reached last in the list of them (counted from `first`), and its word.
    std::size_t reached = 0;
    const std::uint64_t* reachedWord = nullptr;
    std::unique_ptr<JSONTape> tape;           // the parser's tape
    std::optional<boost::json::value> parsed; // the element, when the fast parser refused it
};

JSONTape::JSONTape(const std::uint64_t* words, const std::uint8_t* texts, bool shareTexts, bool givesBack)
    : m_words(words)
    , m_texts(texts)
    , m_made(&m_ownMade)
    , m_givesBack(givesBack) {
    if (shareTexts)
        m_made->sharedTexts = std::make_unique<SharedText[]>(kSharedTextSlots);
}

JSONTape::JSONTape(const std::uint64_t* words, const std::uint8_t* texts, const JSONTape& of)
    : m_words(words)
    , m_texts(texts)
    , m_made(of.m_made)
    , m_givesBack(false) {}

JSONTape::~JSONTape() = default;

std::size_t JSONTape::countByWalking(const std::uint64_t* w) const {
    // Saturated: count by walking.
    std::size_t out = 0;
    const bool object = kind(w) == '{';
    for (const auto* e = first(w); !closes(e); e = after(object ? e + 1 : e))
        ++out;
    return out;
}

namespace {

std::uint64_t load64(const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

std::uint64_t load32(const char* p) {
    std::uint32_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// A hash of a text of 1 to 32 bytes from a few words of it that together hold every byte, mixed
// once: the table below compares the bytes of a text it finds, so the hash only picks the slot.
std::uint64_t shortTextHash(std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    if (n >= 8) {
        a = load64(p);
        b = load64(p + n - 8);
        if (n > 16) {
            a ^= std::rotl(load64(p + 8) * 0x9FB21C651E98DF25, 31);
            b ^= std::rotl(load64(p + n - 16) * 0xC2B2AE3D27D4EB4F, 27);
        }
    } else if (n >= 4) {
        a = load32(p);
        b = load32(p + n - 4);
    } else {
        a = static_cast<unsigned char>(p[0]) |
            static_cast<unsigned>(static_cast<unsigned char>(p[n / 2])) << 8 |
            static_cast<unsigned>(static_cast<unsigned char>(p[n - 1])) << 16;
    }
    std::uint64_t h = a * 0x9E3779B97F4A7C15 ^ std::rotl(b * 0xBF58476D1CE4E5B9, 32) ^ n;
    h ^= h >> 29;
    h *= 0x94D049BB133111EB;
    return h ^ (h >> 32);
}

// Decodes the sequence of two to four bytes at `in[i]` (a byte past ASCII) into `units[k]`, moving both
// on; false for bytes that are not a well-formed sequence, or one cut off by the end at `n`.
[[gnu::always_inline]] inline bool decodeSequence(const unsigned char* in, std::size_t n, std::size_t& i,
                                                  char16_t* units, std::size_t& k) {
    const auto follows = [&](std::size_t at) { return at < n && (in[at] & 0xC0) == 0x80; };
    const unsigned lead = in[i];
    if (lead < 0xC2)
        return false; // a continuation byte, or the start of an overlong form
    if (lead < 0xE0) {
        if (!follows(i + 1))
            return false;
        units[k++] = static_cast<char16_t>((lead & 0x1F) << 6 | (in[i + 1] & 0x3F));
        i += 2;
        return true;
    }
    if (lead < 0xF0) {
        if (!follows(i + 1) || !follows(i + 2))
            return false;
        const unsigned c = (lead & 0x0F) << 12 | (in[i + 1] & 0x3F) << 6 | (in[i + 2] & 0x3F);
        if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        units[k++] = static_cast<char16_t>(c);
        i += 3;
        return true;
    }
    if (lead > 0xF4 || !follows(i + 1) || !follows(i + 2) || !follows(i + 3))
        return false;
    const unsigned c =
        (lead & 0x07) << 18 | (in[i + 1] & 0x3F) << 12 | (in[i + 2] & 0x3F) << 6 | (in[i + 3] & 0x3F);
    if (c < 0x10000 || c > 0x10FFFF)
        return false;
    units[k++] = static_cast<char16_t>(0xD7C0 + (c >> 10));
    units[k++] = static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    i += 4;
    return true;
}

// The least room at the end of a text's block that the heap can make a free block of.
constexpr std::size_t kRoomWorthGivingBack = 32;

// Gives the room past the text's end back, in place, where the heap can take it.
QString squeezed(QString text) {
    if (static_cast<std::size_t>(text.capacity() - text.size()) * sizeof(char16_t) >= kRoomWorthGivingBack)
        text.squeeze();
    return text;
}

} // namespace

// The units of a document's UTF-8 bytes, in one pass: ASCII, most of every text, widened sixteen bytes
// at a time, and the characters past it decoded where they stand, without the general decoder's
// setting up and its second look at the bytes. The parser has checked the bytes; any that are not
// well-formed UTF-8 all the same are left to the general decoder.
std::optional<std::size_t> widenUtf8(std::string_view utf8, char16_t* units) {
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    // The general decoder drops a byte order mark at the start.
    if (n >= 3 && in[0] == 0xEF && in[1] == 0xBB && in[2] == 0xBF)
        return std::nullopt;
    std::size_t i = 0;
    std::size_t k = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= n) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        // All sixteen are widened, as far as the first byte past ASCII: the units after it are
        // written over. There is room: k + 16 <= i + 16 <= n.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(units + k), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(units + k + 8), _mm_unpackhi_epi8(bytes, zero));
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
        if (high == 0) {
            i += 16;
            k += 16;
            continue;
        }
        const auto ascii = static_cast<std::size_t>(std::countr_zero(high));
        i += ascii;
        k += ascii;
        if (!decodeSequence(in, n, i, units, k))
            return std::nullopt;
    }
#endif
    while (i < n) {
        if (in[i] < 0x80) {
            units[k++] = in[i++];
        } else if (!decodeSequence(in, n, i, units, k)) {
            return std::nullopt;
        }
    }
    return k;
}

namespace {

// The text as the general decoder makes it, for the bytes widenUtf8 leaves to it.
QString generalText(std::string_view utf8) {
    return squeezed(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

} // namespace

QString textOfUtf8(std::string_view utf8) {
    const std::size_t n = utf8.size();
    if (n == 0)
        return QString::fromUtf8(utf8.data(), 0);
    // No more UTF-16 units than bytes: the text is made that long and cut to what the bytes give.
    QString out(static_cast<qsizetype>(n), Qt::Uninitialized);
    const auto k = widenUtf8(utf8, reinterpret_cast<char16_t*>(out.data()));
    if (!k)
        return generalText(utf8);
    if (*k == n)
        return out;
    // A character of three bytes takes one unit: a text in such a script would keep three times the
    // room it needs.
    out.truncate(static_cast<qsizetype>(*k));
    return squeezed(std::move(out));
}

QString JSONTape::packedText(std::string_view utf8) const {
    const auto n = static_cast<qsizetype>(utf8.size());
    if (utf8.size() > kPackedTextLimit || n == 0)
        return textOfUtf8(utf8);
    // Room for as many units as bytes.
    char16_t* at = roomInBlock(m_made->packed, n, kPackedBlockUnits);
    const auto k = widenUtf8(utf8, at);
    if (!k)
        return generalText(utf8);
    return QString(shareOfBlock(m_made->packed, at, static_cast<qsizetype>(*k)));
}

QByteArray JSONTape::packedUtf8(std::span<const std::optional<std::string_view>> parts) const {
    const std::size_t size = joinedSize(parts);
    if (!m_made->sharedTexts || size == 0 || size > kPackedTextLimit)
        return joinedUtf8(parts);
    const auto n = static_cast<qsizetype>(size);
    char* at = roomInBlock(m_made->packedBytes, n, kPackedBlockBytes);
    join(parts, at);
    return QByteArray(shareOfBlock(m_made->packedBytes, at, n));
}

QString JSONTape::textValue(std::string_view utf8) const {
    if (!m_made->sharedTexts || utf8.empty())
        return textOfUtf8(utf8);
    if (utf8.size() > SharedText::kLimit)
        return packedText(utf8);
    // A text is shared from the second time it follows itself in its slot: the texts a document
    // repeats (ids of its account and owner, kinds, icons, colours, member names) are made a few times
    // at most, and the ones it gives once (ids, times) pass through without touching the table's texts.
    const std::uint64_t hash = shortTextHash(utf8);
    SharedText& slot = m_made->sharedTexts[hash & (kSharedTextSlots - 1)];
    if (slot.hash == hash && slot.size == utf8.size() &&
        std::memcmp(slot.bytes, utf8.data(), utf8.size()) == 0)
        return slot.text;
    QString made = packedText(utf8);
    if (slot.candidate != hash) {
        slot.candidate = hash;
        return made;
    }
    slot.candidate = 0;
    slot.hash = hash;
    slot.size = static_cast<std::uint8_t>(utf8.size());
    std::memcpy(slot.bytes, utf8.data(), utf8.size());
    slot.text = made;
    return made;
}

namespace {

std::uintptr_t pageSize() {
    static const auto size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return size;
}

template <class T> const T* roundDown(const T* p, std::uintptr_t granule) {
    return reinterpret_cast<const T*>(reinterpret_cast<std::uintptr_t>(p) & ~(granule - 1));
}

template <class T> const T* roundUp(const T* p, std::uintptr_t granule) {
    return roundDown(reinterpret_cast<const T*>(reinterpret_cast<std::uintptr_t>(p) + granule - 1), granule);
}

template <class T> const T* pageDown(const T* p) {
    return roundDown(p, pageSize());
}
template <class T> const T* pageUp(const T* p) {
    return roundUp(p, pageSize());
}

// What is given back past a buffer's first large page's edge goes in whole large pages (see
// preferLargePages): a part of one would split it, and the system would keep the rest of it until
// it runs short.
constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;
template <class T> const T* largePageDown(const T* p) {
    return roundDown(p, kLargePage);
}
template <class T> const T* largePageUp(const T* p) {
    return roundUp(p, kLargePage);
}

// Past a buffer's first large page's edge the system may hold it in large pages (see
// preferLargePages), which go whole; the pages before that edge are small ones, and go 64 KiB at a
// time: a call for every page the read passed (most cells' words and texts are less than one) cost
// a call into the system and a flush of the address cache for each.
constexpr std::uintptr_t kSmallPagesGivenBack = 64 * 1024;
template <class T> const T* givenBackUp(const T* buffer, const T* p) {
    return p < largePageUp(pageUp(buffer)) ? pageUp(p) : largePageUp(p);
}
template <class T> const T* givenBackDown(const T* buffer, const T* p) {
    return p < largePageUp(pageUp(buffer)) ? roundDown(p, std::max(pageSize(), kSmallPagesGivenBack))
                                           : largePageDown(p);
}

// Gives the whole pages from `from` (page-aligned) to `to` back; they read as zeros after.
void giveBack(const void* from, const void* to) {
    if (from < to)
        madvise(const_cast<void*>(from), static_cast<const char*>(to) - static_cast<const char*>(from),
                MADV_DONTNEED);
}

} // namespace

std::optional<std::size_t> JSONTape::textOffsetFrom(const std::uint64_t* w) const {
    // Word by word in the document's order, into arrays and objects, which is the texts' order too.
    for (int i = 0; i < 64; ++i) {
        switch (kind(w)) {
        case '"':
            return static_cast<std::size_t>(*w & kPayloadMask);
        case 'r':
            return std::nullopt; // the end of the tape
        case 'l':
        case 'u':
        case 'd':
            w += 2;
            break;
        default:
            ++w;
            break;
        }
    }
    return std::nullopt;
}

void JSONTape::forget(const std::uint64_t* from, const std::uint64_t* to) const {
    // A page goes as soon as the words, or the texts, read have passed its end.
    if (!m_givesBack)
        return;
    if (!m_wordsForgotten) {
        m_wordsForgotten = givenBackUp(m_words, from);
        // The texts before the list's first one belong to what comes before it.
        if (const auto first = textOffsetFrom(from))
            m_textsForgotten = givenBackUp(m_texts, m_texts + *first);
    }
    if (const auto* wordsEnd = givenBackDown(m_words, to); wordsEnd > m_wordsForgotten) {
        giveBack(m_wordsForgotten, wordsEnd);
        m_wordsForgotten = wordsEnd;
    }
    if (!m_textsForgotten)
        return;
    // Every text of the words read lies before the first text of the words to come.
    if (const auto next = textOffsetFrom(to)) {
        if (const auto* textsEnd = givenBackDown(m_texts, m_texts + *next); textsEnd > m_textsForgotten) {
            giveBack(m_textsForgotten, textsEnd);
            m_textsForgotten = textsEnd;
        }
    }
}

boost::json::value JSONTape::toJSON(const std::uint64_t* w, std::size_t depthLeft) const {
    if ((kind(w) == '[' || kind(w) == '{') && depthLeft == 0)
        throw DecodingError(DecodingError::Kind::dataCorrupted, {}, DecodingError::kNestedTooDeeply);
    const std::size_t inner = depthLeft == SIZE_MAX ? SIZE_MAX : depthLeft - 1;
    switch (kind(w)) {
    case 't':
        return true;
    case 'f':
        return false;
    case 'l':
        return int64(w);
    case 'u':
        return uint64(w);
    case 'd':
        return number(w);
    case '"': {
        const auto t = text(w);
        return boost::json::string(t);
    }
    case '[': {
        if (isLongList(w)) [[unlikely]]
            return longListJSON(inner);
        boost::json::array out;
        out.reserve(count(w));
        for (const auto* e = first(w); !closes(e); e = after(e))
            out.push_back(toJSON(e, inner));
        return out;
    }
    case '{': {
        boost::json::object out;
        out.reserve(count(w));
        // A name that comes twice keeps its first place and takes the last value, as a parsed object.
        for (const auto* m = first(w); !closes(m); m = after(m + 1))
            out[text(m)] = toJSON(m + 1, inner);
        return out;
    }
    default:
        return nullptr;
    }
}

namespace {

// Where the first byte JSON must escape in a text lies (a quote, a backslash or a control character),
// eight bytes at a time: most texts have none.
std::size_t firstToEscape(std::string_view text) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    const auto hasZero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t x = 0;
        std::memcpy(&x, text.data() + i, sizeof x);
        // A byte below 0x20, and a byte that is a quote or a backslash, set their high bit here (a byte
        // of 0x80 or more never does).
        if (((x - 0x20 * kOnes) & ~x & kHigh) | hasZero(x ^ ('"' * kOnes)) | hasZero(x ^ ('\\' * kOnes)))
            break;
    }
    for (; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == '"' || c == '\\')
            return i;
    }
    return text.size();
}

} // namespace

// Writes JSON into a buffer the tape keeps between values, growing it as needed: each write makes
// room for the most it may write first, then writes without a check of its own.
class JSONOut {
  public:
    explicit JSONOut(std::unique_ptr<char[]>& buffer, std::size_t& capacity)
        : m_buffer(buffer)
        , m_capacity(capacity) {}
    std::string_view written() const { return {m_buffer.get(), m_size}; }
    char* room(std::size_t most) {
        if (m_capacity - m_size < most) {
            const std::size_t capacity = std::max(m_capacity * 2, m_size + most + 256);
            auto grown = std::make_unique_for_overwrite<char[]>(capacity);
            if (m_size > 0)
                std::memcpy(grown.get(), m_buffer.get(), m_size);
            m_buffer = std::move(grown);
            m_capacity = capacity;
        }
        return m_buffer.get() + m_size;
    }
    void wrote(const char* end) { m_size = static_cast<std::size_t>(end - m_buffer.get()); }
    void put(char c) {
        *room(1) = c;
        ++m_size;
    }
    void put(std::string_view text) {
        std::memcpy(room(text.size()), text.data(), text.size());
        m_size += text.size();
    }

  private:
    std::unique_ptr<char[]>& m_buffer;
    std::size_t& m_capacity;
    std::size_t m_size = 0;
};

namespace {

void appendJSONText(JSONOut& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    const std::size_t from = firstToEscape(text);
    // Room for the quotes and the bytes, and past the first to escape, two for a byte escaped by a
    // letter and six for one written by its code ("\u001f").
    std::size_t most = text.size() + 2;
    for (std::size_t i = from; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        most += c == '"' || c == '\\' || c == '\n' || c == '\t' ? 1 : c < 0x20 ? 5 : 0;
    }
    char* at = out.room(most);
    *at++ = '"';
    std::memcpy(at, text.data(), from);
    at += from;
    for (std::size_t i = from; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') {
            *at++ = static_cast<char>(c);
            continue;
        }
        *at++ = '\\';
        switch (c) {
        case '"':
        case '\\':
            *at++ = static_cast<char>(c);
            break;
        case '\n':
            *at++ = 'n';
            break;
        case '\t':
            *at++ = 't';
            break;
        default:
            *at++ = 'u';
            *at++ = '0';
            *at++ = '0';
            *at++ = kHex[c >> 4];
            *at++ = kHex[c & 15];
        }
    }
    *at++ = '"';
    out.wrote(at);
}

// A name's bytes as its text reads them: without one byte order mark at the start.
std::string_view withoutByteOrderMark(std::string_view name) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    return name.starts_with(kMark) ? name.substr(kMark.size()) : name;
}

void appendInteger(JSONOut& out, std::int64_t i) {
    char* at = out.room(24);
    out.wrote(std::to_chars(at, at + 24, i).ptr);
}

// A double in the held form (see heldInteger): null past the range, an integer when whole within the
// 64-bit range, else the shortest digits that read back as the same double, always with an exponent
// so that they read back as a double.
void appendDouble(JSONOut& out, double d) {
    if (!std::isfinite(d)) {
        out.put("null");
    } else if (const auto i = heldInteger(d)) {
        appendInteger(out, *i);
    } else {
        char* at = out.room(32);
        out.wrote(std::to_chars(at, at + 32, d, std::chars_format::scientific).ptr);
    }
}

} // namespace

bool JSONTape::writeJSON(JSONOut& out, const std::uint64_t* w, std::size_t depthLeft) const {
    if ((kind(w) == '[' || kind(w) == '{') && depthLeft == 0)
        throw DecodingError(DecodingError::Kind::dataCorrupted, {}, DecodingError::kNestedTooDeeply);
    const std::size_t inner = depthLeft == SIZE_MAX ? SIZE_MAX : depthLeft - 1;
    switch (kind(w)) {
    case 't':
        out.put("true");
        return true;
    case 'f':
        out.put("false");
        return true;
    case 'l':
        appendInteger(out, int64(w));
        return true;
    case 'u': {
        const auto u = uint64(w);
        if (const auto i = heldInteger(u))
            appendInteger(out, *i);
        else
            appendDouble(out, static_cast<double>(u));
        return true;
    }
    case 'd':
        appendDouble(out, number(w));
        return true;
    case '"':
        appendJSONText(out, text(w));
        return true;
    case '[': {
        if (isLongList(w)) [[unlikely]]
            return false;
        out.put('[');
        for (const auto* e = first(w); !closes(e); e = after(e)) {
            if (e != first(w))
                out.put(',');
            if (!writeJSON(out, e, inner))
                return false;
        }
        out.put(']');
        return true;
    }
    case '{': {
        out.put('{');
        // A map that gives a name twice is read as toJSON reads it: a name is its text, which a byte
        // order mark at its start is no part of (so "\uFEFFurl" names "url" again). Most maps hold a
        // handful of members, looked over pairwise; a larger one's names go in a set.
        const bool few = count(w) <= 16;
        std::unordered_set<std::string_view> names;
        for (const auto* m = first(w); !closes(m); m = after(m + 1)) {
            const auto name = text(m);
            const auto named = withoutByteOrderMark(name);
            if (few) {
                for (const auto* before = first(w); before != m; before = after(before + 1))
                    if (withoutByteOrderMark(text(before)) == named)
                        return false;
            } else if (!names.insert(named).second) {
                return false;
            }
            if (m != first(w))
                out.put(',');
            appendJSONText(out, name);
            out.put(':');
            if (!writeJSON(out, m + 1, inner))
                return false;
        }
        out.put('}');
        return true;
    }
    default:
        out.put("null");
        return true;
    }
}

std::optional<QByteArray> JSONTape::packedJSON(const std::uint64_t* w, std::size_t depthLeft) const {
    JSONOut out(m_made->json, m_made->jsonCapacity);
    if (!writeJSON(out, w, depthLeft))
        return std::nullopt;
    const std::optional<std::string_view> part(out.written());
    return packedUtf8(std::span(&part, 1));
}

const boost::json::value& JSONTape::copy(const std::uint64_t* w, std::size_t depthLeft) const {
    m_made->copies.push_back(std::make_unique<boost::json::value>(toJSON(w, depthLeft)));
    return *m_made->copies.back();
}

std::size_t JSONTape::longListSize() const {
    return m_list->list.size();
}

bool JSONTape::setLongList(std::string_view bytes, LongList list, std::size_t maxDepth) {
    // The list's stand-in is the container that opens after as many others as opened before the list:
    // the tape holds them in the document's order.
    std::size_t containers = 0;
    const std::uint64_t* w = root();
    for (;;) {
        const char k = kind(w);
        if (k == 'r')
            return false; // the end of the tape
        if ((k == '[' || k == '{') && containers++ == list.containersBefore) {
            if (k != '[' || count(w) != 0)
                return false;
            break;
        }
        w += k == 'l' || k == 'u' || k == 'd' ? 2 : 1;
    }
    std::size_t largest = 1;
    for (std::size_t i = 0; i < list.size(); ++i)
        largest = std::max(largest, list.element(bytes, i).size());
    const std::size_t room = std::max(largest, kListBatchBytes) + 2;
    auto parser = std::make_unique<simdjson::dom::parser>();
    if (parser->allocate(room, maxDepth) != simdjson::SUCCESS)
        return false;
    m_list = std::make_unique<List>();
    m_list->bytes = bytes;
    m_list->list = std::move(list);
    m_list->maxDepth = maxDepth;
    m_list->parser = std::move(parser);
    m_list->batch = std::make_unique<char[]>(room + kReadPadding);
    m_list->batchRoom = room;
    m_longList = w;
    return true;
}

JSONTape::ListElement JSONTape::listElement(std::size_t i) const {
    List& l = *m_list;
    l.parsed.reset();
    if (i < l.first || i >= l.last) {
        // As many elements as fit a batch (one at least), with the commas between them, copied between
        // brackets: a list the parser reads in one go. From this one on, or, for a read that goes back,
        // up to it.
        std::size_t first = i;
        if (i < l.first)
            while (first > 0 && l.list.ends[i] - l.list.elementStart(first - 1) + 2 <= kListBatchBytes)
                --first;
        l.first = l.last = first;
        const std::size_t start = l.list.elementStart(first);
        std::size_t last = i + 1;
        while (last < l.list.size() && l.list.ends[last] - start + 2 <= kListBatchBytes)
            ++last;
        const std::size_t size = l.list.ends[last - 1] - start;
        l.batch[0] = '[';
        std::memcpy(l.batch.get() + 1, l.bytes.data() + start, size);
        l.batch[size + 1] = ']';
        // The parser has room for either without making more (see setLongList).
        if (parseInPlace(*l.parser, std::string_view(l.batch.get(), size + 2)) &&
            (static_cast<std::uint32_t>(l.parser->doc.tape[1] >> 32) & kCountMask) == last - first) {
            l.alone = false;
        } else {
            // Bytes the parser refuses: the element alone, where it lies in the document, which has room
            // behind it.
            if (!parseInPlace(*l.parser, l.list.element(l.bytes, i)))
                return {};
            l.alone = true;
            first = i;
            last = i + 1;
        }
        l.first = first;
        l.last = last;
        l.reached = 0;
        l.reachedWord = l.parser->doc.tape.get() + (l.alone ? 1 : 2);
        const std::uint64_t* tapeWords = l.parser->doc.tape.get();
        const std::uint8_t* texts = l.parser->doc.string_buf.get();
        if (!l.tape || l.tape->m_words != tapeWords || l.tape->m_texts != texts)
            l.tape = std::make_unique<JSONTape>(tapeWords, texts, *this);
    }
    // Elements lie one after the other: walk on from the one reached last.
    if (!l.alone)
        l.reachedWord = l.tape->walkTo(l.tape->root(), i - l.first, l.reached, l.reachedWord);
    return {l.tape.get(), l.reachedWord};
}

const boost::json::value& JSONTape::listElementJSON(std::size_t i) const {
    List& l = *m_list;
    l.parsed = parseJSON(l.list.element(l.bytes, i));
    return *l.parsed;
}

boost::json::value JSONTape::longListJSON(std::size_t depthLeft) const {
    // Rarely asked for (a look at the document's members as Boost.JSON values): element by element.
    const List& l = *m_list;
    // A parser of its own: the list's may hold the element being read.
    simdjson::dom::parser parser;
    if (parser.allocate(l.batchRoom, l.maxDepth) != simdjson::SUCCESS)
        throw std::bad_alloc();
    boost::json::array out;
    out.reserve(l.list.size());
    for (std::size_t i = 0; i < l.list.size(); ++i) {
        const std::string_view bytes = l.list.element(l.bytes, i);
        if (parseInPlace(parser, bytes)) {
            const JSONTape element(parser.doc.tape.get(), parser.doc.string_buf.get(), *this);
            out.push_back(element.toJSON(element.root(), depthLeft));
        } else {
            out.push_back(parseJSON(bytes));
        }
    }
    return out;
}

namespace {

// Replies and messages are mostly small: each thread keeps one parser for them, sized once. A larger
// document gets a parser of its own, released with the read, so that no thread holds buffers the
// size of the last large scene.
constexpr std::size_t kKeptParserCapacity = 64 * 1024;
// The largest depth bound a kept parser is made with: that of every ordinary read.
constexpr std::size_t kKeptParserDepth = 256;

// A list read once gives back what is a mapping of its own: past 32 MiB the allocator never serves a
// block from its heap, so such a buffer is unmapped when the read ends, and giving its pages back
// early costs nothing after. A block from the heap stays: the next large document would fault its
// pages in again. The parser's words are one per byte of its capacity, its texts take 5/3 of it: a
// document whose words pass 32 MiB gets a capacity at which its texts do too (only the pages the
// parse writes are ever made), so that both go as the list is read.
constexpr std::size_t kMappedBuffer = 32 * 1024 * 1024;
constexpr std::size_t kMappedTextsCapacity = kMappedBuffer / 5 * 3 + 1024 * 1024;

bool mappedApart(std::size_t size) {
    return size * sizeof(std::uint64_t) >= kMappedBuffer;
}

// Faults in a buffer mapped apart cost a trap every 4 KiB page the parse first writes, which for the
// words, texts and index of a large document is about a tenth of its decode; in 2 MiB pages they
// are a few hundred times fewer. The buffer's start is rarely on a large page's edge: the pages
// before the first edge, which the parse writes first, are made in one call instead of a trap each.
void preferLargePages(const void* start, std::size_t bytes) {
    const auto* from = pageUp(static_cast<const char*>(start));
    const auto* to = pageDown(static_cast<const char*>(start) + bytes);
    if (from >= to)
        return;
    madvise(const_cast<char*>(from), static_cast<std::size_t>(to - from), MADV_HUGEPAGE);
    const auto* edge = std::min(largePageUp(from), to);
    if (from < edge)
        madvise(const_cast<char*>(from), static_cast<std::size_t>(edge - from), MADV_POPULATE_WRITE);
}

// The words and texts of a document of up to 32 MiB are made in large pages too. Those of a larger
// one are not: they take a few hundred large pages, which the system seldom still has at hand once
// other work has run in between, and making them anew was measured to cost more than the traps of
// small pages they save.
constexpr std::size_t kWordsInLargePagesUpTo = 32 * 1024 * 1024;

// A large document whose longest list, within its first levels, holds most of its bytes (the cells of a
// scene, as the fetch answers "assets" > "changed") is read in slices: the rest of it is parsed first,
// with an empty list in the long one's place, and each of the list's elements is parsed when it is
// reached, by a parser the size of the largest. The words and texts of the whole document are then
// never made: the read holds those of the rest and of one element, and makes no buffer the size of the
// document, whose pages cost a fault each and are given back at the end.
constexpr std::size_t kLongListDepth = 2;

bool readInSlices(std::string_view bytes, LongList list, std::size_t maxDepth,
                  FunctionRef<void(const JSONTape&)> read) {
    const std::size_t head = list.open + 1;
    const std::size_t tail = bytes.size() - list.close;
    const std::size_t size = head + tail;
    // The rest's copy and the parser's index of its structure go once it is parsed: the read keeps
    // only its words and texts.
    simdjson::dom::document rest;
    {
        const auto copy = std::make_unique<char[]>(size + kReadPadding);
        std::memcpy(copy.get(), bytes.data(), head);
        std::memcpy(copy.get() + head, bytes.data() + list.close, tail);
        simdjson::dom::parser parser;
        if (parser.allocate(size, maxDepth) != simdjson::SUCCESS ||
            !parseInPlace(parser, std::string_view(copy.get(), size)))
            return false;
        rest = std::move(parser.doc);
    }
    JSONTape tape(rest.tape.get(), rest.string_buf.get(), true);
    if (!tape.setLongList(bytes, std::move(list), maxDepth))
        return false;
    read(tape);
    return true;
}

} // namespace

static_assert(kReadPadding >= simdjson::SIMDJSON_PADDING);

bool readTape(std::string_view bytes, bool padded, std::size_t maxDepth,
              FunctionRef<void(const JSONTape&)> read) {
    thread_local std::unique_ptr<simdjson::dom::parser> kept;
    // A record may decode bytes of its own while its document is read (a member holding JSON text):
    // the kept parser's tape is then in use, and the inner document gets a parser of its own.
    thread_local bool keptInUse = false;
    struct InUse {
        bool* flag = nullptr;
        ~InUse() {
            if (flag)
                *flag = false;
        }
    } inUse;
    std::unique_ptr<simdjson::dom::parser> own;
    simdjson::dom::parser* parser = nullptr;
    const bool apart = mappedApart(bytes.size());
    // The elements of a long list are parsed where they lie, so the bytes need room behind them.
    if (apart && padded && maxDepth <= kKeptParserDepth)
        if (auto list = findLongList(bytes, bytes.size() / 2, kLongListDepth, maxDepth))
            return readInSlices(bytes, std::move(*list), maxDepth, read);
    // The kept parser serves reads of its own depth bound only: a read of a document found too deep
    // for the ordinary bound never leaves a kept parser with a larger one behind.
    const bool keptFits = kept ? kept->max_depth() == maxDepth : maxDepth <= kKeptParserDepth;
    if (bytes.size() <= kKeptParserCapacity && !keptInUse && keptFits) {
        if (!kept) {
            auto made = std::make_unique<simdjson::dom::parser>();
            if (made->allocate(kKeptParserCapacity, maxDepth) != simdjson::SUCCESS)
                return false;
            kept = std::move(made);
        }
        parser = kept.get();
        keptInUse = true;
        inUse.flag = &keptInUse;
    } else {
        const auto capacity =
            apart ? std::max(bytes.size(), kMappedTextsCapacity) : std::max<std::size_t>(bytes.size(), 1);
        own = std::make_unique<simdjson::dom::parser>(capacity);
        // The parser makes its index here and its words and texts only at the parse, to the size of
        // the bytes, unless the document has them already: they are made here too, to the capacity
        // chosen, so that they can be advised below.
        if (own->allocate(capacity, maxDepth) != simdjson::SUCCESS ||
            own->doc.allocate(capacity) != simdjson::SUCCESS)
            return false;
        if (apart) {
            if (bytes.size() <= kWordsInLargePagesUpTo) {
                preferLargePages(own->doc.tape.get(), capacity * sizeof(std::uint64_t));
                preferLargePages(own->doc.string_buf.get(), capacity * 5 / 3);
            }
            preferLargePages(own->implementation->structural_indexes.get(), capacity * sizeof(std::uint32_t));
        }
        parser = own.get();
    }
    simdjson::dom::element root;
    if (parser->parse(bytes.data(), bytes.size(), !padded).get(root) != simdjson::SUCCESS)
        return false;
    if (!own) {
        const JSONTape tape(parser->doc.tape.get(), parser->doc.string_buf.get());
        read(tape);
        return true;
    }
    // A large document keeps only its tape and texts while it is read: the parser's index of the
    // bytes' structure goes first, with its copy of the bytes if they came without room behind them.
    const simdjson::dom::document document = std::move(own->doc);
    own.reset();
    const JSONTape tape(document.tape.get(), document.string_buf.get(), true, apart);
    read(tape);
    return true;
}

} // namespace tarvik::model::detail
