/*
 * Manages a WidgetData by hand inside the raw bytes of m_data, so the header needs only a forward
 * declaration. Every constructor places one there and the destructor ends it; having no payload
 * means an empty m_box, not a missing object.
 */
#include "CellPayload.h"

#include "WidgetData.h"

#include <utility>

namespace tarvik::model {

// The header sizes m_data without seeing WidgetData; a larger type would make placement new write
// past the end.
static_assert(sizeof(WidgetData) <= 2 * sizeof(void*) && alignof(WidgetData) <= alignof(void*));

CellPayload::CellPayload() {
    new (m_data) WidgetData();
}

CellPayload::CellPayload(WidgetData data) {
    new (m_data) WidgetData(std::move(data));
}

CellPayload::CellPayload(const CellPayload& other) {
    new (m_data) WidgetData(other.data());
}

// Starts empty and swaps, so other ends up without a payload but still holds a live WidgetData for
// its destructor.
CellPayload::CellPayload(CellPayload&& other) noexcept
    : CellPayload() {
    data().m_box.swap(other.data().m_box);
}

CellPayload& CellPayload::operator=(const CellPayload& other) {
    data() = other.data();
    return *this;
}

CellPayload& CellPayload::operator=(CellPayload&& other) noexcept {
    // Without this test, moving a payload onto itself would lose it in the reset below.
    if (this != &other) {
        data().m_box = std::move(other.data().m_box);
        other.data().m_box.reset();
    }
    return *this;
}

CellPayload::~CellPayload() {
    data().~WidgetData();
}

CellPayload CellPayload::of(std::optional<WidgetData>&& data) {
    return data ? CellPayload(std::move(*data)) : CellPayload();
}

CellPayload& CellPayload::operator=(WidgetData data) {
    this->data() = std::move(data);
    return *this;
}

bool CellPayload::has_value() const {
    return data().m_box != nullptr;
}

void CellPayload::reset() {
    data().m_box.reset();
}

bool operator==(const CellPayload& a, const CellPayload& b) {
    if (a.has_value() != b.has_value())
        return false;
    return !a.has_value() || a.data() == b.data();
}

void CellPayload::hash(Hasher& h) const {
    // Fed as an optional payload is, so the hash is the one it had before the payload was shared.
    h.combine(has_value() ? 1 : 0);
    if (has_value())
        hashValue(h, data());
}

} // namespace tarvik::model
