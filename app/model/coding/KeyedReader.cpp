#include "CodingJSON.h"
#include "JSONTape.h"
#include "ReadingSupport.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace tarvik::model {

using namespace reading;

// --- KeyedReader -------------------------------------------------------------------------------------

KeyedReader::KeyedReader(const void* value, const detail::JSONTape* tape, const DecoderOptions& options,
                         PathNode node)
    : m_object(tape ? value : static_cast<const void*>(&boostValue(value).get_object()))
    , m_value(value)
    , m_tape(tape)
    , m_options(&options)
    , m_node(node) {}

ValueReader KeyedReader::asValue() const {
    // Readers made by ValueReader::object() know their value; a reader made over a bare object has none.
    if (!m_value)
        fail(DecodingError::Kind::dataCorrupted, "The object has no value of its own to read.");
    return ValueReader(m_value, m_tape, *m_options, m_node);
}

const boost::json::object& KeyedReader::json() const {
    if (m_tape)
        return m_tape->copy(tapeWord(m_object), depthLeftAt(*m_options, m_node)).get_object();
    const auto& object = *static_cast<const boost::json::object*>(m_object);
    if (m_options->maxDepth)
        requireDepthAtMost(object, depthLeftAt(*m_options, m_node), m_node);
    return object;
}

namespace {

bool asciiUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool asciiLower(char c) {
    return c >= 'a' && c <= 'z';
}
bool asciiLetter(char c) {
    return asciiUpper(c) || asciiLower(c);
}

// Compares a member name, converted from snake_case, with a converted record key, without allocating:
// the conversion of convertFromSnakeCase, streamed.
bool convertedEquals(std::string_view member, std::string_view target) {
    if (hasNoUnderscore(member))
        return member == target;
    const auto first = member.find_first_not_of('_');
    if (first == std::string_view::npos)
        return member == target;
    const auto last = member.find_last_not_of('_');
    const std::string_view middle = member.substr(first, last - first + 1);
    if (hasNoUnderscore(middle)) // a single piece stays as it is
        return member == target;
    const std::string_view lead = member.substr(0, first);
    const std::string_view trail = member.substr(last + 1);
    if (target.size() < lead.size() + trail.size() || target.substr(0, lead.size()) != lead ||
        target.substr(target.size() - trail.size()) != trail)
        return false;
    const std::string_view body = target.substr(lead.size(), target.size() - lead.size() - trail.size());

    std::size_t out = 0;
    bool firstPiece = true;
    char previous = '\0';
    bool inPiece = false;
    for (char c : middle) {
        if (c == '_') {
            if (inPiece)
                firstPiece = false;
            inPiece = false;
            continue;
        }
        if (!inPiece) {
            previous = '\0';
            inPiece = true;
        }
        char converted = c;
        if (firstPiece) {
            if (asciiUpper(c))
                converted = static_cast<char>(c - 'A' + 'a');
        } else if (asciiLower(c) && !asciiLetter(previous)) {
            converted = static_cast<char>(c - 'a' + 'A');
        } else if (asciiUpper(c) && asciiLetter(previous)) {
            converted = static_cast<char>(c - 'A' + 'a');
        }
        previous = c;
        if (out >= body.size() || body[out] != converted)
            return false;
        ++out;
    }
    return out == body.size();
}

} // namespace

namespace {

const boost::json::object& boostObject(const void* object) {
    return *static_cast<const boost::json::object*>(object);
}

// Whether the `n` bytes at `a` and at `b` are the same, looking at those bytes only, eight or four at
// a time: member names and keys are short, and a call to compare them costs more than the compare.
[[gnu::always_inline]] inline bool sameBytes(const char* a, const char* b, std::size_t n) {
    if (n >= 8) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        for (; n > 8; a += 8, b += 8, n -= 8) {
            std::memcpy(&x, a, 8);
            std::memcpy(&y, b, 8);
            if (x != y)
                return false;
        }
        std::memcpy(&x, a + n - 8, 8);
        std::memcpy(&y, b + n - 8, 8);
        return x == y;
    }
    if (n >= 4) {
        std::uint32_t x0 = 0;
        std::uint32_t y0 = 0;
        std::uint32_t x1 = 0;
        std::uint32_t y1 = 0;
        std::memcpy(&x0, a, 4);
        std::memcpy(&y0, b, 4);
        std::memcpy(&x1, a + n - 4, 4);
        std::memcpy(&y1, b + n - 4, 4);
        return x0 == y0 && x1 == y1;
    }
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

[[gnu::always_inline]] inline bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sameBytes(a.data(), b.data(), a.size());
}

