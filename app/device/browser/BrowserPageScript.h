#pragma once

#include <QString>

namespace tarvik::device {

// The page object's installer (`window.__tarvikBrowser`), about 12 kB of script.
const QString& browserPageScript();

// One page call: the installer and then `lastLine`, which calls one member of the object.
QString browserPageCall(const QString& lastLine);

// The installer of the watch over agents' scripts in the page's own world
// (`window.__tarvikAgentGuard`), run as the body of a function; it asks the page object above
// whether the page has a step that pays or books, by events whose names are secret to the run.
const QString& agentGuardScript();

// An agent's script as the page is given it: `body` with the source name that marks its code for the
// watch, wherever and whenever it runs.
QString markedAgentScript(const QString& body);

} // namespace tarvik::device
