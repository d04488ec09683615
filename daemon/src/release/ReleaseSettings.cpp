#include "release/ReleaseSettings.h"

#include <array>

namespace tarvikd::release {

namespace {

constexpr char kKey[] = TARVIKD_RELEASE_PUBLIC_KEY;
static_assert(sizeof kKey == 57, "the release public key is 56 Base64 characters");

constexpr std::array<std::string_view, 7> kPieces = {
    std::string_view(kKey + 0, 8),  std::string_view(kKey + 8, 8),  std::string_view(kKey + 16, 8),
    std::string_view(kKey + 24, 8), std::string_view(kKey + 32, 8), std::string_view(kKey + 40, 8),
    std::string_view(kKey + 48, 8),
};

} // namespace

std::string release_public_key_text() {
    std::string text(56, '\0');
    for (std::size_t i = 0; i < kPieces.size(); ++i)
        kPieces[i].copy(text.data() + i * 8, 8);
    return text;
}

std::string default_platform() {
#if defined(__x86_64__)
    return "linux-x86_64";
#elif defined(__aarch64__)
    return "linux-aarch64";
#else
    return "linux-unknown";
#endif
}

} // namespace tarvikd::release
