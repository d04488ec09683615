#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <mutex>
#include <optional>

namespace tarvik::model {

// One settings file: the shared file that the share program reads and writes too
// ($XDG_CONFIG_HOME/tarvik/shared.ini), or the application's own file ($XDG_CONFIG_HOME/tarvik/tarvik.ini).
// Nothing else in the code base opens a QSettings.
//
// The folder is kept at 0700 and the files at 0600 (tightened when they already exist): they hold
// the accounts and the push token.
//
// Keys are the system's own texts and are stored exactly as given: a "/" never opens a group and
// case is kept. Every write goes to disk at once. Every read of the shared file first picks up what
// another program may have written since the last read.
//
// Thread-safe: any method may be called from any thread. keyChanged is emitted on the thread the
// object lives on (the GUI thread), after the change, whatever thread made it (or re-read the file).
class Settings : public QObject {
    Q_OBJECT
  public:
    enum class Kind { shared, app };
    Q_ENUM(Kind)

    Settings(const QString& folder, Kind kind, QObject* parent = nullptr);
    ~Settings() override;

    // $XDG_CONFIG_HOME/tarvik (~/.config/tarvik).
    static QString defaultFolder();
    static QString fileName(Kind kind); // "shared.ini" or "tarvik.ini"

    // The process-wide files the composition root installed (nullptr before).
    static Settings* shared();
    static Settings* app();
    static void install(Settings* shared, Settings* app);

    Kind kind() const { return m_kind; }
    QString filePath() const { return m_path; }

    bool contains(const QString& key) const;
    // Text values; a number is given as its text; data and other kinds give nothing.
    std::optional<QString> text(const QString& key) const;
    // Data values only; a text stored under the key gives nothing.
    std::optional<QByteArray> data(const QString& key) const;
    // Whole numbers, also when written as text ("42"); anything else gives nothing.
    std::optional<qint64> integer(const QString& key) const;
    std::optional<double> number(const QString& key) const;
    // true/false, also "true"/"false" and "1"/"0" as text.
    std::optional<bool> flag(const QString& key) const;
    // Keys of the file, as the code wrote them.
    QStringList keys() const;

    void setText(const QString& key, const QString& value);
    void setData(const QString& key, const QByteArray& value);
    void setInteger(const QString& key, qint64 value);
    void setNumber(const QString& key, double value);
    void setFlag(const QString& key, bool value);
    void remove(const QString& key);

    // Re-reads the file and signals every key whose value another writer changed since this object
    // last saw it.
    void reload();

    // The on-disk spelling of a key, and back. Exposed for tests.
    static QString storedKey(const QString& key);
    static QString keyFromStored(const QString& stored);

  Q_SIGNALS:
    void keyChanged(const QString& key);

  private:
    QVariant read(const QString& key) const;
    void announce(const QString& key);
    void write(const QString& key, const std::optional<QVariant>& value);
    QHash<QString, QByteArray> snapshot() const;
    void takeForeignWrites();

    QString m_path;
    Kind m_kind;
    mutable std::mutex m_mutex;
    // The file as this object last saw it (at creation, its own writes and reload()), in a form
    // that compares alike whatever type the value came back as.
    QHash<QString, QByteArray> m_seen;
    // The file's bytes as this object last read or wrote them (null: no file then).
    QByteArray m_bytes;
};

} // namespace tarvik::model
