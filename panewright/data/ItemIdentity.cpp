#include "ItemIdentity.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <array>
#include <charconv>
#include <cstring>
#include <string>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#define PANEWRIGHT_SHA_INSTRUCTIONS 1
#endif

namespace panewright {

namespace {

bool isPlainAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Appends the UTF-8 of a text's canonical form, then the closing byte.
void addCanonical(std::string& message, std::string_view utf8) {
    if (isPlainAscii(utf8)) {
        message.append(utf8);
    } else {
        const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        const QByteArray canonical = text.normalized(QString::NormalizationForm_C).toUtf8();
        message.append(canonical.constData(), static_cast<std::size_t>(canonical.size()));
    }
    message.push_back(static_cast<char>(0xFF));
}

#ifdef PANEWRIGHT_SHA_INSTRUCTIONS

bool hasShaInstructions() {
    static const bool has = [] {
        unsigned a = 0;
        unsigned b = 0;
        unsigned c = 0;
        unsigned d = 0;
        if (!__get_cpuid(1, &a, &b, &c, &d))
            return false;
        const bool ssse3 = (c & bit_SSSE3) != 0;
        const bool sse41 = (c & bit_SSE4_1) != 0;
        if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
            return false;
        return ssse3 && sse41 && (b & bit_SHA) != 0;
    }();
    return has;
}

constexpr std::array<std::uint32_t, 64> kRoundConstants{
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// The first eight bytes of the SHA-256 digest of `message`, big-endian, by the processor's SHA
// instructions. `message` is padded in place to whole blocks.
__attribute__((target("sha,sse4.1,ssse3"))) std::uint64_t shaInstructionsDigestStart(std::string& message) {
    const std::uint64_t bits = static_cast<std::uint64_t>(message.size()) * 8;
    message.push_back(static_cast<char>(0x80));
    while (message.size() % 64 != 56)
        message.push_back('\0');
    for (int shift = 56; shift >= 0; shift -= 8)
        message.push_back(static_cast<char>(bits >> shift & 0xFF));

    const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // The initial state as the instructions take it: ABEF and CDGH.
    __m128i abef = _mm_set_epi32(0x6a09e667, 0xbb67ae85, 0x510e527f, 0x9b05688c);
    __m128i cdgh = _mm_set_epi32(0x3c6ef372, 0xa54ff53a, 0x1f83d9ab, 0x5be0cd19);
    const auto* block = reinterpret_cast<const unsigned char*>(message.data());
    for (std::size_t left = message.size(); left >= 64; left -= 64, block += 64) {
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        // Four words of the schedule each; group g holds words 4g to 4g + 3 once it is reached.
        __m128i words[4];
#pragma GCC unroll 16
        for (int g = 0; g < 16; ++g) {
            if (g < 4)
                words[g] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * g)),
                                            byteOrder);
            __m128i sum = _mm_add_epi32(
                words[g % 4], _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kRoundConstants[4 * g])));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, sum);
            if (g >= 3 && g <= 14) {
                __m128i& next = words[(g + 1) % 4];
                next = _mm_add_epi32(next, _mm_alignr_epi8(words[g % 4], words[(g + 3) % 4], 4));
                next = _mm_sha256msg2_epu32(next, words[g % 4]);
            }
            sum = _mm_shuffle_epi32(sum, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, sum);
            if (g >= 1 && g <= 12)
                words[(g + 3) % 4] = _mm_sha256msg1_epu32(words[(g + 3) % 4], words[g % 4]);
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    // A and B lead the digest: the top two words of ABEF.
    const auto a = static_cast<std::uint32_t>(_mm_extract_epi32(abef, 3));
    const auto b = static_cast<std::uint32_t>(_mm_extract_epi32(abef, 2));
    return static_cast<std::uint64_t>(a) << 32 | b;
}

#endif

// The first eight bytes of the SHA-256 digest of `message`, big-endian.
std::uint64_t digestStart(std::string& message) {
#ifdef PANEWRIGHT_SHA_INSTRUCTIONS
    if (hasShaInstructions())
        return shaInstructionsDigestStart(message);
#endif
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(message.data(), static_cast<qsizetype>(message.size())), QCryptographicHash::Sha256);
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | static_cast<std::uint8_t>(digest[i]);
    return bits;
}

} // namespace

std::uint64_t itemIdentityNumber(std::string_view titleUtf8, std::optional<std::string_view> urlUtf8) {
    // One buffer a thread keeps for the message, which is short: the digest is made by the processor's
    // SHA instructions where it has them, a few times faster than a portable digest.
    static thread_local std::string message;
    message.clear();
    addCanonical(message, titleUtf8);
    if (urlUtf8) {
        message.push_back('\x01');
        addCanonical(message, *urlUtf8);
    } else {
        message.push_back('\0');
    }
    const auto signedValue = static_cast<std::int64_t>(digestStart(message));
    // The magnitude without sign; the most negative value gives 9223372036854775808.
    return signedValue < 0 ? static_cast<std::uint64_t>(-(signedValue + 1)) + 1
                           : static_cast<std::uint64_t>(signedValue);
}

QString itemIdentityText(std::uint64_t number) {
    char text[32] = "item-";
    const auto written = std::to_chars(text + 5, text + sizeof text, number);
    return QString::fromLatin1(text, written.ptr - text);
}

QString itemIdentity(const QString& title, const std::optional<QString>& url) {
    const QByteArray titleBytes = title.toUtf8();
    const QByteArray urlBytes = url ? url->toUtf8() : QByteArray();
    std::optional<std::string_view> urlView;
    if (url)
        urlView = std::string_view(urlBytes.constData(), static_cast<std::size_t>(urlBytes.size()));
    return itemIdentityText(itemIdentityNumber(
        std::string_view(titleBytes.constData(), static_cast<std::size_t>(titleBytes.size())), urlView));
}

} // namespace panewright
