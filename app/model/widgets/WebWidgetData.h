#pragma once

#include "ListWidgetItem.h"

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <optional>
#include <vector>

namespace tarvik::model {

// One page of a paged web widget.
struct WebWidgetPage {
    QString url;
    std::optional<QString> title;

    TK_RECORD(WebWidgetPage, TK_FIELD(url, required), TK_FIELD(title, optional))
};

// The payload of the "web" kind, also read from the nested "view" object of a projected page.
struct WebWidgetData {
    QString url;
    std::optional<QString> shareUrl;
    std::optional<QString> title;
    std::optional<QString> subtitle;
    std::optional<std::vector<WebWidgetPage>> pages;
    std::optional<qint64> initialPage;
    std::optional<bool> showPageIndicator;
    std::optional<bool> browser;
    std::optional<QString> userAgent;
    std::optional<std::vector<ListWidgetItem>> items;

    TK_RECORD(WebWidgetData, TK_FIELD(url, required), TK_FIELD(shareUrl, optional), TK_FIELD(title, optional),
              TK_FIELD(subtitle, optional), TK_FIELD(pages, optional), TK_FIELD(initialPage, optional),
              TK_FIELD(showPageIndicator, optional), TK_FIELD(browser, optional),
              TK_FIELD(userAgent, optional), TK_FIELD(items, optional))

    // The pages to show: `pages` when it holds any, else the one page of `url` and `title`. Never empty.
    std::vector<WebWidgetPage> pageList() const;
    // The page shown first: `initialPage` clamped into the page list, 0 without it.
    qint64 initialPageIndex(const std::vector<WebWidgetPage>& pageList) const;
    // True: the payload is drawn as an interactive browser cell instead of a web widget.
    bool drawsAsBrowserCell() const { return browser.value_or(false); }
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::WebWidgetPage)
TK_STD_HASH(tarvik::model::WebWidgetData)
