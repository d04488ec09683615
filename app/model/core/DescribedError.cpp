#include "DescribedError.h"

namespace tarvik::model {

const char* DescribedError::what() const noexcept {
    try {
        m_what = errorDescription().toUtf8();
    } catch (...) {
        return "error";
    }
    return m_what.constData();
}

} // namespace tarvik::model
