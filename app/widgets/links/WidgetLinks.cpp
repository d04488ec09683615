/*
 * Allows links by scheme; the string form trims and strictly parses its input before applying the
 * same rule.
 */
#include "widgets/links/WidgetLinks.h"

namespace tarvik::widgets {

bool isOpenableLink(const QUrl& url) {
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    // Mail links have no host; the address is the path, so a bare "mailto:" is refused.
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return false;
}

bool WidgetLinks::openable(const QString& link) {
    return isOpenableLink(QUrl(link.trimmed(), QUrl::StrictMode));
}

} // namespace tarvik::widgets
