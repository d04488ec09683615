#include "panewright/data/ItemIdentity.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <string>

using namespace panewright;

namespace {

// The number from a digest of the whole message made by Qt's own SHA-256, for texts in canonical
// form: what the processor's instructions, where they are used, must give for every length.
std::uint64_t portableNumber(const std::string& title, const std::optional<std::string>& url) {
    QByteArray message = QByteArray::fromStdString(title) + '\xFF';
    if (url)
        message += '\x01' + QByteArray::fromStdString(*url) + '\xFF';
    else
        message += '\0';
    const QByteArray digest = QCryptographicHash::hash(message, QCryptographicHash::Sha256);
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | static_cast<std::uint8_t>(digest[i]);
    const auto signedValue = static_cast<std::int64_t>(bits);
    return signedValue < 0 ? static_cast<std::uint64_t>(-(signedValue + 1)) + 1
                           : static_cast<std::uint64_t>(signedValue);
}

} // namespace

TEST(ItemIdentity, NumberIsTheDigestsAtEveryLengthOfMessage) {
    // Every length from empty to past three blocks, so that the padding falls at each place of a
    // block and across its edge; with and without a url, and with texts outside ASCII.
    for (std::size_t length = 0; length <= 200; ++length) {
        std::string title;
        for (std::size_t i = 0; i < length; ++i)
            title.push_back(static_cast<char>('a' + (i * 7 + length) % 26));
        EXPECT_EQ(itemIdentityNumber(title, std::nullopt), portableNumber(title, std::nullopt)) << length;
        const std::string url = "https://example.com/" + title.substr(0, length / 2);
        EXPECT_EQ(itemIdentityNumber(title, url), portableNumber(title, url)) << length;
        const std::string accented = title + "caf\xC3\xA9";
        EXPECT_EQ(itemIdentityNumber(accented, std::nullopt), portableNumber(accented, std::nullopt))
            << length;
    }
}