// The last member of an object on the tape spelled `name`, from the member whose name word is `from`:
// a name that comes twice reads with its last value.
const std::uint64_t* lastNamed(const JSONTape& tape, const std::uint64_t* from, std::string_view name) {
    const std::uint64_t* found = nullptr;
    for (const auto* m = from; !JSONTape::closes(m); m = tape.after(m + 1))
        if (tape.text(m) == name)
            found = m + 1;
    return found;
}

} // namespace

void KeyedReader::summarise() const {
    m_summarised = true;
    if (!m_tape) {
        for (const auto& member : boostObject(m_object)) {
            const std::string_view name(member.key().data(), member.key().size());
            addSignature(signatureOf(name));
            m_snakeCaseMembers = m_snakeCaseMembers || !hasNoUnderscore(name);
        }
        return;
    }
    // The names met so far with their signatures: a name is compared only with those of its own.
    // Past the kept names, the names met so far are in a hash set, so that the look stays linear
    // in the number of members.
    std::size_t count = 0;
    const auto* object = tapeWord(m_object);
    const std::size_t members = m_tape->count(object);
    const bool keeps = members <= kKeptNames;
    std::unordered_set<std::string_view> seen;
    if (!keeps)
        seen.reserve(members);
    for (const auto* m = JSONTape::first(object); !JSONTape::closes(m); m = m_tape->after(m + 1), ++count) {
        const auto name = m_tape->text(m);
        const unsigned signature = signatureOf(name);
        if (!m_repeatedNames) {
            if (!keeps) {
                m_repeatedNames = !seen.insert(name).second;
            } else if (mayHaveSignature(signature)) {
                for (std::size_t i = 0; i < count && !m_repeatedNames; ++i)
                    m_repeatedNames = m_nameSignatures[i] == signature &&
                                      sameText(m_tape->text(m_tape->word(m_nameWords[i])), name);
            }
        }
        if (keeps) {
            m_nameWords[count] = m_tape->indexOf(m);
            m_nameSignatures[count] = static_cast<std::uint8_t>(signature);
            if (!hasNoUnderscore(name))
                m_snakeCaseNames |= std::uint64_t{1} << count;
        } else {
            m_snakeCaseMembers = m_snakeCaseMembers || !hasNoUnderscore(name);
        }
        addSignature(signature);
    }
    if (keeps) {
        m_keptNames = static_cast<std::uint8_t>(count);
        m_snakeCaseMembers = m_snakeCaseNames != 0;
    }
}

const void* KeyedReader::findExact(std::string_view key, std::string_view* memberName) const {
    if (m_tape) {
        // The object is looked over first: the cursor and the signatures hold only while every name is
        // there once.
        if (!m_summarised)
            summarise();
        const unsigned signature = signatureOf(key);
        return mayHaveSignature(signature) ? findExactInTape(key, signature, memberName) : nullptr;
    }
    // Member names are unique in a parsed object, so the member at the cursor, when it has the name,
    // is the one a search would find.
    const auto& object = boostObject(m_object);
    const std::size_t size = object.size();
    const boost::json::key_value_pair* found = nullptr;
    if (m_cursor < size) {
        const auto& member = object.begin()[m_cursor];
        if (std::string_view(member.key().data(), member.key().size()) == key) {
            ++m_cursor;
            found = &member;
        }
    }
    if (!found) {
        if (!m_summarised)
            summarise();
        if (!mayHaveSignature(signatureOf(key)))
            return nullptr;
        const auto it = object.find(key);
        if (it == object.end())
            return nullptr;
        m_cursor = static_cast<std::uint32_t>(it - object.begin()) + 1;
        found = &*it;
    }
    if (memberName)
        *memberName = {found->key().data(), found->key().size()};
    return &found->value();
}

