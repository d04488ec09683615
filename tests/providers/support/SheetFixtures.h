/*
 * Builds provider and asset-type records as variant maps from JSON literals, parsed afresh on each
 * call, so a test can alter its copy without touching another's. The provider records differ in
 * how they connect (OAuth, device code, API key, no stated way, no connection needed), and the
 * type records describe forms under "crud". Keys must stay spelled as the server writes them,
 * because nothing here checks them.
 */
#pragma once

// Provider records as QML holds them, for the sheets' QML tests and their screens.

#include <QJsonDocument>
#include <QString>
#include <QVariantMap>

namespace tarvik::providers::testing {

// A record from the JSON the server sends (keys as the server writes them).
inline QVariantMap record(const char* json) {
    // Malformed JSON gives a null document and so an empty map, not an error: a typo in a literal
    // shows up later as missing keys. Nested objects and arrays become variant maps and lists.
    return QJsonDocument::fromJson(QByteArray(json)).toVariant().toMap();
}

// The record with permission sets to choose from. "read" is the default, "write" includes "read",
// and "admin" is opt-in, needs an administrator and carries its own approval address.
inline QVariantMap driveProvider() {
    return record(R"({"id": "drive", "name": "Drive", "icon": "folder", "color": "4285F4",
        "requiresConnection": true, "connected": false, "authType": "oauth", "oauthProvider": "google",
        "assetTypes": [],
        "permissions": {"choosable": true, "default": ["read"], "sets": [
            {"id": "read", "label": "Read your files", "optIn": false, "needsAdmin": false, "includes": []},
            {"id": "write", "label": "Change your files", "optIn": false, "needsAdmin": false, "includes": ["read"]},
            {"id": "admin", "label": "Manage shared drives", "optIn": true, "needsAdmin": true, "includes": [],
             "adminApprovalUrl": "https://admin.drive.test/approve"}]}})");
}

// Connects by device code and has no "permissions" key.
inline QVariantMap notionProvider() {
    return record(R"({"id": "notion", "name": "Notion", "icon": "doc.text", "color": "37352F",
        "requiresConnection": true, "connected": false, "authType": "device_code", "assetTypes": []})");
}

// The one provider here that needs no connection; it counts as connected from the start and has no
// "authType".
inline QVariantMap einkProvider() {
    return record(R"({"id": "eink", "name": "E-ink Display", "icon": "rectangle.portrait", "color": "6E7681",
        "requiresConnection": false, "connected": true, "assetTypes": []})");
}

// Connects by a pasted key, with an instruction text whose arrow is not ASCII, so the literal must
// stay UTF-8.
inline QVariantMap linearProvider() {
    return record(R"({"id": "linear", "name": "Linear", "icon": "checklist", "color": "5E6AD2",
        "requiresConnection": true, "connected": false, "authType": "api_key",
        "instructionText": "Create a personal API key under Settings → API.", "assetTypes": []})");
}

// Needs a connection yet names no "authType", unlike the other unconnected providers.
inline QVariantMap localProvider() {
    return record(R"({"id": "local", "name": "This Computer", "icon": "desktopcomputer", "color": "8B949E",
        "requiresConnection": true, "connected": false, "assetTypes": []})");
}

// Already connected, with a dashboard address to open.
inline QVariantMap githubProvider() {
    return record(R"({"id": "github", "name": "GitHub", "icon": "chevron.left.forwardslash.chevron.right",
        "color": "24292F", "requiresConnection": true, "connected": true, "authType": "oauth",
        "dashboardUrl": "https://github.test/settings", "assetTypes": []})");
}

// An issue type whose form has a field of every kind the form draws.
inline QVariantMap issueType() {
    // Creating requires just the title, while editing offers two fields and requires both, the
    // secret token included. The estimate is the one field with bounds, 1 to 10.
    return record(R"({"id": "issue", "name": "Issue", "icon": "exclamationmark.circle", "crud": {
        "create": {"method": "form", "fields": [
            {"id": "title", "label": "Title", "type": {"kind": "text", "placeholder": "Short summary"}, "required": true},
            {"id": "body", "label": "Description", "type": {"kind": "code", "placeholder": "What happened?"}},
            {"id": "priority", "label": "Priority", "type": {"kind": "select", "options": [
                {"value": "low", "label": "Low"}, {"value": "high", "label": "High"}]}},
            {"id": "estimate", "label": "Estimate", "type": {"kind": "number", "min": 1, "max": 10},
             "description": "Points, 1 to 10"},
            {"id": "link", "label": "Link", "type": {"kind": "url"}},
            {"id": "token", "label": "Token", "type": {"kind": "secret"}},
            {"id": "public", "label": "Public", "type": {"kind": "boolean"}},
            {"id": "repo", "label": "Repository", "type": {"kind": "asset", "provider": "github", "assetType": "repository"}},
            {"id": "attachment", "label": "Attachment", "type": {"kind": "file", "accept": "image/*"}}]},
        "edit": {"fields": [
            {"id": "title", "label": "Title", "type": {"kind": "text"}, "required": true},
            {"id": "token", "label": "Token", "type": {"kind": "secret"}, "required": true}]}}})");
}

// Creation runs through OAuth, but its form also mixes in display-only entries with empty labels
// (header, icon) and an ordinary text field. There is no "edit" form.
inline QVariantMap oauthAccountType() {
    return record(R"({"id": "account", "name": "Account", "icon": "person", "crud": {
        "create": {"method": "oauth", "fields": [
            {"id": "head", "label": "", "type": {"kind": "header", "title": "Connect GitHub",
             "subtitle": "Issues, pull requests and repositories"}},
            {"id": "badge", "label": "", "type": {"kind": "icon", "symbol": "star.fill", "color": "E3B341"}},
            {"id": "oauth", "label": "GitHub", "type": {"kind": "oauth", "provider": "github"}},
            {"id": "nick", "label": "Nickname", "type": {"kind": "text"}}]}}})");
}

} // namespace tarvik::providers::testing
