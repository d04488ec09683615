/*
 * Adds the device module's consent sheets, pay approval and dictation waveform to the screen
 * registry, nearly all in a light and a dark version. Each entry pairs a name, a description and a
 * size with a function that fills a stage. For the sheets that function creates the object that
 * asks, starts its request, hands the object to the stage and loads the QML with a pointer to it.
 * The request starts before the load, so the question is already open when the screen appears.
 */
#include "device/common/TaskProbe.h"
#include "support/screens/ScreenRegistry.h"

#include "device/ble/BLEAccess.h"
#include "device/browser/BrowserPayApproval.h"
#include "device/consent/ItemConsent.h"
#include "device/pim/PrivacyConsent.h"

#include <QUrl>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;

namespace {

// A question that is open: the access asks, and the answer goes nowhere.
std::unique_ptr<device::BLEAccess> askingAccess() {
    // The null stands where the tests pass their settings, so this access is given none to read an
    // answer from or keep one in. It lives on the heap because its request is still open when the
    // function returns: ownership moves on while the object stays at one address.
    auto access = std::make_unique<device::BLEAccess>(nullptr);
    probe(access->request());
    return access;
}

void addConsent(ScreenRegistry& registry, const QString& name, bool dark) {
    registry.add({name, u"The Bluetooth question before an agent first uses Bluetooth"_s, QSize(720, 480),
                  [dark](ScreenStage& stage) {
                      stage.setDark(dark);
                      // The stage takes over the unique_ptr and gives back a plain pointer. The
                      // QML property holds only that pointer, so a local owner would destroy the
                      // access at the end of this function, under the loaded screen.
                      device::BLEAccess* access = stage.keep(askingAccess());
                      stage.load(QUrl(u"qrc:/qt/qml/Tarvik/DeviceScreens/ConsentScreen.qml"_s),
                                 {{u"access"_s, QVariant::fromValue(access)}});
                  }});
}

void addWaveform(ScreenRegistry& registry, const QString& name, double level, bool dark) {
    registry.add({name, u"The dictation waveform at one input level"_s, QSize(240, 96),
                  [level, dark](ScreenStage& stage) {
                      stage.setDark(dark);
                      stage.load(QUrl(u"qrc:/qt/qml/Tarvik/DeviceScreens/WaveformScreen.qml"_s),
                                 {{u"level"_s, level}});
                  }});
}

void addPrivacyConsent(ScreenRegistry& registry, device::PrivacyConsent::Kind kind, bool dark) {
    // A throwaway consent is built just to ask for the word of its kind. The word goes into both
    // the name and the description: a word w gives device-w-consent, or device-w-consent-dark in
    // the dark version.
    const QString word = device::PrivacyConsent(kind, nullptr).kind();
    registry.add({u"device-"_s + word + u"-consent"_s + (dark ? u"-dark"_s : QString()),
                  u"The question before an agent first uses the person's "_s + word, QSize(720, 480),
                  [kind, dark](ScreenStage& stage) {
                      stage.setDark(dark);
                      auto consent = std::make_unique<device::PrivacyConsent>(kind, nullptr);
                      probe(consent->request());
                      // consent is empty after the move, so the request has to be made before this
                      // line and the load has to use asking.
                      device::PrivacyConsent* asking = stage.keep(std::move(consent));
                      stage.load(QUrl(u"qrc:/qt/qml/Tarvik/DeviceScreens/PrivacyConsentScreen.qml"_s),
                                 {{u"consent"_s, QVariant::fromValue(asking)}});
                  }});
}

void addPayApproval(ScreenRegistry& registry, const QString& name, const QString& words, bool dark) {
    registry.add({name, u"The approval before an agent presses a control that pays in a browser cell"_s,
                  QSize(720, 480), [words, dark](ScreenStage& stage) {
                      stage.setDark(dark);
                      auto approval = std::make_unique<device::BrowserPayApproval>();
                      probe(approval->request(words, u"tickets.example.com"_s));
                      device::BrowserPayApproval* asking = stage.keep(std::move(approval));
                      stage.load(QUrl(u"qrc:/qt/qml/Tarvik/DeviceScreens/BrowserPayScreen.qml"_s),
                                 {{u"approval"_s, QVariant::fromValue(asking)}});
                  }});
}

void addCellScripts(ScreenRegistry& registry, const QString& name, bool dark) {
    registry.add({name, u"The question before an agent first runs scripts of its own in a cell's page"_s,
                  QSize(720, 520), [dark](ScreenStage& stage) {
                      stage.setDark(dark);
                      auto consent = std::make_unique<device::ItemConsent>(
                          device::ItemConsent::Kind::cellScripts, nullptr);
                      probe(consent->request(u"a-shop"_s, u"Checkout"_s, u"https://shop.example"_s));
                      device::ItemConsent* asking = stage.keep(std::move(consent));
                      stage.load(QUrl(u"qrc:/qt/qml/Tarvik/DeviceScreens/CellScriptsScreen.qml"_s),
                                 {{u"consent"_s, QVariant::fromValue(asking)}});
                  }});
}

} // namespace

// Adds 21 entries: two for Bluetooth, six waveforms, eight privacy questions, two for cell scripts
// and three pay approvals, the long one in light only.
void addDeviceScreens(ScreenRegistry& registry) {
    addConsent(registry, u"device-bluetooth-consent"_s, false);
    addConsent(registry, u"device-bluetooth-consent-dark"_s, true);
    // The suffix is the level in percent, which keeps a decimal point out of the name: 0.5 becomes
    // device-voice-waveform-50 and device-voice-waveform-50-dark. The levels must all be written
    // as doubles, since a plain 0 would make a pair of another type and the list would not
    // compile.
    for (const auto& [suffix, level] : {std::pair{"0", 0.0}, std::pair{"50", 0.5}, std::pair{"100", 1.0}}) {
        const QString name = u"device-voice-waveform-"_s + QString::fromLatin1(suffix);
        addWaveform(registry, name, level, false);
        addWaveform(registry, name + u"-dark"_s, level, true);
    }
    using Kind = device::PrivacyConsent::Kind;
    // The kinds are listed by hand, so a new one gets no screens until it is added here.
    for (Kind kind : {Kind::reminders, Kind::calendar, Kind::contacts, Kind::screen}) {
        addPrivacyConsent(registry, kind, false);
        addPrivacyConsent(registry, kind, true);
    }
    addCellScripts(registry, u"device-cell-scripts"_s, false);
    addCellScripts(registry, u"device-cell-scripts-dark"_s, true);
    addPayApproval(registry, u"device-browser-pay"_s, u"Pay €84.00 now"_s, false);
    addPayApproval(registry, u"device-browser-pay-dark"_s, u"Pay €84.00 now"_s, true);
    // Long control words wrap inside the sheet.
    addPayApproval(registry, u"device-browser-pay-long"_s,
                   u"Complete your booking and pay the full amount of €1,284.50 including all fees"_s, false);
}

} // namespace tarvik::testing
