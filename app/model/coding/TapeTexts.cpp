#include "TapeTexts.h"

#include "JoinedUtf8.h"

#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tarvik::model::detail {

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

QString TapeTexts::packedText(std::string_view utf8) {
    const auto n = static_cast<qsizetype>(utf8.size());
    if (utf8.size() > kPackedTextLimit || n == 0)
        return textOfUtf8(utf8);
    // Room for as many units as bytes.
    char16_t* at = roomInBlock(m_packed, n, kPackedBlockUnits);
    const auto k = widenUtf8(utf8, at);
    if (!k)
        return generalText(utf8);
    return QString(shareOfBlock(m_packed, at, static_cast<qsizetype>(*k)));
}

QByteArray TapeTexts::packedUtf8(std::span<const std::optional<std::string_view>> parts) {
    const std::size_t size = joinedSize(parts);
    if (!m_shared || size == 0 || size > kPackedTextLimit)
        return joinedUtf8(parts);
    const auto n = static_cast<qsizetype>(size);
    char* at = roomInBlock(m_packedBytes, n, kPackedBlockBytes);
    join(parts, at);
    return QByteArray(shareOfBlock(m_packedBytes, at, n));
}

QString TapeTexts::text(std::string_view utf8) {
    if (!m_shared || utf8.empty())
        return textOfUtf8(utf8);
    if (utf8.size() > SharedText::kLimit)
        return packedText(utf8);
    // A text is shared from the second time it follows itself in its slot: the texts a document
    // repeats (ids of its account and owner, kinds, icons, colours, member names) are made a few times
    // at most, and the ones it gives once (ids, times) pass through without touching the table's texts.
    const std::uint64_t hash = shortTextHash(utf8);
    const std::size_t at = hash & (kSharedTextSlots - 1);
    SlotHashes& hashes = m_hashes[at];
    if (hashes.hash == hash) {
        const SharedText& slot = m_shared[at];
        if (slot.size == utf8.size() && std::memcmp(slot.bytes, utf8.data(), utf8.size()) == 0)
            return slot.text;
    }
    QString made = packedText(utf8);
    if (hashes.candidate != hash) {
        hashes.candidate = hash;
        return made;
    }
    hashes.candidate = 0;
    hashes.hash = hash;
    SharedText& slot = m_shared[at];
    slot.size = static_cast<std::uint8_t>(utf8.size());
    std::memcpy(slot.bytes, utf8.data(), utf8.size());
    slot.text = made;
    return made;
}

void TapeTexts::share() {
    if (!m_shared) {
        m_shared = std::make_unique<SharedText[]>(kSharedTextSlots);
        m_hashes = std::make_unique<SlotHashes[]>(kSharedTextSlots);
    }
}

} // namespace tarvik::model::detail
