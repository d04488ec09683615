#pragma once

#include "ExperienceRecords.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tarvik::api {
class APIService;
}

namespace tarvik::scene::experience {

// A fault of the cache itself (domain "AssetExperienceCache"): 1 an entry point other than
// "index.html", 2 a download whose digest is not the manifest's, 3 nowhere to keep a verified
// download.
class ExperienceCacheError : public std::runtime_error {
  public:
    enum Code { unsafeEntrypoint = 1, checksumMismatch = 2, unavailable = 3 };
    explicit ExperienceCacheError(Code code);
    Code code() const { return m_code; }
    static QString domain() { return QStringLiteral("AssetExperienceCache"); }

  private:
    Code m_code;
};

// The folder name of an experience id: every user-perceived character that is not a letter or a
// number (in any script) becomes one "_" ("tarvik/todolist" → "tarvik_todolist").
QString experienceKey(const QString& experienceId);
// Whether a digest text may name a folder: 64 lower-case hexadecimal digits.
bool isDigestName(const QString& text);
// The lower-case hexadecimal SHA-256 of the bytes.
QString sha256Hex(const QByteArray& bytes);

// Where a cached bundle is: its entry file and the folder it may read.
struct CachedExperience {
    QString entryFile;
    QString versionDirectory;
    bool operator==(const CachedExperience&) const = default;
};

// The verified bundles of the server's experiences on disk, under
// "<root>/AssetExperiences/<key>/<sha256>/index.html" with "<key>/current.json" naming the bundle in
// use. Every download is checked against the manifest's SHA-256 digest before anything is written;
// the entry file is complete before current.json points at it. Folders are the user's alone (0700)
// and files are written whole (a temporary file, then a rename). Main thread only.
class ExperienceCache {
  public:
    // `root` is the application's data folder; an empty root means there is none (nothing is cached).
    ExperienceCache(api::APIService& api, QString root);
    // The application's data folder of this user.
    static QString defaultRoot();
    QString root() const { return m_root; }

    // The experience's folder, or none without a root. Creates and reads nothing.
    std::optional<QString> experienceCacheDirectory(const QString& experienceId) const;
    // The bundle in use, without the network; none for any fault.
    std::optional<CachedExperience> loadCachedExperience(const QString& experienceId) const;
    // Brings the cache in line with the server's manifest: true when a new bundle was downloaded and
    // installed, false when the cache held it already. Throws the API's errors and ExperienceCacheError.
    // Refreshes of one experience asked for while one runs share it.
    QCoro::Task<bool> ensureCachedExperience(QString experienceId);

  private:
    struct Flight {
        bool done = false;
        bool changed = false;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };
    struct FlightAwaiter {
        std::shared_ptr<Flight> flight;
        bool await_ready() const noexcept { return flight->done; }
        void await_suspend(std::coroutine_handle<> h) { flight->waiters.push_back(h); }
        void await_resume() const {}
    };
    QCoro::Task<bool> refresh(QString experienceId);
    std::optional<CachedAssetExperienceManifest> readRecord(const QString& directory) const;

    api::APIService& m_api;
    QString m_root;
    QHash<QString, std::shared_ptr<Flight>> m_flights;
    // Gone with the cache: a refresh that resumes after it touches none of its members.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

} // namespace tarvik::scene::experience
