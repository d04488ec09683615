#pragma once

#include "support/HttpMessage.h"

#include <QMap>

#include <boost/json/object.hpp>

namespace tarvik::devserver {

class DevServer;

// Each area of the development server adds its routes here.
void installAuthRoutes(DevServer& dev);    // "/auth/...", "/login", "/api/config"
void installWorldRoutes(DevServer& dev);   // "/api/orgs/...", "/api/search", "/api/scenes/<id>/share"
void installSceneRoutes(DevServer& dev);   // "/api/scenes/<id>/fetch"
void installStreamRoutes(DevServer& dev);  // "/api/me/stream", "/api/scenes/<id>/stream"
void installContentRoutes(DevServer& dev); // jobs, agents, providers, models, cells and layers
// "/api/providers/<id>/browse" and "/crud"
void installProviderRoutes(DevServer& dev);
void installServiceRoutes(DevServer& dev);  // "/api/logs", "/health", and the shared service routes
void installKitRoutes(DevServer& dev);      // "/api/issues", the font proxy "/_fonts/..."
void installPeopleRoutes(DevServer& dev);   // arrivals, members, versions, invite links, join requests
void installEditRoutes(DevServer& dev);     // world, scene, job and member edits, cell moves, share links
void installScheduleRoutes(DevServer& dev); // the seed's schedules as subscriptions, feature flags
// The chat page "/v2-chat/<scene>", "/v2-job/<job>", its job's messages "/_dev/jobs/<job>/messages",
// credential requests
void installChatRoutes(DevServer& dev);
void installPlaceRoutes(DevServer& dev);   // "/api/location/search", "/api/location/place/<id>"
void installJobPageRoutes(DevServer& dev); // a job's share link and layer, "/auth/handoff"
void installWebRoutes(
    DevServer& dev); // pages of web widgets and browser cells, "/view/<id>", "/_dev/web/..."
void installWorldCellRoutes(DevServer& dev); // a cell deleted for good from its world
void installWebRoutes(
    DevServer& dev); // pages of web widgets and browser cells, "/view/<id>", "/_dev/web/..."
void installCellRoutes(DevServer& dev); // the open-cell notice and cell actions
// a version's content and restore, a commit's changes, a cell's facts, "/api/views/<id>/send"
void installCellSheetRoutes(DevServer& dev);
// "/api/usage", a scene's share publish/revoke/unpublish, invite link and join request changes, resend
void installSettingsRoutes(DevServer& dev);
void installExperienceRoutes(DevServer& dev); // "/api/asset-experiences/<id>/manifest" and the bundle
// Device-code connections, the e-ink claim, the world's account assets, field choices and the
// provider sign-in page "/auth/<provider>".
void installConnectionRoutes(DevServer& dev);
// "/api/suggest-icon": an icon and tint for a new scene's name
void installSceneSheetRoutes(DevServer& dev);
// a brand's read, save, check, draft and logo upload, and the design preview pages
void installBrandRoutes(DevServer& dev);
// "/api/me/ai-consent", "/auth/permissions", "/api/me/secrets"
void installProfileRoutes(DevServer& dev);
// "/api/scenes/<id>/move", "/api/billing" and the web's "/account" page
void installWorldSheetRoutes(DevServer& dev);

// {"token": ..., "user": ...}, the answer of every sign-in.
tarvik::testing::Response authAnswer(int status, const QByteArray& token, const boost::json::object& user);
// Name/value pairs of an application/x-www-form-urlencoded body.
QMap<QString, QString> formFields(const QByteArray& body);

} // namespace tarvik::devserver