const void* KeyedReader::findExactInTape(std::string_view key, unsigned signature,
                                         std::string_view* memberName) const {
    const auto* object = tapeWord(m_object);
    if (m_repeatedNames) {
        const auto* value = lastNamed(*m_tape, JSONTape::first(object), key);
        if (value && memberName)
            *memberName = m_tape->text(value - 1);
        return value;
    }
    if (m_keptNames) {
        // From the cursor to the end, then from the start to the cursor, among the names of the key's
        // signature.
        const std::size_t count = m_keptNames;
        for (std::size_t k = 0, i = m_cursor; k < count; ++k, ++i) {
            if (i == count)
                i = 0;
            if (m_nameSignatures[i] != signature)
                continue;
            const auto* m = m_tape->word(m_nameWords[i]);
            const auto name = m_tape->text(m);
            if (sameText(name, key)) {
                m_cursor = static_cast<std::uint32_t>(i + 1);
                if (memberName)
                    *memberName = name;
                return m + 1;
            }
        }
        return nullptr;
    }
    const auto* cursor = m_cursor ? m_tape->word(m_cursor) : JSONTape::first(object);
    const auto* m = cursor;
    // From the cursor to the end, then from the start to the cursor.
    for (bool wrapped = false;;) {
        if (JSONTape::closes(m)) {
            if (wrapped)
                return nullptr;
            wrapped = true;
            m = JSONTape::first(object);
        }
        if (wrapped && m == cursor)
            return nullptr;
        if (m_tape->text(m) == key) {
            m_cursor = m_tape->indexOf(m_tape->after(m + 1));
            if (memberName)
                *memberName = m_tape->text(m);
            return m + 1;
        }
        m = m_tape->after(m + 1);
    }
}

const void* KeyedReader::findConvertedInTape(std::string_view target, std::string_view* memberName) const {
    const auto* object = tapeWord(m_object);
    if (m_keptNames) {
        // In the object's order, the names that hold an underscore and those of the target's signature.
        const auto signature = static_cast<std::uint8_t>(signatureOf(target));
        for (std::size_t i = 0; i < m_keptNames; ++i) {
            const bool snakeCase = (m_snakeCaseNames >> i & 1U) != 0;
            if (!snakeCase && m_nameSignatures[i] != signature)
                continue;
            const auto* m = m_tape->word(m_nameWords[i]);
            const auto name = m_tape->text(m);
            if (snakeCase ? convertedEquals(name, target) : sameText(name, target)) {
                if (memberName)
                    *memberName = name;
                return m_repeatedNames ? lastNamed(*m_tape, m, name) : m + 1;
            }
        }
        return nullptr;
    }
    for (const auto* m = JSONTape::first(object); !JSONTape::closes(m); m = m_tape->after(m + 1)) {
        const auto name = m_tape->text(m);
        if (hasNoUnderscore(name) && name != target)
            continue;
        if (convertedEquals(name, target)) {
            if (memberName)
                *memberName = name;
            // The first place of a name is where a parsed object keeps it, with its last value.
            return m_repeatedNames ? lastNamed(*m_tape, m, name) : m + 1;
        }
    }
    return nullptr;
}

namespace {

// The converted form of a record key written in snake_case. Records ask for the same few such keys
// for every object of their kind, so the last few conversions are kept; the text stays valid until
// eight other keys have been converted on this thread.
std::string_view convertedRecordKey(std::string_view key) {
    struct Kept {
        std::string key;
        std::string converted;
    };
    thread_local std::array<Kept, 8> kept;
    thread_local std::size_t next = 0;
    for (const auto& k : kept)
        if (!k.key.empty() && k.key == key)
            return k.converted;
    auto& slot = kept[next++ % kept.size()];
    slot.key.assign(key);
    slot.converted = convertFromSnakeCase(key);
    return slot.converted;
}

} // namespace

std::optional<std::string_view> KeyedReader::conversionTarget(std::string_view key) const {
    if (!m_options->convertKeys)
        return std::nullopt;
    // A key without an underscore is its own converted form; a member can then match it only by
    // converting, which needs an underscore in the member's name. Most objects have none, and most
    // absent keys are then known absent without a scan.
    if (!m_summarised)
        summarise();
    const bool plainKey = hasNoUnderscore(key);
    if (plainKey && !m_snakeCaseMembers)
        return std::nullopt;
    const std::string_view converted = plainKey ? key : convertedRecordKey(key);
    const std::string_view target = converted.empty() ? key : converted;
    // Only a name spelled as the converted key, or one holding an underscore, can match it.
    if (!m_snakeCaseMembers && !mayHaveSignature(signatureOf(target)))
        return std::nullopt;
    return target;
}

const void* KeyedReader::locateInTape(std::string_view key, std::string_view* memberName) const {
    // The same steps as below, each once.
    if (!m_summarised)
        summarise();
    if (const unsigned signature = signatureOf(key); mayHaveSignature(signature))
        if (const void* value = findExactInTape(key, signature, memberName))
            return value;
    const std::optional<std::string_view> target = conversionTarget(key);
    return target ? findConvertedInTape(*target, memberName) : nullptr;
}

