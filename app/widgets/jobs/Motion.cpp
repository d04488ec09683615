/*
 * Supplies QML with a reduced-motion flag, read from the GTK settings when the engine creates the
 * singleton and changeable afterwards through setReduceMotion.
 */
#include "widgets/jobs/Motion.h"

#include <QFile>
#include <QQmlEngine>
#include <QStandardPaths>

namespace tarvik::widgets {

namespace {
// The first file that opens decides, even if it lacks the setting. With neither readable, motion
// stays on.
bool desktopReducesMotion() {
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const char* file : {"/gtk-3.0/settings.ini", "/gtk-4.0/settings.ini"}) {
        QFile f(config + QLatin1String(file));
        if (f.open(QIODevice::ReadOnly))
            return Motion::animationsOffIn(QString::fromUtf8(f.read(64 * 1024)));
    }
    return false;
}
} // namespace

Motion::Motion(QObject* parent)
    : QObject(parent) {}

Motion* Motion::create(QQmlEngine* engine, QJSEngine*) {
    auto* motion = new Motion(engine);
    // Set directly, without the signal, as nothing can be connected yet.
    motion->m_reduce = desktopReducesMotion();
    return motion;
}

void Motion::setReduceMotion(bool reduce) {
    if (reduce == m_reduce)
        return;
    m_reduce = reduce;
    Q_EMIT reduceMotionChanged();
}

// The first matching line with an equals sign decides: "gtk-enable-animations = 0" gives true, and
// any value but "false" or "0" gives false.
bool Motion::animationsOffIn(const QString& settingsText) {
    for (QStringView line : QStringView(settingsText).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (!line.startsWith(u"gtk-enable-animations"))
            continue;
        const auto eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString value = line.mid(eq + 1).trimmed().toString().toLower();
        return value == QLatin1String("false") || value == QLatin1String("0");
    }
    return false;
}

} // namespace tarvik::widgets
