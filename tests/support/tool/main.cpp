// tarvik-tool: runs one local tool call through the executor, as an agent's call would, and prints
// its result as JSON ({"output", "isError", "errorType", "helpUrl"}).
//
//   tarvik-tool [--folder DIR] [--allow-bluetooth] [--allow-personal-data] NAME [JSON]
//
// --folder DIR is the folder picked for the Files connection (the shell and file tools work in
// it); --allow-bluetooth answers the Bluetooth question with yes; --allow-personal-data answers
// the reminders, calendar and contacts questions with yes (the tools then use the desktop's own
// calendar and address book service). Settings live in a temporary
// folder of their own: nothing of the user's settings is read or changed.
#include "device/DeviceServices.h"
#include "device/ble/BLEAccess.h"
#include "device/files/FilesFolder.h"
#include "device/pim/PrivacyConsent.h"
#include "device/tools/LocalToolExecutor.h"
#include "model/coding/CodingJSON.h"
#include "model/core/Settings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

QCoro::Task<void> run(tarvik::device::DeviceServices& device, QString name, boost::json::object input,
                      int& code) {
    const tarvik::device::LocalToolResult result =
        co_await device.executor().execute(name, std::move(input), u"tarvik-tool"_s);
    boost::json::object out;
    out["output"] = result.output.toStdString();
    out["isError"] = result.isError;
    if (result.errorType)
        out["errorType"] = result.errorType->toStdString();
    if (result.helpUrl)
        out["helpUrl"] = result.helpUrl->toStdString();
    std::printf("%s\n", boost::json::serialize(out).c_str());
    code = result.isError ? 1 : 0;
    QCoreApplication::exit(code);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Runs one local tool call and prints its result."_s);
    parser.addHelpOption();
    const QCommandLineOption folder(u"folder"_s, u"The folder picked for the Files connection."_s, u"DIR"_s);
    const QCommandLineOption allow(u"allow-bluetooth"_s, u"Allow the Bluetooth tools without asking."_s);
    const QCommandLineOption allowPersonal(
        u"allow-personal-data"_s, u"Allow the reminders, calendar and contacts tools without asking."_s);
    parser.addOption(folder);
    parser.addOption(allow);
    parser.addOption(allowPersonal);
    parser.addPositionalArgument(u"NAME"_s, u"The tool's name, e.g. get_device_info."_s);
    parser.addPositionalArgument(u"JSON"_s, u"The input object (default {})."_s);
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty() || args.size() > 2)
        parser.showHelp(2);

    boost::json::object input;
    if (args.size() == 2) {
        boost::system::error_code error;
        const boost::json::value parsed = boost::json::parse(args[1].toStdString(), error);
        if (error || !parsed.is_object()) {
            std::fprintf(stderr, "tarvik-tool: the input must be a JSON object\n");
            return 2;
        }
        input = parsed.as_object();
    }

    QTemporaryDir home;
    tarvik::model::Settings settings(home.path(), tarvik::model::Settings::Kind::app);
    if (parser.isSet(allow))
        settings.setFlag(tarvik::device::BLEAccess::settingsKey, true);
    auto dependencies = tarvik::device::DeviceServices::standard(&settings);
    dependencies.scratchRoot = home.filePath(u"scratch"_s);
    tarvik::device::DeviceServices device(std::move(dependencies));
    if (parser.isSet(folder)) {
        try {
            device.executor().saveFolderBookmark(parser.value(folder));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tarvik-tool: %s\n", e.what());
            return 2;
        }
    }
    device.start();
    // Whoever runs a tool by hand here has agreed to it, and to the commands, files and browser
    // cells the tool names.
    device.setAccountAgreement([]() -> QCoro::Task<bool> { co_return true; });
    for (tarvik::device::PrivacyConsent* consent :
         {&device.shellConsent(), &device.filesConsent(), &device.browserConsent()})
        settings.setFlag(consent->settingsKey(), true);
    // Without a window nobody can answer the questions: they are refused.
    for (tarvik::device::PrivacyConsent* consent :
         {&device.remindersConsent(), &device.calendarConsent(), &device.contactsConsent()}) {
        if (parser.isSet(allowPersonal))
            settings.setFlag(consent->settingsKey(), true);
        QObject::connect(consent, &tarvik::device::PrivacyConsent::askingChanged, &app, [consent] {
            if (consent->asking()) {
                std::fprintf(stderr, "tarvik-tool: %s needs --allow-personal-data\n",
                             qPrintable(consent->kind()));
                consent->answer(false);
            }
        });
    }
    QObject::connect(&device.bluetoothAccess(), &tarvik::device::BLEAccess::askingChanged, &app, [&device] {
        if (device.bluetoothAccess().asking()) {
            std::fprintf(stderr, "tarvik-tool: Bluetooth needs --allow-bluetooth\n");
            device.bluetoothAccess().answer(false);
        }
    });
    int code = 0;
    QTimer::singleShot(0, &app, [&] { run(device, args[0], input, code); });
    QCoreApplication::exec();
    return code;
}