void RecordKeys::add(std::string_view key, bool exactOnly) {
    const std::size_t i = m_size++;
    m_keys.push_back(key);
    m_targets.emplace_back();
    m_bySignature[KeyedReader::signatureOf(key)] |= std::uint64_t{1} << i;
    if (exactOnly)
        return;
    m_converted |= std::uint64_t{1} << i;
    if (hasNoUnderscore(key)) {
        m_targets[i].assign(key);
        return;
    }
    // As conversionTarget: a key whose conversion is empty is its own target.
    m_targets[i] = convertFromSnakeCase(key);
    if (m_targets[i].empty())
        m_targets[i].assign(key);
    m_targetBySignature.resize(128);
    m_targetBySignature[KeyedReader::signatureOf(m_targets[i])] |= std::uint64_t{1} << i;
    m_snakeKeys = true;
}

namespace {

// Records of no more keys than this read them by lookups (see locateKeys).
constexpr std::size_t kFewKeys = 2;

} // namespace

void KeyedReader::locateKeys(const RecordKeys& keys, const void** found) const {
    const std::size_t size = keys.m_size;
    // Once an object has been looked over for lookups, or where it has many more members than the
    // record has keys, a lookup of each key costs less than a pass over all the names. So does a record
    // of a key or two: its pass would find nothing that a later read of the same object could use (a
    // payload's peeks, then its kind), where the look-over for its lookups is made once for all.
    const auto* object = m_tape ? tapeWord(m_object) : nullptr;
    if (!m_tape || m_summarised || size <= kFewKeys || m_tape->count(object) > 2 * size + 4) {
        std::fill_n(found, size, notLocated());
        return;
    }
    // What locateInTape finds for each key, all in one pass over the names: the member spelled as the
    // key, with the last value of a name that comes twice; failing that, with key conversion on, the
    // first name in the object's order that converts to the key's target, with that name's last value.
    std::fill_n(found, size, nullptr);
    const bool convert = m_options->convertKeys;
    // Set only where convertedKeys has the key's bit: left as they are made, not cleared.
    std::array<const std::uint64_t*, RecordKeys::kMaxKeys> converted;
    std::array<const std::uint64_t*, RecordKeys::kMaxKeys> convertedNames; // the name's word
    std::uint64_t convertedKeys = 0;
    for (const auto* m = JSONTape::first(object); !JSONTape::closes(m); m = m_tape->after(m + 1)) {
        const auto name = m_tape->text(m);
        const unsigned signature = signatureOf(name);
        for (std::uint64_t bits = keys.m_bySignature[signature]; bits != 0; bits &= bits - 1) {
            const auto i = static_cast<std::size_t>(std::countr_zero(bits));
            if (sameText(keys.m_keys[i], name))
                found[i] = m + 1; // and on: a record may list a key twice (one field read, one written)
        }
        if (!convert)
            continue;
        std::uint64_t matches = 0;
        if (!hasNoUnderscore(name)) {
            for (std::uint64_t bits = keys.m_converted; bits != 0; bits &= bits - 1) {
                const auto i = static_cast<std::size_t>(std::countr_zero(bits));
                if (convertedEquals(name, keys.m_targets[i]))
                    matches |= std::uint64_t{1} << i;
            }
        } else if (keys.m_snakeKeys) {
            for (std::uint64_t bits = keys.m_targetBySignature[signature]; bits != 0; bits &= bits - 1) {
                const auto i = static_cast<std::size_t>(std::countr_zero(bits));
                if (sameText(keys.m_targets[i], name))
                    matches |= std::uint64_t{1} << i;
            }
        }
        for (; matches != 0; matches &= matches - 1) {
            const auto i = static_cast<std::size_t>(std::countr_zero(matches));
            const std::uint64_t bit = std::uint64_t{1} << i;
            if ((convertedKeys & bit) == 0) {
                convertedKeys |= bit;
                convertedNames[i] = m;
                converted[i] = m + 1;
            } else if (sameText(m_tape->text(convertedNames[i]), name)) {
                converted[i] = m + 1;
            }
        }
    }
    for (; convertedKeys != 0; convertedKeys &= convertedKeys - 1) {
        const auto i = static_cast<std::size_t>(std::countr_zero(convertedKeys));
        if (!found[i])
            found[i] = converted[i];
    }
}

QByteArray KeyedReader::joinedUtf8(std::span<const std::optional<std::string_view>> parts) const {
    return m_tape ? m_tape->packedUtf8(parts) : detail::joinedUtf8(parts);
}

