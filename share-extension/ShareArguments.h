#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>

namespace tarvik::share {

// One thing named on the command line, in the order given.
struct SharedItem {
    enum class Kind {
        file,          // a path: a picture or a file once read
        url,           // --url
        text,          // --text
        standardInput, // "-": text read from standard input
    };
    Kind kind = Kind::file;
    QString value; // the path, the link as typed or the text; empty for standard input

    bool operator==(const SharedItem&) const = default;
};

struct ShareArguments {
    std::vector<SharedItem> items;
    bool showHelp = false;
    QString error; // set when the arguments cannot be used; the items are then incomplete

    bool isValid() const { return error.isEmpty(); }
};

// Reads `tarvik-share [--url LINK] [--text TEXT] [-] [FILE...]` (without the program name). Options
// take their value as the next argument or after "="; "--" ends the options. Links must be http or
// https; standard input may be named once.
ShareArguments parseShareArguments(const QStringList& arguments);

// The text that --help prints.
QString shareUsage();

} // namespace tarvik::share
