#pragma once

#include "device/tools/LocalToolResult.h"
#include "device/tools/ToolRecords.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace tarvik::device {

// What the chat page's bridge calls for one local tool call of an agent: the tool name, the input
// object and the call's id, with the call's context (the job id of the message). Always ends in
// exactly one result; nothing is thrown. GUI thread.
class LocalToolCalls {
  public:
    virtual ~LocalToolCalls() = default;
    virtual QCoro::Task<LocalToolResult> execute(QString name, JSONObject input, QString callId,
                                                 ToolCallContext context = {}) = 0;
};

} // namespace tarvik::device
