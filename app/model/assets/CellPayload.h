#pragma once

#include "model/coding/Hashing.h"

#include <new>
#include <optional>

namespace tarvik::model {

class WidgetData;

// A cell's typed payload, or none. Copies of a cell share one payload (a table's rows are not copied
// with every copy of its cell); setting a payload replaces it, it is never changed in place. Equality
// and the hash are the payload's own. Looking into the payload needs "model/assets/WidgetData.h".
class CellPayload {
  public:
    using value_type = WidgetData;

    CellPayload();
    CellPayload(std::nullopt_t) // NOLINT: reads as "no payload", as for an optional
        : CellPayload() {}
    CellPayload(WidgetData data); // NOLINT: converts like an optional's value
    CellPayload& operator=(WidgetData data);
    // The payload of an optional one (not a constructor: an optional of a type declared here only
    // must not take part in every copy's overload resolution).
    static CellPayload of(std::optional<WidgetData>&& data);
    CellPayload(const CellPayload& other);
    // One moved from holds no payload.
    CellPayload(CellPayload&& other) noexcept;
    CellPayload& operator=(const CellPayload& other);
    CellPayload& operator=(CellPayload&& other) noexcept;
    ~CellPayload();

    bool has_value() const;
    explicit operator bool() const { return has_value(); }
    const WidgetData& operator*() const { return data(); }
    const WidgetData* operator->() const { return &data(); }
    void reset();

    friend bool operator==(const CellPayload& a, const CellPayload& b);
    void hash(Hasher& h) const;

  private:
    const WidgetData& data() const { return *std::launder(reinterpret_cast<const WidgetData*>(m_data)); }
    WidgetData& data() { return *std::launder(reinterpret_cast<WidgetData*>(m_data)); }

    // The widget data itself, a shared payload of its own kind's size, held in place: a widget data
    // without a payload when there is none.
    alignas(void*) unsigned char m_data[2 * sizeof(void*)];
};

} // namespace tarvik::model
