#pragma once
// Where a widget page was scrolled: the window's offset and the innermost element the user scrolled
// (by a CSS selector). The page reports it with the tracker script; the bridge restores it after a
// reload of the same page.
#include "model/assets/AnyCodable.h"

#include <QString>

#include <optional>

namespace tarvik::widgets::web {

struct WidgetScrollState {
    double x = 0;
    double y = 0;
    std::optional<QString> innerSelector;
    double innerLeft = 0;
    double innerTop = 0;

    bool hasOffset() const;
    // From a "scrollPosition" message body; missing or non-numeric offsets are 0, negative ones 0,
    // an empty or non-text selector none. Never fails.
    static WidgetScrollState fromMessage(const model::AnyCodable& body);
    // Scrolls the page back; the user's own touch, wheel or pointer input stops it.
    QString restoreScript() const;
    friend bool operator==(const WidgetScrollState&, const WidgetScrollState&) = default;
};

// The page-side tracker, posting {type:"scrollPosition",...} to the named handler at most once per
// 80 ms of scrolling.
QString scrollTrackerScript(const QString& handlerName);

} // namespace tarvik::widgets::web
