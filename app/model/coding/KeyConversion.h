#pragma once

#include <string>
#include <string_view>

namespace tarvik::model {

// "agent_id" → "agentId", "camera_3d" → "camera3D", "_private_key_" → "_privateKey_".
// Leading and trailing underscores stay; the part between them is split at underscores (empty pieces
// dropped); a single piece is used unchanged; otherwise the first piece is lower-cased and in each later
// piece a lower-case letter that does not follow a letter is upper-cased and an upper-case letter that
// follows a letter is lower-cased.
std::string convertFromSnakeCase(std::string_view key);

// "externalId" → "external_id", "URLString" keeps the writer's word rules; names without upper-case
// letters are unchanged ("is_infrastructure").
std::string convertToSnakeCase(std::string_view key);

// True when convertFromSnakeCase would give back the key unchanged without looking further. (Keys
// and member names are short: a look at each byte beats a call.)
inline bool hasNoUnderscore(std::string_view key) {
    for (char c : key)
        if (c == '_')
            return false;
    return true;
}
inline bool hasNoUpperCase(std::string_view key) {
    for (char c : key)
        if (c >= 'A' && c <= 'Z')
            return false;
    return true;
}

} // namespace tarvik::model
