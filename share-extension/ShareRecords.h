#pragma once

// The server's replies as the share program reads them. Keys are matched exactly as the server
// spells them (decode with the plain decoder: no key conversion).

#include "model/coding/Record.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::share {

// One agent of a scene; read only.
struct ShareAgent {
    QString id;
    QString agentId;
    QString displayName;
    std::optional<QString> description;
    QString icon;
    QString color;
    std::optional<QString> costTier;

    TK_RECORD(ShareAgent, TK_FIELD_READ(id, "id", required), TK_FIELD_READ(agentId, "agent_id", required),
              TK_FIELD_READ(displayName, "display_name", required),
              TK_FIELD_READ(description, "description", optional), TK_FIELD_READ(icon, "icon", required),
              TK_FIELD_READ(color, "color", required), TK_FIELD_READ(costTier, "cost_tier", optional))
};

// GET /api/scenes/<id>/agents; read only.
struct ShareAgentsResponse {
    std::vector<ShareAgent> agents;
    std::optional<QString> defaultAgentId;

    TK_RECORD(ShareAgentsResponse, TK_FIELD_READ(agents, "agents", required),
              TK_FIELD_READ(defaultAgentId, "defaultAgentId", optional))
};

// One recent job of a scene.
struct ShareJob {
    QString id;
    std::optional<QString> title;
    QString status;
    QString created_at; // the server's text, not parsed

    TK_RECORD(ShareJob, TK_FIELD_AS(id, "id", required), TK_FIELD_AS(title, "title", optional),
              TK_FIELD_AS(status, "status", required), TK_FIELD_AS(created_at, "created_at", required))
};

// GET /api/jobs?scene_id=<id>&limit=10.
struct JobsResponse {
    std::vector<ShareJob> jobs;

    TK_RECORD(JobsResponse, TK_FIELD_AS(jobs, "jobs", required))
};

// One element of GET /api/orgs/summary (a bare array).
struct OrgResponse {
    QString id;
    QString name;

    TK_RECORD(OrgResponse, TK_FIELD_AS(id, "id", required), TK_FIELD_AS(name, "name", required))
};

// One element of GET /api/scenes/<id>/children (a bare array).
struct SceneResponse {
    QString id;
    QString name;
    std::optional<QString> icon_name;
    std::optional<QString> tint;

    TK_RECORD(SceneResponse, TK_FIELD_AS(id, "id", required), TK_FIELD_AS(name, "name", required),
              TK_FIELD_AS(icon_name, "icon_name", optional), TK_FIELD_AS(tint, "tint", optional))
};

// POST /api/transcribe/url.
struct TranscriptResponse {
    QString transcript;

    TK_RECORD(TranscriptResponse, TK_FIELD_AS(transcript, "transcript", required))
};

// POST /api/uploads/presign, as the share program reads it: only these three keys count.
struct PresignResponse {
    std::optional<QString> uploadUrl; // absent: nothing to PUT
    QString fileUrl;
    bool exists = false; // the server holds the file already

    TK_RECORD(PresignResponse, TK_FIELD_AS(uploadUrl, "uploadUrl", optional),
              TK_FIELD_AS(fileUrl, "fileUrl", required), TK_FIELD_AS(exists, "exists", required))
};

} // namespace tarvik::share
