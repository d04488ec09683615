#include "widgets/web/widget/WidgetWebViewRegistry.h"

namespace tarvik::widgets::web {

WidgetWebViewRegistry& WidgetWebViewRegistry::shared() {
    static WidgetWebViewRegistry registry;
    return registry;
}

} // namespace tarvik::widgets::web
