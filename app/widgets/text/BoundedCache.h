#pragma once

#include <QHash>
#include <QObject>

#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <utility>

class QEvent;

namespace tarvik::widgets {

// Values by key, least recently used first, bounded by a number of entries and by the bytes the
// values hold (as their owner counts them).
template <typename Key, typename Value> class BoundedCache {
  public:
    BoundedCache(qsizetype entries, std::size_t bytes)
        : m_maxEntries(entries)
        , m_maxBytes(bytes) {}

    bool holds(const Key& key) const { return m_index.contains(key); }

    // The value under `key`, now the most recently used; null when there is none.
    const Value* find(const Key& key) {
        const auto it = m_index.constFind(key);
        if (it == m_index.cend())
            return nullptr;
        m_entries.splice(m_entries.end(), m_entries, it.value());
        return &it.value()->value;
    }

    // Keeps `value` under `key` in place of any value there, then lets the least recently used go
    // until the bounds hold. A value larger than the bound of bytes is not kept.
    void insert(Key key, Value value, std::size_t bytes) {
        if (bytes > m_maxBytes || m_maxEntries <= 0)
            return;
        if (const auto it = m_index.constFind(key); it != m_index.cend())
            drop(it.value());
        m_entries.push_back({key, std::move(value), bytes});
        m_index.insert(std::move(key), std::prev(m_entries.end()));
        m_bytes += bytes;
        trim();
    }

    void clear() {
        m_index.clear();
        m_entries.clear();
        m_bytes = 0;
    }

    void setBounds(qsizetype entries, std::size_t bytes) {
        m_maxEntries = entries;
        m_maxBytes = bytes;
        trim();
    }

    qsizetype size() const { return m_index.size(); }
    std::size_t bytes() const { return m_bytes; }
    // How many values went to keep the bounds, ever (a value replaced or cleared is not counted).
    quint64 dropped() const { return m_dropped; }

  private:
    struct Entry {
        Key key;
        Value value;
        std::size_t bytes = 0;
    };
    using Iterator = typename std::list<Entry>::iterator;

    void drop(Iterator it) {
        m_bytes -= it->bytes;
        m_index.remove(it->key);
        m_entries.erase(it);
    }
    void trim() {
        while (!m_entries.empty() && (m_index.size() > m_maxEntries || m_bytes > m_maxBytes)) {
            drop(m_entries.begin());
            ++m_dropped;
        }
    }

    std::list<Entry> m_entries;
    QHash<Key, Iterator> m_index;
    std::size_t m_bytes = 0;
    quint64 m_dropped = 0;
    qsizetype m_maxEntries;
    std::size_t m_maxBytes;
};

// Calls `changed` whenever the fonts texts are shaped in may have changed (the font database, or
// the application's own font), for caches of glyph runs, which hold the fonts they were shaped in.
// Made once the application is; calls nothing without one.
class FontChangeWatch : public QObject {
  public:
    explicit FontChangeWatch(std::function<void()> changed);
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void()> m_changed;
};

} // namespace tarvik::widgets
