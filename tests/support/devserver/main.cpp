// tarvik-devserver: serves a seeded workspace on 127.0.0.1 so that the application can be started
// and used without a real server.
//
//   tarvik-devserver [--port N] [--seed file.json]
//
// Port 0 (the default) picks a free port. Once listening, one line "listening on
// http://127.0.0.1:PORT" goes to standard output.

#include "DevServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

#ifndef TARVIK_DEVSERVER_DEFAULT_SEED
// Only the fallback: a build that defines the macro itself chooses the default of --seed.
#define TARVIK_DEVSERVER_DEFAULT_SEED ""
#endif

// Reads the options, loads the seed, starts the server and then stays in the Qt event loop, whose
// exit code it returns. A bad port ends the run with 2, a seed that throws or a failed listen with
// 1.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvik-devserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serves a seeded Tarvik workspace on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0: a free port)."),
                                        QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Seed file (JSON)."),
                                        QStringLiteral("file.json"),
                                        QString::fromUtf8(TARVIK_DEVSERVER_DEFAULT_SEED));
    parser.addOption(portOption);
    parser.addOption(seedOption);
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // 70000 parses as a uint, but the cast to quint16 below would wrap it to 4464.
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "tarvik-devserver: --port wants a number from 0 to 65535\n");
        return 2;
    }

    // Declared outside the try block so that the server lives until main returns.
    std::unique_ptr<tarvik::devserver::DevServer> dev;
    try {
        dev = std::make_unique<tarvik::devserver::DevServer>(
            tarvik::devserver::SeedState::load(parser.value(seedOption)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvik-devserver: %s\n", e.what());
        return 1;
    }
    if (!dev->start(static_cast<quint16>(port))) {
        std::fprintf(stderr, "tarvik-devserver: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    // Asks the server for its port, since with --port 0 the option does not tell it.
    std::printf("listening on http://127.0.0.1:%u\n", static_cast<unsigned>(dev->server().port()));
    // Piped output is usually block-buffered, so without the flush a waiting parent process might
    // not see the line while exec() runs.
    std::fflush(stdout);

    // Declared after dev, so it is destroyed first and its callback cannot outlive the server it
    // refers to.
    QTimer keepAlive;
    QObject::connect(&keepAlive, &QTimer::timeout, [&dev] { dev->sendKeepAlive(); });
    keepAlive.start(20000);
    return QCoreApplication::exec();
}
