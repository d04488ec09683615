/*
 * Turns a web widget's record into what its view shows. A record arrives by setData() or
 * readPayload(), recompute() takes the page list from it, and the getters work from that list, the
 * record and the selected page. resolvePage() stands apart: it is static and uses only its
 * arguments.
 */
#include "widgets/web/widget/WebWidgetModel.h"

#include "widgets/web/page/WebAddress.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

WebWidgetModel::WebWidgetModel(QObject* parent)
    : WidgetViewModel(parent) {}

void WebWidgetModel::setData(const model::WebWidgetData& data) {
    m_data = data;
    recordSet();
    notifyChanged();
}

void WebWidgetModel::readPayload(const WidgetPayload& payload) {
    m_data = recordOf<model::WebWidgetData>(payload);
}

void WebWidgetModel::recompute() {
    m_pages = m_data.pageList();
}

QStringList WebWidgetModel::pageUrls() const {
    QStringList out;
    for (const auto& p : m_pages)
        out << p.url;
    return out;
}

int WebWidgetModel::initialPageIndex() const {
    return m_pages.empty() ? 0 : static_cast<int>(m_data.initialPageIndex(m_pages));
}

int WebWidgetModel::currentPageIndex() const {
    // The selection is kept as set and clamped only here: with 3 pages, 7 reads as 2 and -1 as 0,
    // and with no pages the result is 0.
    return std::clamp(m_selectedPage, 0, std::max(0, pageCount() - 1));
}

bool WebWidgetModel::showsFooter() const {
    if (small())
        return false;
    if (pageCount() >= 2)
        return true;
    return pageCount() == 1 && m_data.subtitle && !m_data.subtitle->isEmpty();
}

QString WebWidgetModel::footerText() const {
    if (pageCount() >= 2)
        return tr("Page %1 of %2").arg(currentPageIndex() + 1).arg(pageCount());
    return m_data.subtitle.value_or(QString());
}

QString WebWidgetModel::browserStartURL() const {
    QString text = m_data.url;
    auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    while (!text.isEmpty() && blank(text.front()))
        text.remove(0, 1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    // Compared after the trim, so spaces around about:blank do not matter; the match is exact in
    // case.
    if (text == u"about:blank"_s)
        return {};
    return text;
}

QVariantMap WebWidgetModel::resolvePage(const QString& urlString, const QString& assetId, bool hostsChrome) {
    const auto url = normalizedURL(urlString);
    if (!url || !isLoadableWebURL(*url))
        return {{u"valid"_s, false}, {u"url"_s, QUrl()}, {u"hostsChrome"_s, false}};
    // Without a cell the normalized address is loaded as it is; with one it gets chrome=host or
    // goes through tileRenderURL().
    if (assetId.isEmpty())
        return {{u"valid"_s, true}, {u"url"_s, *url}, {u"hostsChrome"_s, false}};
    if (hostsChrome)
        return {{u"valid"_s, true},
                {u"url"_s, settingQueryItem(*url, u"chrome"_s, u"host"_s)},
                {u"hostsChrome"_s, true}};
    return {{u"valid"_s, true}, {u"url"_s, tileRenderURL(*url)}, {u"hostsChrome"_s, false}};
}

} // namespace tarvik::widgets::web
