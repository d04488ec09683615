// The tarvik-share program: what is named on the command line (files, --url, --text, "-") shared
// into a scene of Tarvik through the 400 × 500 share sheet.
#include "share-extension/ShareArguments.h"
#include "share-extension/ShareItemReader.h"
#include "sheet/DesktopNotifier.h"
#include "sheet/ShareController.h"
#include "sheet/ShareServices.h"

#include "kit/KitServices.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace tarvik::share;

namespace {

void printTo(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

QQuickWindow* rootWindow(const QQmlApplicationEngine& engine) {
    const auto roots = engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.front());
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"tarvik-share"_s);
    QGuiApplication::setApplicationDisplayName(u"Share to Tarvik"_s);
    QGuiApplication::setApplicationVersion(QStringLiteral(TARVIK_SHARE_VERSION));
    QGuiApplication::setDesktopFileName(u"tarvik-share"_s);
    // The window hides when the share is sent; the program ends when the share is over.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    const ShareArguments arguments = parseShareArguments(QGuiApplication::arguments().mid(1));
    if (arguments.showHelp) {
        printTo(stdout, shareUsage());
        return 0;
    }
    if (!arguments.isValid()) {
        printTo(stderr, u"tarvik-share: "_s + arguments.error + u'\n' + shareUsage());
        return 2;
    }

    QQuickStyle::setStyle(u"Basic"_s);
    tarvik::kit::installKitFonts();
    ShareServices::Parts parts;
    parts.appVersion = QGuiApplication::applicationVersion();
    parts.buildNumber = QStringLiteral(TARVIK_SHARE_BUILD_NUMBER);
    ShareServices services(std::move(parts));

    QFile standardInput;
    (void)standardInput.open(stdin, QIODevice::ReadOnly);
    std::vector<ShareAttachment> attachments;
    for (const SharedItem& item : arguments.items) {
        QString problem;
        if (auto attachment = readSharedItem(item, &standardInput, &problem)) {
            attachments.push_back(std::move(*attachment));
        } else {
            services.logger().diagnostic(u"Could not read a shared item: "_s + problem);
            printTo(stderr, u"tarvik-share: "_s + problem + u'\n');
        }
    }

    // Made before the controller and gone before it (see the end), so no binding sees the sheet go.
    auto engine = std::make_unique<QQmlApplicationEngine>();
    QQmlApplicationEngine* qml = engine.get();
    ShareController::Hooks hooks;
    hooks.closeSheet = [qml] {
        if (QQuickWindow* window = rootWindow(*qml)) {
            window->hide();
        }
    };
    hooks.reopenSheet = [qml] {
        if (QQuickWindow* window = rootWindow(*qml)) {
            window->show();
            window->raise();
            window->requestActivate();
        }
    };
    hooks.finished = [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); };
    hooks.notify = [](QString title, QString body) {
        return showDesktopNotification(std::move(title), std::move(body));
    };
    ShareController controller(
        {&services.store(), &services.loader(), &services.uploader(), &services.logger()},
        std::move(attachments), std::move(hooks));

    QCoro::waitFor(services.start()); // the token items, before the sheet reads them
    qml->addImportPath(u"qrc:/qt/qml"_s);
    qml->setInitialProperties({{u"sheet"_s, QVariant::fromValue(controller.sheet())}});
    qml->load(QUrl(u"qrc:/qt/qml/Tarvik/Share/ShareWindow.qml"_s));
    QQuickWindow* window = rootWindow(*qml);
    if (!window) {
        return 1;
    }
    // Closing the window is a cancel, unless the share is on its way (it hides the window then).
    QObject::connect(window, &QQuickWindow::visibleChanged, &controller, [&controller](bool visible) {
        if (!visible && !controller.isSending()) {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    });
    const int status = QGuiApplication::exec();
    engine.reset(); // the window and its bindings before the sheet they read
    // A share that failed is a failure of the program, whatever the sheet did after it.
    return status != 0 ? status : controller.failed() ? 1 : 0;
}
