/*
 * Gathers raw facts about the machine from system files, uname and Qt, then shapes them into the
 * answer of the device info tool. Reading and shaping are separate steps: the shaping depends on
 * nothing but the facts passed in, so it can be run on made-up ones. Sources that yield nothing
 * are replaced by fallbacks, some while reading and some while shaping, so a missing file does not
 * make the tool fail.
 */
#include "device/info/DeviceInfo.h"

#include "device/tools/TarvikToolKit.h"

#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSysInfo>
#include <QTimeZone>

#include <sys/utsname.h>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

// A file that is missing or cannot be opened reads as empty, which callers treat as "no such
// fact". At most 64 KiB are read, so an unexpectedly large file is cut off.
QByteArray readSmall(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(65536);
}

// The first UI language that names one: the C and POSIX locales name none.
QString firstLanguage(const QStringList& languages) {
    for (const QString& language : languages) {
        if (!language.isEmpty() && language.compare(u"C"_s, Qt::CaseInsensitive) != 0 &&
            language.compare(u"POSIX"_s, Qt::CaseInsensitive) != 0)
            return language;
    }
    return u"en"_s;
}

} // namespace

DeviceFacts DeviceFacts::current() {
    DeviceFacts facts;
    facts.osRelease = readSmall(u"/etc/os-release"_s);
    // The second path is tried when the first is missing, unreadable or empty; the two texts are
    // never merged.
    if (facts.osRelease.isEmpty())
        facts.osRelease = readSmall(u"/usr/lib/os-release"_s);
    facts.prettyProduct = QSysInfo::prettyProductName();
    // Files under /sys usually end in a line break, which must not become part of the name.
    facts.productName = readSmall(u"/sys/class/dmi/id/product_name"_s).trimmed();
    utsname names{};
    if (::uname(&names) == 0)
        facts.machine = QString::fromUtf8(names.machine);
    // Covers both a failed uname call and an empty machine name.
    if (facts.machine.isEmpty())
        facts.machine = QSysInfo::currentCpuArchitecture();
    facts.uiLanguages = QLocale::system().uiLanguages();
    facts.timeZone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    // Screens exist only under a GUI application. With a plain QCoreApplication, or none, the cast
    // gives null and the size stays 0 × 0 with a factor of 1.
    if (const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                    ? QGuiApplication::primaryScreen()
                                    : nullptr) {
        facts.screenWidth = screen->size().width();
        facts.screenHeight = screen->size().height();
        facts.scaleFactor = screen->devicePixelRatio();
    }
    return facts;
}

// The line NAME="Fedora Linux" gives Fedora Linux. PRETTY_NAME= is not mistaken for it, because
// the key must stand at the very start of the line.
QString osReleaseName(const QByteArray& osRelease) {
    for (const QByteArray& line : osRelease.split('\n')) {
        if (!line.startsWith("NAME="))
            continue;
        QByteArray value = line.mid(5).trimmed();
        // Quotes are removed only as a matching pair. The size check comes first: it keeps front()
        // and back() off an empty value, and keeps a lone quote from counting as its own partner.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        const QString name = QString::fromUtf8(value).trimmed();
        // An empty NAME does not end the search; a later NAME line may still supply one.
        if (!name.isEmpty())
            return name;
    }
    return u"Linux"_s;
}

DeviceInfo deviceInfo(const DeviceFacts& facts) {
    DeviceInfo info;
    info.platform = u"linux"_s;
    info.osName = osReleaseName(facts.osRelease);
    info.osVersion = facts.prettyProduct;
    const QString product = QString::fromUtf8(facts.productName).trimmed();
    // Boards without a DMI product name are reported as "PC".
    info.model = product.isEmpty() ? u"PC"_s : product;
    info.modelIdentifier = facts.machine;
    info.screenWidth = facts.screenWidth;
    info.screenHeight = facts.screenHeight;
    info.scaleFactor = facts.scaleFactor;
    info.preferredLanguage = firstLanguage(facts.uiLanguages);
    info.timeZone = facts.timeZone;
    return info;
}

void registerDeviceInfoProvider(TarvikToolKit& kit) {
    std::function<QCoro::Task<DeviceInfo>(EmptyInput, ToolCallContext)> handler =
        [](EmptyInput, ToolCallContext) -> QCoro::Task<DeviceInfo> {
        // Reading inside the handler lets a changed display, language or time zone show up in the
        // next call.
        co_return deviceInfo(DeviceFacts::current());
    };
    kit.registerProvider(ToolProvider{u"ios/device-info"_s,
                                      u"Device Info"_s,
                                      u"iphone.circle"_s,
                                      {Tool::typed(u"get_device_info"_s, 30, std::move(handler))}});
}

} // namespace tarvik::device
