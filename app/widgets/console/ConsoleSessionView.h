#pragma once

#include "model/widgets/ConsoleLine.h"
#include "model/widgets/ConsoleWidgetData.h"

#include <QString>

#include <vector>

namespace tarvik::widgets {

// A console session as the console view reads it out of the raw session object: what cannot be read
// is left out rather than costing the session or its other lines.
struct ConsoleSessionView {
    QString id;    // "id" or "session_id"
    QString jobId; // "job_id": the job whose live lines follow the session's own
    QString title; // "title", else "name", else "command"; empty when none
    QString status;
    std::vector<model::ConsoleLine> lines; // "lines" (objects or texts), else "output" split at line feeds

    bool isRunning() const;
    static ConsoleSessionView read(const model::ConsoleSession& session);
};

} // namespace tarvik::widgets
