/*
 * Both error types build their full message once, in the constructor, so what() only hands out a
 * stored string.
 */
#include "DecodingError.h"

namespace tarvik::model {

namespace {
std::string joinPath(const std::vector<std::string>& path) {
    std::string out;
    for (const auto& p : path) {
        if (!out.empty())
            out.push_back('.');
        out += p;
    }
    return out;
}
} // namespace

DecodingError::DecodingError(Kind kind, std::vector<std::string> codingPath, std::string description)
    : m_kind(kind)
    , m_path(std::move(codingPath))
    , m_description(std::move(description)) {
    // Reads the member because the parameter has already been moved from. A path of "scenes", "3"
    // gives "Invalid date (at scenes.3)"; an empty path leaves the bare description.
    const auto path = joinPath(m_path);
    m_what = path.empty() ? m_description : m_description + " (at " + path + ")";
}

std::string DecodingError::pathText() const {
    return joinPath(m_path);
}

EncodingError::EncodingError(std::vector<std::string> codingPath, std::string description)
    : m_path(std::move(codingPath))
    , m_description(std::move(description)) {
    const auto path = joinPath(m_path);
    m_what = path.empty() ? m_description : m_description + " (at " + path + ")";
}

} // namespace tarvik::model
