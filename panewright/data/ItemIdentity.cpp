#include "ItemIdentity.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <charconv>

namespace panewright {

namespace {

bool isPlainAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Feeds the UTF-8 of a text's canonical form, then the closing byte.
void addCanonical(QCryptographicHash& hash, std::string_view utf8) {
    if (isPlainAscii(utf8)) {
        hash.addData(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
    } else {
        const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        hash.addData(text.normalized(QString::NormalizationForm_C).toUtf8());
    }
    const char terminator = static_cast<char>(0xFF);
    hash.addData(QByteArrayView(&terminator, 1));
}

} // namespace

std::uint64_t itemIdentityNumber(std::string_view titleUtf8, std::optional<std::string_view> urlUtf8) {
    // One hash object a thread keeps (its state is a block of its own), reset for each id.
    static thread_local QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.reset();
    addCanonical(hash, titleUtf8);
    if (urlUtf8) {
        hash.addData(QByteArrayView("\x01", 1));
        addCanonical(hash, *urlUtf8);
    } else {
        hash.addData(QByteArrayView("\x00", 1));
    }
    const QByteArrayView digest = hash.resultView();
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | static_cast<std::uint8_t>(digest[i]);
    const auto signedValue = static_cast<std::int64_t>(bits);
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
