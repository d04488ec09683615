/*
 * Carries a widget page's scroll position out of the page and back into it. The script from
 * scrollTrackerScript posts the offsets, fromMessage reads such a message into a state, and
 * restoreScript turns a state into a script that scrolls there again. The keys the tracker posts
 * and those fromMessage reads must stay the same, since an unknown key simply reads as 0 or as no
 * selector.
 */
#include "widgets/web/page/WidgetScrollState.h"

#include "model/coding/CodingJSON.h"
#include "widgets/web/bridge/ScriptText.h"

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::widgets::web {

namespace {

// A JSON number may be held in three kinds: 120 as an integer, 120.5 as a double, very large ones
// as unsigned. A missing key or a text such as "120" gives 0.
double offset(const boost::json::object& o, const char* key) {
    const auto* v = o.if_contains(key);
    double d = 0;
    if (v && v->is_double())
        d = v->get_double();
    else if (v && v->is_int64())
        d = static_cast<double>(v->get_int64());
    else if (v && v->is_uint64())
        d = static_cast<double>(v->get_uint64());
    return d > 0 ? d : 0; // NaN and negatives become 0
}

// Halves away from zero; offsets that are not finite or too large for an integer become 0.
QString rounded(double value) {
    // The bound lies just below 2^53, so the integer cast is in range and the page's own numbers
    // hold the result exactly. 2.5 becomes 3.
    if (!std::isfinite(value) || std::fabs(value) > 9.0e15)
        return u"0"_s;
    // Written from an integer, because a double's default text would shorten 1234567 to
    // 1.23457e+06.
    return QString::number(static_cast<qint64>(std::round(value)));
}

} // namespace

// Inner offsets count only together with a selector, since without one restoreScript has no
// element to apply them to.
bool WidgetScrollState::hasOffset() const {
    return x > 0 || y > 0 || (innerSelector && (innerLeft > 0 || innerTop > 0));
}

WidgetScrollState WidgetScrollState::fromMessage(const model::AnyCodable& body) {
    WidgetScrollState s;
    const auto* o = body.json().if_object();
    if (!o)
        return s;
    s.x = offset(*o, "x");
    s.y = offset(*o, "y");
    s.innerLeft = offset(*o, "innerLeft");
    s.innerTop = offset(*o, "innerTop");
    // The tracker posts null when no inner element has scrolled. That and an empty text both leave
    // the selector unset, as querySelector would throw on an empty one.
    if (const auto* sel = o->if_contains("innerSelector");
        sel && sel->is_string() && !sel->as_string().empty())
        s.innerSelector =
            QString::fromUtf8(sel->as_string().data(), static_cast<qsizetype>(sel->as_string().size()));
    return s;
}

// The script applies the position at once, on the next frame and after 50 and 150 ms, because a
// page still being laid out may be too short to reach the offset at first. The first touch, wheel
// or pointer press sets `cancelled`, so a later pass does not pull the page away from where the
// person has moved it.
QString WidgetScrollState::restoreScript() const {
    const QString sel = innerSelector ? scriptString(*innerSelector) : u"null"_s;
    // With x and y both 0 the window is left where it is, not scrolled to the top. An offset still
    // at 0 after scrollTo is set on the scrolling element directly. A selector that is malformed
    // or finds nothing is passed over, and the window's own offset is still restored. A y of 240.4
    // appears in the script as 240.
    return u"(function () {\n"
           "  var x = "_s +
           rounded(x) + u", y = "_s + rounded(y) + u", sel = "_s + sel + u", il = "_s + rounded(innerLeft) +
           u", it = "_s + rounded(innerTop) +
           u";\n"
           "  var cancelled = false;\n"
           "  var stop = function () { cancelled = true; };\n"
           "  ['touchstart', 'wheel', 'pointerdown'].forEach(function (name) {\n"
           "    window.addEventListener(name, stop, { once: true, passive: true });\n"
           "  });\n"
           "  var apply = function () {\n"
           "    if (cancelled) return;\n"
           "    if (x > 0 || y > 0) {\n"
           "      try { window.scrollTo({ left: x, top: y, behavior: 'instant' }); } catch (e) { "
           "window.scrollTo(x, y); }\n"
           "      var se = document.scrollingElement || document.documentElement || document.body;\n"
           "      if (se) {\n"
           "        if (x > 0 && se.scrollLeft === 0) se.scrollLeft = x;\n"
           "        if (y > 0 && se.scrollTop === 0) se.scrollTop = y;\n"
           "      }\n"
           "    }\n"
           "    if (sel && (il > 0 || it > 0)) {\n"
           "      try { var el = document.querySelector(sel); if (el) { el.scrollLeft = il; el.scrollTop = "
           "it; } } catch (e) {}\n"
           "    }\n"
           "  };\n"
           "  apply();\n"
           "  requestAnimationFrame(apply);\n"
           "  setTimeout(apply, 50);\n"
           "  setTimeout(apply, 150);\n"
           "})();\n"_s;
}

// The flag on `window` makes a second run in the same document do nothing, so listeners do not
// pile up. The listener captures because scroll events of inner elements do not bubble up to the
// window. The first scroll event starts an 80 ms timer and those that follow before it fires start
// none, so a burst of 30 events within that time gives one message, with the positions read when
// the timer fires.
QString scrollTrackerScript(const QString& handlerName) {
    // An element with an id is named by it; otherwise its path is built upwards for at most five
    // steps, ending early at an ancestor with an id. The second div directly inside the element
    // "list" becomes "#list > div:nth-of-type(2)". The last inner element scrolled is remembered,
    // so a later scroll of the window reports it too, with its offsets read afresh, or the last
    // known ones if it is no longer found. `scheduled` is cleared before the handler is looked up,
    // so a missing handler loses that post but not later ones.
    return u"(function () {\n"
           "  if (window.__tarvikScrollTrackerInstalled) return;\n"
           "  window.__tarvikScrollTrackerInstalled = true;\n"
           "  var handlerName = "_s +
           scriptString(handlerName) +
           u";\n"
           "  var lastSel = null, lastLeft = 0, lastTop = 0, scheduled = false;\n"
           "  var selectorOf = function (el) {\n"
           "    if (!el || el === document || el === document.documentElement || el === document.body || "
           "!el.tagName) return null;\n"
           "    if (el.id) return '#' + CSS.escape(el.id);\n"
           "    var parts = [], cur = el;\n"
           "    while (cur && cur !== document.body && cur !== document.documentElement && cur.tagName && "
           "parts.length < 5) {\n"
           "      if (cur.id) { parts.unshift('#' + CSS.escape(cur.id)); break; }\n"
           "      var tag = cur.tagName.toLowerCase();\n"
           "      var parent = cur.parentElement;\n"
           "      if (!parent) { parts.unshift(tag); break; }\n"
           "      var k = 1, sib = cur.previousElementSibling;\n"
           "      while (sib) { if (sib.tagName === cur.tagName) k++; sib = sib.previousElementSibling; }\n"
           "      parts.unshift(tag + ':nth-of-type(' + k + ')');\n"
           "      cur = parent;\n"
           "    }\n"
           "    return parts.length ? parts.join(' > ') : null;\n"
           "  };\n"
           "  var post = function () {\n"
           "    try {\n"
           "      scheduled = false;\n"
           "      var handlers = window.webkit && window.webkit.messageHandlers;\n"
           "      var h = handlers && handlers[handlerName];\n"
           "      if (!h) return;\n"
           "      var se = document.scrollingElement || document.documentElement || document.body;\n"
           "      var x = Math.round(window.scrollX || window.pageXOffset || (se && se.scrollLeft) || 0);\n"
           "      var y = Math.round(window.scrollY || window.pageYOffset || (se && se.scrollTop) || 0);\n"
           "      if (lastSel) {\n"
           "        var el = document.querySelector(lastSel);\n"
           "        if (el) { lastLeft = Math.round(el.scrollLeft || 0); lastTop = Math.round(el.scrollTop "
           "|| 0); }\n"
           "      }\n"
           "      h.postMessage({ type: 'scrollPosition', x: x, y: y, innerSelector: lastSel, innerLeft: "
           "lastLeft, innerTop: lastTop });\n"
           "    } catch (e) {}\n"
           "  };\n"
           "  window.addEventListener('scroll', function (e) {\n"
           "    var t = e.target;\n"
           "    if (t && t.nodeType === 1 && t !== document.documentElement && t !== document.body) {\n"
           "      var s = selectorOf(t);\n"
           "      if (s) { lastSel = s; lastLeft = Math.round(t.scrollLeft || 0); lastTop = "
           "Math.round(t.scrollTop || 0); }\n"
           "    }\n"
           "    if (!scheduled) { scheduled = true; setTimeout(post, 80); }\n"
           "  }, { capture: true, passive: true });\n"
           "})();\n"_s;
}

} // namespace tarvik::widgets::web
