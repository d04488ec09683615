#include "WebWidgetData.h"

#include <algorithm>

namespace tarvik::model {

WebWidgetPage WebWidgetPage::decode(const KeyedReader& r) {
    return {r.decode<QString>("url"), r.optional<QString>("title")};
}

void WebWidgetPage::encode(KeyedWriter& w) const {
    w.encode("url", url);
    w.encode("title", title);
}

WebWidgetData WebWidgetData::decode(const KeyedReader& r) {
    WebWidgetData d;
    d.url = r.decode<QString>("url");
    d.shareUrl = r.optional<QString>("shareUrl");
    d.title = r.optional<QString>("title");
    d.subtitle = r.optional<QString>("subtitle");
    d.pages = r.optional<std::vector<WebWidgetPage>>("pages");
    d.initialPage = r.optional<qint64>("initialPage");
    d.showPageIndicator = r.optional<bool>("showPageIndicator");
    d.browser = r.optional<bool>("browser");
    d.userAgent = r.optional<QString>("userAgent");
    d.items = r.optional<std::vector<ListWidgetItem>>("items");
    return d;
}

void WebWidgetData::encode(KeyedWriter& w) const {
    w.encode("url", url);
    w.encode("shareUrl", shareUrl);
    w.encode("title", title);
    w.encode("subtitle", subtitle);
    w.encode("pages", pages);
    w.encode("initialPage", initialPage);
    w.encode("showPageIndicator", showPageIndicator);
    w.encode("browser", browser);
    w.encode("userAgent", userAgent);
    w.encode("items", items);
}

std::vector<WebWidgetPage> WebWidgetData::pageList() const {
    if (pages && !pages->empty())
        return *pages;
    return {WebWidgetPage{url, title}};
}

qint64 WebWidgetData::initialPageIndex(const std::vector<WebWidgetPage>& list) const {
    if (!initialPage)
        return 0;
    const auto last = std::max<qint64>(0, static_cast<qint64>(list.size()) - 1);
    return std::clamp<qint64>(*initialPage, 0, last);
}

} // namespace tarvik::model
