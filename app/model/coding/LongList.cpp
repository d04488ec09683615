#include "LongList.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define TARVIK_LONG_LIST_X86 1
#endif

namespace tarvik::model::detail {

namespace {

// The document is looked at 64 bytes at a time: each byte of a block is a bit of a word.
constexpr std::size_t kBlock = 64;
// Blocks looked at in one call of the machine's own scan, before their brackets are followed.
constexpr std::size_t kChunkBlocks = 64;

// The bytes of a block that are quotes, backslashes, brackets and commas, wherever they stand.
struct RawBlock {
    std::uint64_t quote = 0;
    std::uint64_t backslash = 0;
    std::uint64_t open = 0;  // '[' and '{'
    std::uint64_t close = 0; // ']' and '}'
    std::uint64_t comma = 0;
};

// The brackets and commas of a block that stand outside texts, and how many brackets.
struct Block {
    std::uint64_t open = 0;
    std::uint64_t close = 0;
    std::uint64_t comma = 0;
    unsigned opens = 0;
    unsigned closes = 0;
};

// What one block leaves to the next: whether its first byte is escaped by a backslash at the end of
// the last, and whether it starts inside a text (all ones) or not.
struct TextState {
    std::uint64_t escapedFirst = 0;
    std::uint64_t inText = 0;
};

// Which of a block's bytes stand outside texts, from its quotes and backslashes.
[[gnu::always_inline]] inline void outsideTexts(const RawBlock& raw, TextState& state, Block& out) {
    // A byte is escaped when an odd run of backslashes comes right before it. A backslash the last
    // block escaped starts no run; a run that ends the block goes on in the next only in its length's
    // evenness, so runs are followed within the block alone.
    const std::uint64_t backslashes = raw.backslash & ~state.escapedFirst;
    const std::uint64_t starts = backslashes & ~(backslashes << 1);
    constexpr std::uint64_t kEven = 0x5555555555555555;
    // Adding a run's first bit to the run carries past its last: the bit after each run that starts
    // at an even place, and at an odd one. A run is odd when it ends at a place of the other evenness.
    const std::uint64_t afterEvenStarts = (backslashes + (starts & kEven)) & ~backslashes;
    const std::uint64_t afterOddStarts = (backslashes + (starts & ~kEven)) & ~backslashes;
    const std::uint64_t escaped = (afterEvenStarts & ~kEven) | (afterOddStarts & kEven) | state.escapedFirst;
    state.escapedFirst = backslashes >> 63 ? static_cast<std::uint64_t>(std::countl_one(backslashes) & 1) : 0;

    // Inside a text: past an odd number of its quotes (the opening quote counts in, the closing out).
    std::uint64_t inside = raw.quote & ~escaped;
    inside ^= inside << 1;
    inside ^= inside << 2;
    inside ^= inside << 4;
    inside ^= inside << 8;
    inside ^= inside << 16;
    inside ^= inside << 32;
    inside ^= state.inText;
    state.inText = static_cast<std::uint64_t>(static_cast<std::int64_t>(inside) >> 63);

    out.open = raw.open & ~inside;
    out.close = raw.close & ~inside;
    out.comma = raw.comma & ~inside;
    out.opens = static_cast<unsigned>(std::popcount(out.open));
    out.closes = static_cast<unsigned>(std::popcount(out.close));
}

using ChunkScan = void (*)(const char* bytes, std::size_t blocks, TextState& state, Block* out);

// Any machine: byte by byte.
[[maybe_unused]] void scanBytes(const char* bytes, std::size_t blocks, TextState& state, Block* out) {
    for (std::size_t b = 0; b < blocks; ++b, bytes += kBlock) {
        RawBlock raw;
        for (std::size_t i = 0; i < kBlock; ++i) {
            const std::uint64_t bit = std::uint64_t{1} << i;
            // '[' and '{' differ in one bit only, as ']' and '}' do.
            const auto c = static_cast<unsigned char>(bytes[i]);
            const auto folded = static_cast<unsigned char>(c | 0x20);
            raw.quote |= c == '"' ? bit : 0;
            raw.backslash |= c == '\\' ? bit : 0;
            raw.open |= folded == '{' ? bit : 0;
            raw.close |= folded == '}' ? bit : 0;
            raw.comma |= c == ',' ? bit : 0;
        }
        outsideTexts(raw, state, out[b]);
    }
}

#ifdef TARVIK_LONG_LIST_X86

void scanSSE2(const char* bytes, std::size_t blocks, TextState& state, Block* out) {
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i open = _mm_set1_epi8('{');
    const __m128i close = _mm_set1_epi8('}');
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i fold = _mm_set1_epi8(0x20);
    for (std::size_t b = 0; b < blocks; ++b, bytes += kBlock) {
        RawBlock raw;
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
            const __m128i folded = _mm_or_si128(v, fold);
            const auto bits = [k](__m128i equal) {
                return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(equal)))
                       << (16 * k);
            };
            raw.quote |= bits(_mm_cmpeq_epi8(v, quote));
            raw.backslash |= bits(_mm_cmpeq_epi8(v, backslash));
            raw.open |= bits(_mm_cmpeq_epi8(folded, open));
            raw.close |= bits(_mm_cmpeq_epi8(folded, close));
            raw.comma |= bits(_mm_cmpeq_epi8(v, comma));
        }
        outsideTexts(raw, state, out[b]);
    }
}

