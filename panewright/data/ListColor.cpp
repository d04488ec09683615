/*
 * Turns hex colour text into components in two independent steps: the digits are gathered into one
 * number, then the length of the trimmed text decides how that number is split. Malformed text is
 * not reported; it still yields a colour.
 */
#include "ListColor.h"

namespace panewright {

namespace {

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

ListRgba colorFromHex(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && !text.at(begin).isLetterOrNumber())
        ++begin;
    while (end > begin && !text.at(end - 1).isLetterOrNumber())
        --end;
    const QStringView stripped = QStringView(text).mid(begin, end - begin);

    qsizetype at = 0;
    // The prefix is skipped for the number but still counts towards the length tested below.
    if (stripped.size() >= 2 && stripped[0] == u'0' && (stripped[1] == u'x' || stripped[1] == u'X'))
        at = 2;
    std::uint64_t number = 0;
    // Only the lengths below are used, so at most eight digits matter; the rest cannot overflow them.
    for (int digits = 0; at < stripped.size() && digits < 16; ++at, ++digits) {
        const int digit = hexDigit(stripped[at]);
        if (digit < 0)
            break;
        number = (number << 4) | static_cast<std::uint64_t>(digit);
    }

    const auto byte = [&](int shift) { return static_cast<std::uint8_t>((number >> shift) & 0xFF); };
    // "#1A8" is trimmed to three characters and gives (17, 170, 136, 255), as 17 times a digit
    // repeats it. "80FF0000" gives red 255 with alpha 128, the top byte being the opacity.
    switch (stripped.size()) {
    case 3:
        return {static_cast<std::uint8_t>(((number >> 8) & 0xF) * 17),
                static_cast<std::uint8_t>(((number >> 4) & 0xF) * 17),
                static_cast<std::uint8_t>((number & 0xF) * 17), 255};
    case 6:
        return {byte(16), byte(8), byte(0), 255};
    case 8:
        return {byte(16), byte(8), byte(0), byte(24)};
    default:
        return {1, 1, 0, 1};
    }
}

} // namespace panewright
