#pragma once
// Values written into script texts that run in a page.
#include <QString>

namespace tarvik::widgets::web {

// The text as a JSON string literal (quoted and escaped), safe to splice into a script as one value.
QString scriptString(const QString& text);

} // namespace tarvik::widgets::web
