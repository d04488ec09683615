#include "CellPayload.h"

#include "WidgetData.h"

namespace tarvik::model {

CellPayload::CellPayload(WidgetData data)
    : m_data(std::make_shared<const WidgetData>(std::move(data))) {}

CellPayload CellPayload::of(std::optional<WidgetData>&& data) {
    return data ? CellPayload(std::move(*data)) : CellPayload();
}

CellPayload& CellPayload::operator=(WidgetData data) {
    m_data = std::make_shared<const WidgetData>(std::move(data));
    return *this;
}

bool operator==(const CellPayload& a, const CellPayload& b) {
    if (a.m_data == b.m_data)
        return true;
    return a.m_data && b.m_data && *a.m_data == *b.m_data;
}

void CellPayload::hash(Hasher& h) const {
    // Fed as an optional payload is, so the hash is the one it had before the payload was shared.
    h.combine(m_data ? 1 : 0);
    if (m_data)
        hashValue(h, *m_data);
}

} // namespace tarvik::model
