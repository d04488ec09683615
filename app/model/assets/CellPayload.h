#pragma once

#include "model/coding/Hashing.h"

#include <memory>
#include <optional>

namespace tarvik::model {

class WidgetData;

// A cell's typed payload, or none. Copies of a cell share one payload (a table's rows are not copied
// with every copy of its cell); setting a payload replaces it, it is never changed in place. Equality
// and the hash are the payload's own. Looking into the payload needs "model/assets/WidgetData.h".
class CellPayload {
  public:
    using value_type = WidgetData;

    CellPayload() = default;
    CellPayload(std::nullopt_t) {} // NOLINT: reads as "no payload", as for an optional
    CellPayload(WidgetData data);  // NOLINT: converts like an optional's value
    CellPayload& operator=(WidgetData data);
    // The payload of an optional one (not a constructor: an optional of a type declared here only
    // must not take part in every copy's overload resolution).
    static CellPayload of(std::optional<WidgetData>&& data);

    bool has_value() const { return m_data != nullptr; }
    explicit operator bool() const { return has_value(); }
    const WidgetData& operator*() const { return *m_data; }
    const WidgetData* operator->() const { return m_data.get(); }
    void reset() { m_data.reset(); }

    friend bool operator==(const CellPayload& a, const CellPayload& b);
    void hash(Hasher& h) const;

  private:
    std::shared_ptr<const WidgetData> m_data;
};

} // namespace tarvik::model