[[gnu::target("avx2,popcnt,lzcnt"), gnu::always_inline]] inline std::uint64_t
equalBits(__m256i low, __m256i high, __m256i c) {
    const auto l = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, c)));
    const auto h = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, c)));
    return static_cast<std::uint64_t>(h) << 32 | l;
}

[[gnu::target("avx2,popcnt,lzcnt")]] void scanAVX2(const char* bytes, std::size_t blocks, TextState& state,
                                                   Block* out) {
    const __m256i quote = _mm256_set1_epi8('"');
    const __m256i backslash = _mm256_set1_epi8('\\');
    const __m256i open = _mm256_set1_epi8('{');
    const __m256i close = _mm256_set1_epi8('}');
    const __m256i comma = _mm256_set1_epi8(',');
    const __m256i fold = _mm256_set1_epi8(0x20);
    for (std::size_t b = 0; b < blocks; ++b, bytes += kBlock) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
        const __m256i lowFolded = _mm256_or_si256(low, fold);
        const __m256i highFolded = _mm256_or_si256(high, fold);
        RawBlock raw;
        raw.quote = equalBits(low, high, quote);
        raw.backslash = equalBits(low, high, backslash);
        raw.open = equalBits(lowFolded, highFolded, open);
        raw.close = equalBits(lowFolded, highFolded, close);
        raw.comma = equalBits(low, high, comma);
        outsideTexts(raw, state, out[b]);
    }
}

[[gnu::target("avx512f,avx512bw,popcnt,lzcnt")]] void scanAVX512(const char* bytes, std::size_t blocks,
                                                                 TextState& state, Block* out) {
    const __m512i quote = _mm512_set1_epi8('"');
    const __m512i backslash = _mm512_set1_epi8('\\');
    const __m512i open = _mm512_set1_epi8('{');
    const __m512i close = _mm512_set1_epi8('}');
    const __m512i comma = _mm512_set1_epi8(',');
    const __m512i fold = _mm512_set1_epi8(0x20);
    for (std::size_t b = 0; b < blocks; ++b, bytes += kBlock) {
        const __m512i v = _mm512_loadu_si512(bytes);
        const __m512i folded = _mm512_or_si512(v, fold);
        RawBlock raw;
        raw.quote = _mm512_cmpeq_epi8_mask(v, quote);
        raw.backslash = _mm512_cmpeq_epi8_mask(v, backslash);
        raw.open = _mm512_cmpeq_epi8_mask(folded, open);
        raw.close = _mm512_cmpeq_epi8_mask(folded, close);
        raw.comma = _mm512_cmpeq_epi8_mask(v, comma);
        outsideTexts(raw, state, out[b]);
    }
}

// Whether the processor counts leading zeros (the bit both compilers' own feature tests do not name
// alike).
bool runsLzcnt() {
    unsigned int a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(0x80000001u, &a, &b, &c, &d) && (c & bit_LZCNT);
}

#endif

} // namespace

bool machineRuns(LongListScan scan) {
    switch (scan) {
    case LongListScan::fastest:
    case LongListScan::bytes:
        return true;
#ifdef TARVIK_LONG_LIST_X86
    case LongListScan::sse2:
        return true;
    case LongListScan::avx2:
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && runsLzcnt();
    case LongListScan::avx512:
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("popcnt") && runsLzcnt();
#endif
    default:
        return false;
    }
}

namespace {

ChunkScan chunkScan(LongListScan scan) {
    switch (scan) {
#ifdef TARVIK_LONG_LIST_X86
    case LongListScan::sse2:
        return scanSSE2;
    case LongListScan::avx2:
        return scanAVX2;
    case LongListScan::avx512:
        return scanAVX512;
#endif
    case LongListScan::fastest: {
        static const ChunkScan fastest = [] {
            for (const auto s : {LongListScan::avx512, LongListScan::avx2, LongListScan::sse2})
                if (machineRuns(s))
                    return chunkScan(s);
            return scanBytes;
        }();
        return fastest;
    }
    default:
        return scanBytes;
    }
}

bool onlySpaces(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
}

// Follows the brackets of the blocks: the containers open within the levels looked at, and the ends of
// their lists' elements.
class Follower {
  public:
    Follower(std::string_view bytes, std::size_t minBytes, std::size_t listDepth, std::size_t maxDepth)
        : m_bytes(bytes)
        , m_minBytes(minBytes)
        , m_listDepth(listDepth)
        , m_maxDepth(maxDepth) {}

