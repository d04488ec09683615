#include "common/Locale.h"

#include <clocale>

namespace tarvikd {

bool use_utf8_locale() {
    // Only the character type: numbers and messages stay as the "C" locale writes them.
    return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
}

} // namespace tarvikd
