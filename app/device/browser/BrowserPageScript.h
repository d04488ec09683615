#pragma once

#include <QString>

namespace tarvik::device {

// The page object's installer (`window.__tarvikBrowser`), about 12 kB of script.
const QString& browserPageScript();

// One page call: the installer and then `lastLine`, which calls one member of the object.
QString browserPageCall(const QString& lastLine);

} // namespace tarvik::device