const void* KeyedReader::locate(std::string_view key, std::string_view* memberName) const {
    if (m_tape)
        return locateInTape(key, memberName);
    // Exact spelling first: the common case, and the only rule without key conversion.
    if (const void* value = findExact(key, memberName))
        return value;
    const std::optional<std::string_view> converted = conversionTarget(key);
    if (!converted)
        return nullptr;
    const std::string_view target = *converted;
    for (const auto& member : boostObject(m_object)) {
        const std::string_view name(member.key().data(), member.key().size());
        if (hasNoUnderscore(name) && name != target)
            continue;
        if (convertedEquals(name, target)) {
            if (memberName)
                *memberName = name;
            return &member.value();
        }
    }
    return nullptr;
}

const void* KeyedReader::locatePresent(std::string_view key) const {
    const void* v = m_tape ? locateInTape(key, nullptr) : locate(key);
    if (!v)
        return nullptr;
    const bool null = m_tape ? tapeKind(v) == 'n' : boostValue(v).is_null();
    return null ? nullptr : v;
}

const boost::json::value* KeyedReader::findMember(std::string_view key, std::string_view* memberName) const {
    const void* v = locate(key, memberName);
    if (!v)
        return nullptr;
    const std::size_t left = depthLeftAt(*m_options, m_node);
    if (!m_tape) {
        if (m_options->maxDepth)
            requireDepthAtMost(boostValue(v), left - std::min<std::size_t>(left, 1), m_node);
        return &boostValue(v);
    }
    return &m_tape->copy(tapeWord(v), left == SIZE_MAX ? left : left - std::min<std::size_t>(left, 1));
}

QString KeyedReader::nameText(std::string_view name) const {
    return textOf(m_tape, name);
}

std::size_t KeyedReader::sizeHint() const {
    return m_tape ? m_tape->count(tapeWord(m_object)) : boostObject(m_object).size();
}

void KeyedReader::forEachMember(FunctionRef<void(std::string_view, const ValueReader&)> visit) const {
    const auto member = [&](std::string_view name, const void* value) {
        visit(name, ValueReader(value, m_tape, *m_options, PathNode{&m_node, name, 0, PathNode::Type::key}));
    };
    if (!m_tape) {
        for (const auto& m : boostObject(m_object))
            member(std::string_view(m.key().data(), m.key().size()), &m.value());
        return;
    }
    if (!m_summarised)
        summarise();
    if (!m_repeatedNames) {
        forEachMemberAsGiven(visit);
        return;
    }
    const auto* object = tapeWord(m_object);
    // A name that comes twice is visited once, in its first place, with its last value: the last
    // value of every name first, then the names in order, each the first time it comes.
    std::unordered_map<std::string_view, const std::uint64_t*> last;
    last.reserve(m_tape->count(object));
    for (const auto* m = JSONTape::first(object); !JSONTape::closes(m); m = m_tape->after(m + 1))
        last.insert_or_assign(m_tape->text(m), m + 1);
    for (const auto* m = JSONTape::first(object); !JSONTape::closes(m); m = m_tape->after(m + 1)) {
        const auto it = last.find(m_tape->text(m));
        if (it == last.end() || !it->second)
            continue; // visited in its first place
        const auto* value = std::exchange(it->second, nullptr);
        member(it->first, value);
    }
}

void KeyedReader::forEachMemberAsGiven(FunctionRef<void(std::string_view, const ValueReader&)> visit) const {
    if (!m_tape) {
        forEachMember(visit);
        return;
    }
    for (const auto* m = JSONTape::first(tapeWord(m_object)); !JSONTape::closes(m);
         m = m_tape->after(m + 1)) {
        const auto name = m_tape->text(m);
        visit(name, ValueReader(m + 1, m_tape, *m_options, PathNode{&m_node, name, 0, PathNode::Type::key}));
    }
}

std::optional<ValueReader> KeyedReader::find(std::string_view key) const {
    const void* v = locate(key);
    if (!v)
        return std::nullopt;
    return child(v, key);
}

ValueReader KeyedReader::at(std::string_view key) const {
    const void* v = locate(key);
    if (!v)
        fail(DecodingError::Kind::keyNotFound, "No value associated with key \"" + std::string(key) + "\".");
    return child(v, key);
}

KeyedReader KeyedReader::nested(std::string_view key) const {
    return at(key).object();
}

void KeyedReader::fail(DecodingError::Kind kind, std::string description) const {
    throw DecodingError(kind, codingPath(), std::move(description));
}

} // namespace tarvik::model
