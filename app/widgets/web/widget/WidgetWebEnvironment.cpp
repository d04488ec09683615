/*
 * Builds the one shared environment on first call; callers fill it by reference.
 */
#include "widgets/web/widget/WidgetWebEnvironment.h"

namespace tarvik::widgets::web {

WidgetWebEnvironment& WidgetWebEnvironment::shared() {
    static WidgetWebEnvironment environment;
    return environment;
}

} // namespace tarvik::widgets::web
