#include "device/browser/BrowserPageScript.h"

#include <QFile>
#include <QRandomGenerator>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

QString resourceText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("A script of the browser tools is missing from the program's resources");
    return QString::fromUtf8(file.readAll());
}

// The names of the events by which the agent guard asks the page object about the page: random for
// the run, so no script of a page or an agent can answer in its place.
const QString& askName() {
    static const QString name = [] {
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        QString text = u"tarvik-ask-"_s;
        for (quint32 w : words)
            text += QString::number(w, 16).rightJustified(8, u'0');
        return text;
    }();
    return name;
}

} // namespace

const QString& browserPageScript() {
    static const QString script =
        resourceText(u":/qt/qml/Tarvik/Device/browser/browser-page.js"_s).replace(u"@ASK@"_s, askName());
    return script;
}

QString browserPageCall(const QString& lastLine) {
    return browserPageScript() + u"\n"_s + lastLine;
}

const QString& agentGuardScript() {
    static const QString script =
        resourceText(u":/qt/qml/Tarvik/Device/browser/agent-guard.js"_s).replace(u"@ASK@"_s, askName());
    return script;
}

QString markedAgentScript(const QString& body) {
    // The last source name of a script is the one it runs under; a body that leaves a comment or a
    // text open does not parse.
    return body + u"\n//# sourceURL=tarvik-agent-script"_s;
}

} // namespace tarvik::device
