#pragma once

#include <QString>
#include <QUuid>

namespace tarvik::kit {

// The kind of a toast; it picks the symbol and the colour.
enum class ToastStyle { Error, Success, Info };

// One reported outcome: a message shown verbatim, its style and a fresh id. Two toasts are the same
// toast only when their ids are equal, so showing the same text again is a change.
struct Toast {
    QString message;
    ToastStyle style = ToastStyle::Info;
    QUuid id = QUuid::createUuid();

    friend bool operator==(const Toast& a, const Toast& b) { return a.id == b.id; }

    // "exclamationmark.triangle.fill", "checkmark.circle.fill", "info.circle.fill".
    static QString symbolName(ToastStyle style);
};

} // namespace tarvik::kit
