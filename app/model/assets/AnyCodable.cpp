#include "AnyCodable.h"

#include "model/coding/CodingJSON.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string_view>
#include <unordered_map>

namespace tarvik::model {

namespace {

// Brings a value into the held form, in place: whole numbers within the 64-bit range as int64, every
// other number as double, numbers past the double range as null, at every depth.
void normalise(boost::json::value& json) {
    forEachNumber(json, [](boost::json::value& number) {
        if (number.is_uint64()) {
            const auto u = number.get_uint64();
            if (const auto i = heldInteger(u))
                number = *i;
            else
                number = static_cast<double>(u);
        } else if (number.is_double()) {
            const double d = number.get_double();
            // A number past the double range ("1e400") has no JSON form: it reads as null.
            if (!std::isfinite(d))
                number = nullptr;
            else if (const auto i = heldInteger(d))
                number = *i;
        }
    });
}

AnyCodable::Kind kindOf(const boost::json::value& json) {
    switch (json.kind()) {
    case boost::json::kind::bool_:
        return AnyCodable::Kind::boolean;
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
        return AnyCodable::Kind::integer;
    case boost::json::kind::double_:
        return AnyCodable::Kind::floating;
    case boost::json::kind::string:
        return AnyCodable::Kind::text;
    case boost::json::kind::array:
        return AnyCodable::Kind::list;
    case boost::json::kind::object:
        return AnyCodable::Kind::map;
    case boost::json::kind::null:
        break;
    }
    return AnyCodable::Kind::null;
}

void checkEncodable(const boost::json::value& json) {
    switch (json.kind()) {
    case boost::json::kind::double_:
        if (!std::isfinite(json.get_double())) {
            // Refused by the writer itself, with its own message.
            boost::json::value scratch;
            ValueWriter(scratch, EncoderOptions{}).number(json.get_double());
        }
        break;
    case boost::json::kind::array:
        for (const auto& e : json.get_array())
            checkEncodable(e);
        break;
    case boost::json::kind::object:
        for (const auto& m : json.get_object())
            checkEncodable(m.value());
        break;
    default:
        break;
    }
}

// Whether a value in the held form (default storage) copies without allocating: a scalar, or a text
// within the value's own buffer.
bool fitsInPlace(const boost::json::value& json) {
    switch (json.kind()) {
    case boost::json::kind::array:
    case boost::json::kind::object:
        return false;
    case boost::json::kind::string:
        static const std::size_t ownBuffer = boost::json::string().capacity();
        return json.get_string().size() <= ownBuffer;
    default:
        return true;
    }
}

QString textOf(const boost::json::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

static_assert(sizeof(boost::json::value) == 24 && alignof(boost::json::value) <= 8,
              "AnyCodable holds a boost::json::value in its own bytes");

AnyCodable::AnyCodable() {
    new (m_inline) boost::json::value();
}

AnyCodable::AnyCodable(const boost::json::value& json)
    : AnyCodable(boost::json::value(json, {})) {} // default storage: a document's arena is not kept

AnyCodable::AnyCodable(boost::json::value&& json) {
    if (json.storage() != boost::json::storage_ptr())
        json = boost::json::value(json, {});
    normalise(json);
    adopt(std::move(json));
}

void AnyCodable::adopt(boost::json::value&& json) {
    m_kind = kindOf(json);
    m_held = fitsInPlace(json) ? Held::inPlace : Held::shared;
    if (m_held == Held::inPlace)
        new (m_inline) boost::json::value(std::move(json));
    else
        new (&m_shared) std::shared_ptr<const boost::json::value>(
            std::make_shared<const boost::json::value>(std::move(json)));
}

AnyCodable::AnyCodable(Kind kind, QByteArray packed)
    : m_kind(kind)
    , m_held(Held::packed) {
    new (&m_packed) QByteArray(std::move(packed));
}

AnyCodable::AnyCodable(const AnyCodable& other) {
    copyFrom(other);
}

AnyCodable::AnyCodable(AnyCodable&& other) noexcept {
    moveFrom(other);
}

AnyCodable& AnyCodable::operator=(const AnyCodable& other) {
    if (this != &other) {
        AnyCodable copy(other); // may throw (allocation) before this value is touched
        release();
        moveFrom(copy);
    }
    return *this;
}

AnyCodable& AnyCodable::operator=(AnyCodable&& other) noexcept {
    if (this != &other) {
        release();
        moveFrom(other);
    }
    return *this;
}

AnyCodable::~AnyCodable() {
    release();
}

// A copy of packed bytes shares them, and makes a tree of its own when one is asked for.
void AnyCodable::copyFrom(const AnyCodable& other) {
    m_kind = other.m_kind;
    m_held = other.m_held;
    switch (m_held) {
    case Held::inPlace:
        new (m_inline) boost::json::value(other.json(), boost::json::storage_ptr());
        break;
    case Held::shared:
        new (&m_shared) std::shared_ptr<const boost::json::value>(other.m_shared);
        break;
    case Held::packed:
        new (&m_packed) QByteArray(other.m_packed);
        break;
    }
}

// Leaves `other` the null marker.
void AnyCodable::moveFrom(AnyCodable& other) noexcept {
    m_kind = other.m_kind;
    m_held = other.m_held;
    switch (m_held) {
    case Held::inPlace:
        // A moved-from boost::json::value is null.
        new (m_inline) boost::json::value(
            std::move(*std::launder(reinterpret_cast<boost::json::value*>(other.m_inline))));
        break;
    case Held::shared:
        new (&m_shared) std::shared_ptr<const boost::json::value>(std::move(other.m_shared));
        other.m_shared.~shared_ptr();
        new (other.m_inline) boost::json::value();
        break;
    case Held::packed:
        new (&m_packed) QByteArray(std::move(other.m_packed));
        other.m_packed.~QByteArray();
        new (other.m_inline) boost::json::value();
        // A move changes `other`: nothing reads it meanwhile.
        m_tree.store(other.m_tree.load(std::memory_order_relaxed), std::memory_order_relaxed);
        other.m_tree.store(nullptr, std::memory_order_relaxed);
        break;
    }
    other.m_held = Held::inPlace;
    other.m_kind = Kind::null;
}

void AnyCodable::release() noexcept {
    switch (m_held) {
    case Held::inPlace:
        std::launder(reinterpret_cast<boost::json::value*>(m_inline))->~value();
        break;
    case Held::shared:
        m_shared.~shared_ptr();
        break;
    case Held::packed:
        m_packed.~QByteArray();
        // Changes the value: nothing reads it meanwhile.
        delete m_tree.load(std::memory_order_relaxed);
        m_tree.store(nullptr, std::memory_order_relaxed);
        break;
    }
}

boost::json::value AnyCodable::unpacked() const {
    const std::string_view bytes(m_packed.constData(), static_cast<std::size_t>(m_packed.size()));
    if (m_kind == Kind::text)
        return boost::json::string(bytes);
    // Read again as the decoder reads any document's value for keeping.
    struct Kept {
        boost::json::value json;
        static Kept decode(const ValueReader& v) { return {v.keptJSON()}; }
    };
    boost::json::value json = sharedJSONDecoder().decode<Kept>(bytes).json;
    normalise(json);
    return json;
}

const boost::json::value& AnyCodable::json() const {
    switch (m_held) {
    case Held::inPlace:
        return *std::launder(reinterpret_cast<const boost::json::value*>(m_inline));
    case Held::shared:
        return *m_shared;
    case Held::packed:
        break;
    }
    if (const auto* tree = m_tree.load(std::memory_order_acquire))
        return *tree;
    // Two threads asking at once each make one; the first to store it wins, the other's goes.
    auto made = std::make_unique<const boost::json::value>(unpacked());
    const boost::json::value* none = nullptr;
    if (m_tree.compare_exchange_strong(none, made.get(), std::memory_order_acq_rel))
        return *made.release();
    return *none;
}

template <class F> void AnyCodable::withJSON(F&& use) const {
    if (m_held == Held::packed && !m_tree.load(std::memory_order_acquire)) {
        use(static_cast<const boost::json::value&>(unpacked()));
        return;
    }
    use(json());
}

bool AnyCodable::sharesStorageWith(const AnyCodable& other) const {
    if (m_held != other.m_held)
        return false;
    switch (m_held) {
    case Held::inPlace:
        return false;
    case Held::shared:
        return m_shared == other.m_shared;
    case Held::packed:
        return m_packed.constData() == other.m_packed.constData();
    }
    return false;
}

AnyCodable::AnyCodable(bool b)
    : AnyCodable(boost::json::value(b)) {}

AnyCodable::AnyCodable(qint64 i)
    : AnyCodable(boost::json::value(static_cast<std::int64_t>(i))) {}

AnyCodable AnyCodable::decode(const ValueReader& v) {
    // A text for the value's own buffer is held in place; other texts, lists and maps read straight
    // from the bytes are kept as bytes.
    static const std::size_t ownBuffer = boost::json::string().capacity();
    if (!(v.isString() && v.utf8().size() <= ownBuffer))
        if (auto packed = v.packedBytes())
            return AnyCodable(v.isString()  ? Kind::text
                              : v.isArray() ? Kind::list
                                            : Kind::map,
                              std::move(*packed));
    return AnyCodable(v.keptJSON());
}

AnyCodable::AnyCodable(double d) {
    adopt(boost::json::value(d)); // kept as a double even when whole, unlike a parsed number
}

AnyCodable::AnyCodable(const QString& text)
    : AnyCodable(plainJSONEncoder().encodeValue(text)) {}

std::optional<bool> AnyCodable::boolValue() const {
    if (m_kind != Kind::boolean)
        return std::nullopt;
    return json().get_bool();
}

std::optional<qint64> AnyCodable::intValue() const {
    if (m_kind != Kind::integer)
        return std::nullopt;
    return json().get_int64();
}

std::optional<double> AnyCodable::doubleValue() const {
    if (m_kind != Kind::floating)
        return std::nullopt;
    return json().get_double();
}

std::optional<QString> AnyCodable::textValue() const {
    if (m_kind != Kind::text)
        return std::nullopt;
    if (m_held == Held::packed)
        return QString::fromUtf8(m_packed);
    return textOf(json().get_string());
}

void AnyCodable::encode(ValueWriter& w) const {
    withJSON([&](const boost::json::value& json) {
        checkEncodable(json);
        w.setJSON(json);
    });
}

namespace {

QString keyOf(boost::json::string_view key) {
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

// Values in the held form (see normalise): integers are int64, so an integer and a double are
// always of different kinds.
bool jsonEquals(const boost::json::value& a, const boost::json::value& b) {
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case boost::json::kind::null:
        return true;
    case boost::json::kind::bool_:
        return a.get_bool() == b.get_bool();
    case boost::json::kind::int64:
        return a.get_int64() == b.get_int64();
    case boost::json::kind::uint64:
        return a.get_uint64() == b.get_uint64();
    case boost::json::kind::double_:
        return a.get_double() == b.get_double(); // NaN equals nothing
    case boost::json::kind::string:
        return textEquals(textOf(a.get_string()), textOf(b.get_string()));
    case boost::json::kind::array: {
        const auto& x = a.get_array();
        const auto& y = b.get_array();
        if (x.size() != y.size())
            return false;
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (!jsonEquals(x[i], y[i]))
                return false;
        }
        return true;
    }
    case boost::json::kind::object: {
        const auto& x = a.get_object();
        const auto& y = b.get_object();
        if (x.size() != y.size())
            return false;
        for (const auto& m : x) {
            const auto* other = y.if_contains(m.key());
            if (!other || !jsonEquals(m.value(), *other))
                return false;
        }
        return true;
    }
    }
    return false;
}

// Consistent with jsonEquals: list elements in order, map entries in any order, texts by their
// canonical form (hashValue of a QString hashes the NFC form).
void hashJSON(Hasher& h, const boost::json::value& v) {
    switch (v.kind()) {
    case boost::json::kind::null:
        h.combine(0x6e756c6cU);
        break;
    case boost::json::kind::bool_:
        hashValue(h, v.get_bool());
        break;
    case boost::json::kind::int64:
        hashValue(h, static_cast<qint64>(v.get_int64()));
        break;
    case boost::json::kind::uint64:
        hashValue(h, static_cast<quint64>(v.get_uint64()));
        break;
    case boost::json::kind::double_:
        hashValue(h, v.get_double());
        break;
    case boost::json::kind::string:
        hashValue(h, textOf(v.get_string()));
        break;
    case boost::json::kind::array:
        h.combine(0x6c697374U);
        h.combine(v.get_array().size());
        for (const auto& e : v.get_array())
            hashJSON(h, e);
        break;
    case boost::json::kind::object: {
        // Entries combine by addition, so their order takes no part.
        std::size_t sum = 0;
        for (const auto& m : v.get_object()) {
            Hasher entry;
            hashValue(entry, keyOf(m.key()));
            hashJSON(entry, m.value());
            sum += entry.finalize();
        }
        h.combine(0x6d6170U);
        h.combine(v.get_object().size());
        h.combine(sum);
        break;
    }
    }
}

} // namespace

bool operator==(const AnyCodable& a, const AnyCodable& b) {
    if (a.m_kind != b.m_kind)
        return false;
    // The same bytes are the same value; other bytes may still be an equal one (members in another
    // order, texts in another normal form).
    if (a.m_held == AnyCodable::Held::packed && b.m_held == AnyCodable::Held::packed &&
        a.m_packed == b.m_packed)
        return true;
    bool equal = false;
    a.withJSON([&](const boost::json::value& x) {
        b.withJSON([&](const boost::json::value& y) { equal = jsonEquals(x, y); });
    });
    return equal;
}

void AnyCodable::hash(Hasher& h) const {
    withJSON([&](const boost::json::value& json) { hashJSON(h, json); });
}

// --- AnyCodableMap ------------------------------------------------------------------------------------

AnyCodableMap::AnyCodableMap() = default;

namespace {

using Entry = AnyCodableMap::Entry;

bool keyBefore(const Entry& a, const Entry& b) {
    return a.first < b.first;
}

// Sorts by key and keeps, of a key given more than once, the entry `keepLast` names; gives the count
// kept, at the front.
std::size_t sortUnique(Entry* first, Entry* last, bool keepLast) {
    // Most maps hold a handful of entries: sorted by insertion there, without the buffer stable_sort
    // takes.
    if (last - first <= 16) {
        for (Entry* i = first + 1; i < last; ++i) {
            if (!keyBefore(*i, *(i - 1)))
                continue;
            Entry moved = std::move(*i);
            Entry* j = i;
            for (; j > first && keyBefore(moved, *(j - 1)); --j)
                *j = std::move(*(j - 1));
            *j = std::move(moved);
        }
    } else {
        std::stable_sort(first, last, keyBefore);
    }
    Entry* out = first;
    for (Entry* it = first; it != last;) {
        Entry* next = it + 1;
        while (next != last && next->first == it->first)
            ++next;
        Entry& kept = keepLast ? *(next - 1) : *it;
        if (out != &kept)
            *out = std::move(kept);
        ++out;
        it = next;
    }
    return static_cast<std::size_t>(out - first);
}

const Entry* lowerBound(const Entry* first, const Entry* last, const QString& key) {
    return std::lower_bound(first, last, key, [](const Entry& e, const QString& k) { return e.first < k; });
}

std::shared_ptr<Entry[]> blockOf(std::initializer_list<std::pair<const QString, AnyCodable>> entries) {
    auto block = std::make_shared<Entry[]>(entries.size());
    std::copy(entries.begin(), entries.end(), block.get());
    return block;
}

std::shared_ptr<Entry[]> blockOf(AnyCodableMap::Storage& entries) {
    auto block = std::make_shared<Entry[]>(entries.size());
    std::move(entries.begin(), entries.end(), block.get());
    return block;
}

} // namespace

AnyCodableMap::AnyCodableMap(const AnyCodableMap& other)
    : m_entries(other.m_entries)
    , m_size(other.m_size)
    , m_packed(other.m_packed) {
    // A copy of a map whose entries are made shares them: packedMade with its entries in m_entries.
    if (!m_entries)
        if (const auto* made = other.m_unpacked.load(std::memory_order_acquire))
            m_entries = made->m_entries;
}

AnyCodableMap::AnyCodableMap(AnyCodableMap&& other) noexcept
    : m_entries(std::move(other.m_entries))
    , m_size(std::exchange(other.m_size, 0))
    , m_packed(std::move(other.m_packed))
    , m_unpacked(other.m_unpacked.load(std::memory_order_relaxed)) {
    // A move changes `other`: nothing reads it meanwhile.
    other.m_unpacked.store(nullptr, std::memory_order_relaxed);
}

AnyCodableMap& AnyCodableMap::operator=(const AnyCodableMap& other) {
    if (this != &other)
        *this = AnyCodableMap(other);
    return *this;
}

AnyCodableMap& AnyCodableMap::operator=(AnyCodableMap&& other) noexcept {
    if (this != &other) {
        dropPacked();
        m_entries = std::move(other.m_entries);
        m_size = std::exchange(other.m_size, 0);
        m_packed = std::move(other.m_packed);
        m_unpacked.store(other.m_unpacked.load(std::memory_order_relaxed), std::memory_order_relaxed);
        other.m_unpacked.store(nullptr, std::memory_order_relaxed);
    }
    return *this;
}

AnyCodableMap::~AnyCodableMap() {
    dropPacked();
}

// Changes the map: nothing reads it meanwhile.
void AnyCodableMap::dropPacked() noexcept {
    // What stays is the entries form, or empty.
    m_packed = QByteArray();
    if (const auto* made = m_unpacked.load(std::memory_order_relaxed)) {
        m_unpacked.store(nullptr, std::memory_order_relaxed);
        delete made;
    }
}

AnyCodableMap AnyCodableMap::unpacked() const {
    // Read again as the entries of a map; its values are made as they are read from any bytes.
    struct Entries {
        AnyCodableMap map;
        static Entries decode(const ValueReader& v) { return {decodeEntries(v.object())}; }
    };
    return sharedJSONDecoder()
        .decode<Entries>(std::string_view(m_packed.constData(), static_cast<std::size_t>(m_packed.size())))
        .map;
}

AnyCodableMap::Form AnyCodableMap::form() const {
    if (!isPacked())
        return m_entries ? Form::entries : Form::empty;
    return m_entries || m_unpacked.load(std::memory_order_acquire) ? Form::packedMade : Form::packed;
}

const AnyCodableMap* AnyCodableMap::withEntriesMade() const {
    switch (form()) {
    case Form::empty:
    case Form::entries:
        return this;
    case Form::packed:
        return nullptr;
    case Form::packedMade:
        return m_entries ? this : m_unpacked.load(std::memory_order_acquire);
    }
    return nullptr;
}

const AnyCodableMap::Entry* AnyCodableMap::entries() const {
    if (const auto* made = withEntriesMade())
        return made->m_entries.get();
    // Two threads asking at once each make them; the first to store its map wins, the other's goes.
    auto made = std::make_unique<const AnyCodableMap>(unpacked());
    const AnyCodableMap* none = nullptr;
    if (m_unpacked.compare_exchange_strong(none, made.get(), std::memory_order_acq_rel))
        return made.release()->m_entries.get();
    return none->m_entries.get();
}

const AnyCodableMap& AnyCodableMap::withEntries(std::optional<AnyCodableMap>& made) const {
    if (const auto* withMade = withEntriesMade())
        return *withMade;
    return made.emplace(unpacked());
}

AnyCodableMap::AnyCodableMap(std::shared_ptr<Entry[]> block, std::size_t size, bool keepLast)
    : m_size(block ? sortUnique(block.get(), block.get() + size, keepLast) : 0) {
    if (m_size)
        m_entries = std::move(block);
}

// As a std::map is built from a list: of a key given twice the first value holds.
AnyCodableMap::AnyCodableMap(std::initializer_list<std::pair<const QString, AnyCodable>> entries)
    : AnyCodableMap(blockOf(entries), entries.size(), false) {}

AnyCodableMap::AnyCodableMap(Storage entries)
    : AnyCodableMap(blockOf(entries), entries.size(), true) {}

const AnyCodable* AnyCodableMap::find(const QString& key) const {
    const auto it = lowerBound(begin(), end(), key);
    return it != end() && it->first == key ? &it->second : nullptr;
}

void AnyCodableMap::insert_or_assign(const QString& key, AnyCodable value) {
    const auto at = static_cast<std::size_t>(lowerBound(begin(), end(), key) - begin());
    const bool replaces = at < m_size && begin()[at].first == key;
    const std::size_t size = replaces ? m_size : m_size + 1;
    auto copy = std::make_shared<Entry[]>(size);
    std::copy(begin(), begin() + at, copy.get());
    copy[at] = Entry(key, std::move(value));
    std::copy(begin() + at + (replaces ? 1 : 0), end(), copy.get() + at + 1);
    dropPacked();
    m_entries = std::move(copy);
    m_size = size;
}

void AnyCodableMap::erase(const QString& key) {
    const auto at = static_cast<std::size_t>(lowerBound(begin(), end(), key) - begin());
    if (at == m_size || begin()[at].first != key)
        return;
    if (m_size == 1) {
        *this = AnyCodableMap();
        return;
    }
    auto copy = std::make_shared<Entry[]>(m_size - 1);
    std::copy(begin(), begin() + at, copy.get());
    std::copy(begin() + at + 1, end(), copy.get() + at);
    dropPacked();
    m_entries = std::move(copy);
    m_size -= 1;
}

AnyCodableMap AnyCodableMap::decode(const ValueReader& v) {
    const KeyedReader object = v.object();
    // Read from the bytes, a map that gives each name once is kept as them: packedBytes gives none for
    // a map that gives a name twice (as its text, a byte order mark at its start aside), so here the
    // member count is the map's exact size.
    if (const std::size_t members = object.sizeHint(); members > 0)
        if (auto packed = v.packedBytes()) {
            AnyCodableMap map;
            map.m_size = members;
            map.m_packed = std::move(*packed);
            return map;
        }
    return decodeEntries(object);
}

AnyCodableMap AnyCodableMap::decodeEntries(const KeyedReader& object) {
    // Each name once, so never more entries than members.
    const std::size_t members = object.sizeHint();
    auto block = members ? std::make_shared<Entry[]>(members) : nullptr;
    std::size_t count = 0;
    // A name given twice takes its last value, as the map's own building keeps it.
    object.forEachMemberAsGiven([&](std::string_view name, const ValueReader& member) {
        block[count++] = Entry(object.nameText(name), AnyCodable::decode(member));
    });
    AnyCodableMap map(std::move(block), count, true);
    if (map.size() == count)
        return map;
    // Names that are one text but not the same bytes ("url" and "\uFEFFurl"): a parsed document holds
    // a name given twice in the same bytes once, where it first came, with its last value, and of the
    // names that are one text the one that comes last there holds. The bytes are read the same way.
    std::unordered_map<std::string_view, std::size_t> places;
    auto once = std::make_shared<Entry[]>(count);
    object.forEachMemberAsGiven([&](std::string_view name, const ValueReader& member) {
        const auto [place, first] = places.try_emplace(name, places.size());
        if (first)
            once[place->second].first = object.nameText(name);
        once[place->second].second = AnyCodable::decode(member);
    });
    return AnyCodableMap(std::move(once), places.size(), true);
}

void AnyCodableMap::encode(ValueWriter& w) const {
    std::optional<AnyCodableMap> made;
    const AnyCodableMap& plain = withEntries(made);
    MapWriter map(w);
    for (const auto& [k, v] : plain) {
        auto slot = map.member(k);
        v.encode(slot);
    }
}

bool operator==(const AnyCodableMap& a, const AnyCodableMap& b) {
    if (a.size() != b.size())
        return false;
    // The same bytes are the same map; other bytes may still be an equal one (members in another
    // order).
    if (a.isPacked() || b.isPacked() ? a.isPacked() && a.m_packed == b.m_packed : a.m_entries == b.m_entries)
        return true;
    std::optional<AnyCodableMap> madeA;
    std::optional<AnyCodableMap> madeB;
    const AnyCodableMap& x = a.withEntries(madeA);
    const AnyCodableMap& y = b.withEntries(madeB);
    if (x.m_entries == y.m_entries)
        return true;
    for (const auto& [k, v] : x) {
        const AnyCodable* other = y.find(k);
        if (!other || !(v == *other))
            return false;
    }
    return true;
}

void AnyCodableMap::hash(Hasher& h) const {
    // Entries combine by addition, so their order takes no part.
    std::size_t sum = 0;
    std::optional<AnyCodableMap> made;
    for (const auto& [k, v] : withEntries(made)) {
        Hasher entry;
        hashValue(entry, k);
        hashValue(entry, v);
        sum += entry.finalize();
    }
    h.combine(m_size);
    h.combine(sum);
}

} // namespace tarvik::model
