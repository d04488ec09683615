/*
 * Turns the command-line arguments into an ordered list of items to share, in one pass that stops
 * at the first error. Links are checked here, but files and standard input are only named, not
 * opened, so a missing file goes unnoticed at this stage. Callers need to check isValid() before
 * they use the items.
 */
#include "ShareArguments.h"

namespace tarvik::share {

namespace {

// The host is asked for separately because QUrl also counts a scheme followed by a path alone as
// valid.
bool isWebLink(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"https" || url.scheme() == u"http");
}

} // namespace

QString shareUsage() {
    return QStringLiteral("Usage: tarvik-share [--url LINK] [--text TEXT] [-] [FILE...]\n"
                          "Shares files, links and text with a scene of Tarvik.\n"
                          "  --url LINK   a web link (http or https)\n"
                          "  --text TEXT  a text\n"
                          "  -            a text read from standard input\n"
                          "  --help       this text\n");
}

ShareArguments parseShareArguments(const QStringList& arguments) {
    ShareArguments result;
    bool optionsEnded = false;
    bool readsInput = false;
    // Returns a copy of the result with the message set; items found before the error stay in it.
    auto fail = [&result](QString message) {
        result.error = std::move(message);
        return result;
    };

    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // After "--" everything is a file name, so "-- -" names a file called "-". An empty
        // argument has no leading dash and lands here too.
        if (optionsEnded || !argument.startsWith(QLatin1Char('-'))) {
            if (argument.isEmpty())
                return fail(QStringLiteral("An empty file name was given."));
            result.items.push_back({SharedItem::Kind::file, argument});
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
            continue;
        }
        if (argument == u"-") {
            // Reading takes the input to its end, so a second "-" would find nothing left.
            if (readsInput)
                return fail(QStringLiteral("Standard input can be shared only once."));
            readsInput = true;
            result.items.push_back({SharedItem::Kind::standardInput, QString()});
            continue;
        }
        if (argument == u"--help" || argument == u"-h") {
            // Parsing goes on, so a later bad argument still sets the error beside showHelp.
            result.showHelp = true;
            continue;
        }

        // Only the first "=" splits: "--text=a=b" gives the name "--text" and the value "a=b".
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? argument : argument.left(equals);
        if (name != u"--url" && name != u"--text")
            return fail(QStringLiteral("Unknown option %1.").arg(name));
        QString value;
        if (equals >= 0) {
            value = argument.mid(equals + 1);
        } else {
            if (i + 1 >= arguments.size())
                return fail(QStringLiteral("%1 needs a value.").arg(name));
            // Taken as it is, even with a leading dash: "--text --help" shares the text "--help".
            // The increment keeps the loop from reading it again.
            value = arguments.at(++i);
        }
        if (name == u"--url") {
            if (!isWebLink(QUrl(value, QUrl::StrictMode)))
                return fail(QStringLiteral("Not a web link: %1").arg(value));
            result.items.push_back({SharedItem::Kind::url, value});
        } else {
            result.items.push_back({SharedItem::Kind::text, value});
        }
    }
    return result;
}

} // namespace tarvik::share