    // False when the bytes cannot be what the scan vouches for.
    [[gnu::always_inline]] bool take(const Block& block, std::size_t base) {
        if (m_depth + block.opens > m_maxDepth)
            return false;
        // Only brackets and commas at the levels looked at, or just inside them, count: a block whose
        // closing brackets cannot bring it that far up is passed whole.
        if (m_depth > m_listDepth + 1 + block.closes) {
            m_depth += block.opens;
            m_depth -= block.closes;
            m_containers += block.opens;
            return true;
        }
        return followMarks(block, base);
    }

    std::optional<LongList> finish(bool inText) {
        if (m_depth != 0 || inText)
            return std::nullopt;
        return std::move(m_best);
    }

  private:
    struct Open {
        std::size_t at;
        std::size_t containersBefore;
        bool list;
        std::vector<std::uint32_t> ends;
    };

    // The block's brackets and commas one by one.
    [[gnu::noinline]] bool followMarks(const Block& block, std::size_t base) {
        std::uint64_t marks = block.open | block.close | block.comma;
        while (marks) {
            const int bit = std::countr_zero(marks);
            marks &= marks - 1;
            const std::uint64_t one = std::uint64_t{1} << bit;
            const std::size_t at = base + static_cast<std::size_t>(bit);
            if (block.open & one) {
                if (m_depth <= m_listDepth)
                    m_open.push_back({at, m_containers, m_bytes[at] == '[', {}});
                ++m_containers;
                ++m_depth;
            } else if (block.close & one) {
                if (m_depth == 0)
                    return false;
                if (m_depth <= m_listDepth + 1) {
                    Open& o = m_open.back();
                    if (o.list != (m_bytes[at] == ']'))
                        return false;
                    if (o.list)
                        closeList(o, at);
                    m_open.pop_back();
                }
                --m_depth;
            } else if (m_depth >= 1 && m_depth <= m_listDepth + 1 && m_open.back().list) {
                m_open.back().ends.push_back(static_cast<std::uint32_t>(at));
            }
        }
        return true;
    }

    void closeList(Open& o, std::size_t at) {
        if (!o.ends.empty() || !onlySpaces(m_bytes.substr(o.at + 1, at - o.at - 1)))
            o.ends.push_back(static_cast<std::uint32_t>(at));
        if (at - o.at + 1 < m_minBytes || (m_best && at - o.at <= m_best->close - m_best->open))
            return;
        m_best = LongList{o.at, at, o.containersBefore, std::move(o.ends)};
    }

    std::string_view m_bytes;
    std::size_t m_minBytes;
    std::size_t m_listDepth;
    std::size_t m_maxDepth;
    std::size_t m_depth = 0;
    std::size_t m_containers = 0;
    std::vector<Open> m_open; // outermost first
    std::optional<LongList> m_best;
};

} // namespace

std::optional<LongList> findLongList(std::string_view bytes, std::size_t minBytes, std::size_t listDepth,
                                     std::size_t maxDepth) {
    return findLongList(bytes, minBytes, listDepth, maxDepth, LongListScan::fastest);
}

std::optional<LongList> findLongList(std::string_view bytes, std::size_t minBytes, std::size_t listDepth,
                                     std::size_t maxDepth, LongListScan how) {
    if (bytes.size() >= std::numeric_limits<std::uint32_t>::max() || !machineRuns(how))
        return std::nullopt;
    const ChunkScan scan = chunkScan(how);
    Follower follower(bytes, minBytes, listDepth, maxDepth);
    TextState state;
    Block blocks[kChunkBlocks];
    std::size_t at = 0;
    const auto follow = [&](std::size_t count) {
        for (std::size_t b = 0; b < count; ++b)
            if (!follower.take(blocks[b], at + b * kBlock))
                return false;
        at += count * kBlock;
        return true;
    };
    while (bytes.size() - at >= kBlock) {
        const std::size_t count = std::min(kChunkBlocks, (bytes.size() - at) / kBlock);
        scan(bytes.data() + at, count, state, blocks);
        if (!follow(count))
            return std::nullopt;
    }
    if (at < bytes.size()) {
        // The last bytes, in a block of their own filled with spaces.
        char last[kBlock];
        std::memset(last, ' ', sizeof last);
        std::memcpy(last, bytes.data() + at, bytes.size() - at);
        scan(last, 1, state, blocks);
        if (!follow(1))
            return std::nullopt;
    }
    return follower.finish(state.inText != 0);
}

} // namespace tarvik::model::detail
