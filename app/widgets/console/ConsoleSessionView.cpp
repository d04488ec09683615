/*
 * Builds a ConsoleSessionView out of a raw session object. `read` wraps the JSON in RawFields,
 * takes the text fields, then fills the lines from "lines" through `lineOf` or, when that is not
 * an array, from "output". Nothing is kept between calls.
 */
#include "widgets/console/ConsoleSessionView.h"

#include "widgets/payload/RawFields.h"

namespace tarvik::widgets {

namespace {

// A bare string becomes a stdout line; otherwise a string "text" is required, and a missing
// "stream" falls back to stdout. On nullopt `read` skips the entry and goes on with the next.
std::optional<model::ConsoleLine> lineOf(const boost::json::value& v) {
    if (v.is_string())
        return model::ConsoleLine::make(rawText(v.get_string()), QStringLiteral("stdout"));
    const auto fields = RawFields::of(v);
    if (!fields)
        return std::nullopt;
    const auto* text = fields->member("text");
    if (!text || !text->is_string())
        return std::nullopt;
    const QString stream = fields->text({"stream"});
    return model::ConsoleLine::make(rawText(text->get_string()),
                                    stream.isEmpty() ? QStringLiteral("stdout") : stream,
                                    fields->number({"timestamp"}));
}

} // namespace

bool ConsoleSessionView::isRunning() const {
    const QString s = status.toLower();
    return s == QLatin1String("running") || s == QLatin1String("active") || s == QLatin1String("started");
}

ConsoleSessionView ConsoleSessionView::read(const model::ConsoleSession& session) {
    ConsoleSessionView view;
    const auto read = RawFields::of(session.members.json()); // a session made in code may hold nothing
    if (!read)
        return view;
    const RawFields& fields = *read;
    view.id = fields.text({"id", "sessionId"});
    view.jobId = fields.text({"jobId"});
    view.title = fields.text({"title", "name", "command"}).trimmed();
    view.status = fields.text({"status"}).trimmed();
    // An array wins even when it is empty or none of its entries can be read: "output" is not
    // consulted then.
    if (const auto* lines = fields.member("lines"); lines && lines->is_array()) {
        for (const auto& v : lines->get_array())
            if (auto line = lineOf(v))
                view.lines.push_back(std::move(*line));
    } else if (const QString output = fields.text({"output"}); !output.isEmpty()) {
        QStringList parts = output.split(u'\n');
        // "a\nb\n" splits into "a", "b" and "": the last part only marks the final line feed and
        // is dropped. "a\n\n" still keeps one blank line.
        if (parts.size() > 1 && parts.last().isEmpty())
            parts.removeLast();
        for (const QString& part : parts)
            view.lines.push_back(model::ConsoleLine::make(part, QStringLiteral("stdout")));
    }
    return view;
}

} // namespace tarvik::widgets
