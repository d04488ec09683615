#include "model/conversation/TokenCount.h"

namespace tarvik::model {

QString formatTokenCount(qint64 count, const QLocale& locale) {
    QLocale grouped = locale;
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    const QString text = grouped.toString(count);
    return text.isEmpty() ? QString::number(count) : text;
}

} // namespace tarvik::model
