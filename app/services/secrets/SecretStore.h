#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace tarvik::services {

// The outcome of one secret read.
struct SecretRead {
    enum class Status {
        found,    // the item exists; `value` holds its bytes
        missing,  // no item under the key
        failed,   // the store refused or broke (locked, no service, access denied)
        timedOut, // no answer within the store's bounded wait; the item may well exist
    };
    Status status = Status::missing;
    QByteArray value;

    bool isFound() const { return status == Status::found; }
};

// The outcome of one secret write.
struct SecretWrite {
    enum class Status {
        stored,
        failed,     // refused or broken: the previous item is still there
        timedOut,   // no answer within the store's bounded wait: the write may still land later
        refused,    // the person turned down the store's own prompt: the previous item is still there
        notCreated, // there was no store to write to, and the person cancelled creating one
    };
    Status status = Status::failed;

    bool isStored() const { return status == Status::stored; }
    explicit operator bool() const { return isStored(); }
};

// A small synchronous store of secrets addressed by a key text: the system keychain in the
// application, an in-memory store in tests. Every call may come from any thread and returns within
// a bounded time.
class SecretStore {
  public:
    virtual ~SecretStore() = default;

    virtual SecretRead read(const QString& key) = 0;
    // Stores `value` under `key`, replacing an existing item in one step: when the write fails, the
    // previous item is still there; when it timed out, either item may be there.
    virtual SecretWrite write(const QString& key, const QByteArray& value) = 0;
    // Removes the item. True when no item is left (a missing item counts as removed).
    virtual bool remove(const QString& key) = 0;

    // Starts a write that waits for the store's answer however long the store's own prompt stays
    // open (a keyring that must first be created or unlocked asks the person for its password), and
    // returns at once; `answered` runs exactly once, on any thread, when the store has answered. The
    // default answers with write().
    using WriteAnswer = std::function<void(SecretWrite)>;
    virtual void writeWhenAnswered(const QString& key, const QByteArray& value, WriteAnswer answered) {
        answered(write(key, value));
    }
};

} // namespace tarvik::services
