#include "model/conversation/TokenCount.h"

#include <QChar>

#include <vector>

namespace tarvik::model {

namespace {

bool isDigit(char32_t c) {
    return QChar::category(c) == QChar::Number_DecimalDigit;
}

// The digit groups of a formatted number, most significant first, and the text around them.
struct Grouped {
    QString before, after;
    std::vector<std::u32string> groups;
};

Grouped split(const QString& text) {
    const std::u32string all = text.toStdU32String();
    Grouped out;
    std::size_t first = 0;
    while (first < all.size() && !isDigit(all[first]))
        ++first;
    std::size_t last = all.size();
    while (last > first && !isDigit(all[last - 1]))
        --last;
    out.before = QString::fromStdU32String(all.substr(0, first));
    out.after = QString::fromStdU32String(all.substr(last));
    std::u32string group;
    for (std::size_t i = first; i < last; ++i) {
        if (isDigit(all[i])) {
            group += all[i];
        } else if (!group.empty()) {
            out.groups.push_back(std::move(group));
            group.clear();
        }
    }
    if (!group.empty())
        out.groups.push_back(std::move(group));
    return out;
}

} // namespace

QString formatTokenCount(qint64 count, const QLocale& locale) {
    QLocale grouped = locale;
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    const QString text = grouped.toString(count);
    if (text.isEmpty())
        return QString::number(count);
    // Where a locale leaves short numbers whole (no grouping below five digits), the formatter also
    // leaves the leading group of a longer number joined to the next ("1234.567"). Such a number is
    // grouped again with the sizes the locale uses, read from the lower groups of a long number.
    Grouped parts = split(text);
    if (parts.groups.size() < 2)
        return text;
    const Grouped probe = split(grouped.toString(Q_INT64_C(1000000000000000000)));
    if (probe.groups.size() < 3)
        return text;
    const std::size_t firstSize = probe.groups.back().size();
    const std::size_t higherSize = probe.groups[probe.groups.size() - 2].size();
    std::u32string digits;
    for (const auto& g : parts.groups)
        digits += g;
    const std::u32string separator = grouped.groupSeparator().toStdU32String();
    std::u32string out;
    std::size_t end = digits.size();
    std::size_t size = firstSize;
    while (end > size) {
        out.insert(0, separator + digits.substr(end - size, size));
        end -= size;
        size = higherSize;
    }
    out.insert(0, digits.substr(0, end));
    return parts.before + QString::fromStdU32String(out) + parts.after;
}

} // namespace tarvik::model
