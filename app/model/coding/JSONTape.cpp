#include "JSONTape.h"

#include "DecodingError.h"
#include "HeldNumbers.h"
#include "JSONParse.h"
#include "JoinedUtf8.h"
#include "ListBatches.h"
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

// The long list of a document read in slices, parsed a batch at a time, with the tape of the batch
// parsed last.
struct JSONTape::List {
    std::unique_ptr<ListBatches> batches;
    // The element reached last in the batch (counted from its first), and its word.
    std::size_t reached = 0;
    const std::uint64_t* reachedWord = nullptr;
    std::unique_ptr<JSONTape> tape;           // the batch's tape
    std::optional<boost::json::value> parsed; // the element, when the fast parser refused it
};

JSONTape::JSONTape(const std::uint64_t* words, const std::uint8_t* texts, bool shareTexts, bool givesBack)
    : m_words(words)
    , m_texts(texts)
    , m_made(&m_ownMade)
    , m_givesBack(givesBack) {
    if (shareTexts)
        m_made->texts.share();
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

QByteArray JSONTape::packedUtf8(std::span<const std::optional<std::string_view>> parts) const {
    return m_made->texts.packedUtf8(parts);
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
    return m_list->batches->list().size();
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
    auto batches = ListBatches::make(bytes, std::move(list), maxDepth);
    if (!batches)
        return false;
    m_list = std::make_unique<List>();
    m_list->batches = std::move(batches);
    m_longList = w;
    return true;
}

std::size_t JSONTape::longListSplit() const {
    const LongList& list = m_list->batches->list();
    const std::size_t at = list.open + (list.close - list.open) / 5 * 4;
    // The first element that starts past that place, or the last.
    const auto end = std::lower_bound(list.ends.begin(), list.ends.end(), at);
    return std::clamp<std::size_t>(static_cast<std::size_t>(end - list.ends.begin()) + 1, 1, list.size() - 1);
}

std::unique_ptr<JSONTape> JSONTape::longListReader() const {
    auto batches = m_list->batches->another();
    if (!batches)
        return nullptr;
    auto tape = std::make_unique<JSONTape>(m_words, m_texts, true);
    tape->m_list = std::make_unique<List>();
    tape->m_list->batches = std::move(batches);
    tape->m_longList = m_longList;
    return tape;
}

JSONTape::ListElement JSONTape::listElement(std::size_t i) const {
    List& l = *m_list;
    ListBatches& batches = *l.batches;
    l.parsed.reset();
    if (i < batches.first() || i >= batches.last()) {
        if (!batches.parse(i))
            return {};
        l.reached = 0;
        l.reachedWord = batches.words() + (batches.alone() ? 1 : 2);
        if (!l.tape || l.tape->m_words != batches.words() || l.tape->m_texts != batches.texts())
            l.tape = std::make_unique<JSONTape>(batches.words(), batches.texts(), *this);
    }
    // Elements lie one after the other: walk on from the one reached last.
    if (!batches.alone())
        l.reachedWord = l.tape->walkTo(l.tape->root(), i - batches.first(), l.reached, l.reachedWord);
    return {l.tape.get(), l.reachedWord};
}

const boost::json::value& JSONTape::listElementJSON(std::size_t i) const {
    List& l = *m_list;
    l.parsed = parseJSON(l.batches->element(i));
    return *l.parsed;
}

boost::json::value JSONTape::longListJSON(std::size_t depthLeft) const {
    // Rarely asked for (a look at the document's members as Boost.JSON values): element by element.
    const List& l = *m_list;
    // A parser of its own: the list's may hold the element being read.
    simdjson::dom::parser parser;
    const ListBatches& batches = *l.batches;
    if (parser.allocate(batches.room(), batches.maxDepth()) != simdjson::SUCCESS)
        throw std::bad_alloc();
    boost::json::array out;
    out.reserve(batches.list().size());
    for (std::size_t i = 0; i < batches.list().size(); ++i) {
        const std::string_view bytes = batches.element(i);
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
