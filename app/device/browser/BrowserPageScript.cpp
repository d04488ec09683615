#include "device/browser/BrowserPageScript.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

const QString& browserPageScript() {
    static const QString script = [] {
        QFile file(u":/qt/qml/Tarvik/Device/browser/browser-page.js"_s);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("The browser page script is missing from the program's resources");
        return QString::fromUtf8(file.readAll());
    }();
    return script;
}

QString browserPageCall(const QString& lastLine) {
    return browserPageScript() + u"\n"_s + lastLine;
}

} // namespace tarvik::device
