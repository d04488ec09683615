#pragma once

namespace tarvikd {

// Puts the process's character handling into UTF-8 (the C.UTF-8 locale, built into the C library),
// whatever the environment says. Without it a program runs in the "C" locale, in which the archive
// library cannot name an entry whose name is not ASCII. Returns false when the locale is missing.
bool use_utf8_locale();

} // namespace tarvikd
