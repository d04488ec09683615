#include "Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaType>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include <sys/stat.h>

namespace tarvik::model {

namespace {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A canonical form of a stored value: data stays data, everything else compares by its text, so a
// number written in this process and the same number read back from disk (as text) are alike.
QByteArray canonical(const QVariant& v) {
    if (!v.isValid())
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return QByteArrayLiteral("d:") + v.toByteArray();
    if (v.typeId() == QMetaType::QStringList)
        return QByteArrayLiteral("l:") + v.toStringList().join(QChar(u'\x1f')).toUtf8();
    return QByteArrayLiteral("t:") + v.toString().toUtf8();
}

bool isNumeric(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Sets the mode of an existing file or folder to `mode` when it differs; nothing when it is missing.
void keepToOwner(const QString& path, mode_t mode) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return;
    if ((info.st_mode & 07777) != mode)
        ::chmod(name.constData(), mode);
}

std::atomic<Settings*> g_shared{nullptr};
std::atomic<Settings*> g_app{nullptr};

} // namespace

Settings::Settings(const QString& folder, Kind kind, QObject* parent)
    : QObject(parent)
    , m_path(QDir(folder).filePath(fileName(kind)))
    , m_kind(kind) {
    // The files hold the push token and the accounts: the folder and the files are the user's alone,
    // also when an earlier run or another program made them readable to others. A missing folder is
    // made by the first write.
    keepToOwner(folder, 0700);
    keepToOwner(m_path, 0600);
    m_seen = snapshot();
    m_bytes = fileBytes(m_path);
}

// Qt keeps every settings file it has read in a cache shared by the process and decides from the
// file's size and modification time whether to read it again; another program's rewrite within a
// few milliseconds of the last read or write here can go unseen. The cache would keep the old
// values, a write of one of them would be skipped as changing nothing, a reload would announce
// nothing. The bytes tell; when they changed under the cache, the file's time is moved on so that
// Qt reads it again.
void Settings::takeForeignWrites() {
    const QByteArray bytes = fileBytes(m_path);
    if (bytes == m_bytes)
        return;
    m_bytes = bytes;
    QFile f(m_path);
    if (!f.open(QIODevice::ReadWrite))
        return;
    const QDateTime was = f.fileTime(QFileDevice::FileModificationTime);
    f.setFileTime(std::max(QDateTime::currentDateTimeUtc(), was.addMSecs(1)),
                  QFileDevice::FileModificationTime);
}

Settings::~Settings() = default;

QString Settings::defaultFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("tarvik"));
}

QString Settings::fileName(Kind kind) {
    return kind == Kind::shared ? QStringLiteral("shared.ini") : QStringLiteral("tarvik.ini");
}

Settings* Settings::shared() {
    return g_shared.load();
}

Settings* Settings::app() {
    return g_app.load();
}

void Settings::install(Settings* shared, Settings* app) {
    g_shared.store(shared);
    g_app.store(app);
}

// QSettings treats "/" and "\" as group separators; both (and the escape character itself) are
// percent-encoded so that a key is always one plain entry of the file.
QString Settings::storedKey(const QString& key) {
    QString out;
    out.reserve(key.size());
    for (const QChar c : key) {
        if (c == u'%')
            out += QStringLiteral("%25");
        else if (c == u'/')
            out += QStringLiteral("%2F");
        else if (c == u'\\')
            out += QStringLiteral("%5C");
        else
            out += c;
    }
    return out;
}

QString Settings::keyFromStored(const QString& stored) {
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored[i] == u'%' && i + 2 < stored.size()) {
            const QString code = stored.mid(i + 1, 2).toUpper();
            if (code == u"25" || code == u"2F" || code == u"5C") {
                out += code == u"25" ? QChar(u'%') : code == u"2F" ? QChar(u'/') : QChar(u'\\');
                i += 2;
                continue;
            }
        }
        out += stored[i];
    }
    return out;
}

QVariant Settings::read(const QString& key) const {
    if (key.isEmpty())
        return {};
    std::lock_guard lock(m_mutex);
    // A fresh QSettings re-reads the file when it changed on disk since the last read in this process.
    QSettings s(m_path, QSettings::IniFormat);
    return s.value(storedKey(key));
}

void Settings::write(const QString& key, const std::optional<QVariant>& value) {
    if (key.isEmpty())
        return;
    {
        std::lock_guard lock(m_mutex);
        const QString folder = QFileInfo(m_path).path();
        if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
            keepToOwner(folder, 0700);
        takeForeignWrites();
        QSettings s(m_path, QSettings::IniFormat);
        const QString stored = storedKey(key);
        // A write that changes nothing leaves the file alone: each write of the file waits for
        // the disk, and the start of the program sets several keys to the values they have.
        const bool unchanged = value ? s.contains(stored) && canonical(s.value(stored)) == canonical(*value)
                                     : !s.contains(stored);
        if (!unchanged) {
            if (value)
                s.setValue(stored, *value);
            else
                s.remove(stored);
            s.sync();
            m_bytes = fileBytes(m_path);
        }
        keepToOwner(m_path, 0600); // a file QSettings made is readable to others
        if (value)
            m_seen.insert(key, canonical(*value));
        else
            m_seen.remove(key);
    }
    announce(key);
}

void Settings::announce(const QString& key) {
    // Receivers on the object's own thread (the GUI thread) hear it there, whatever thread wrote:
    // also those connected without a context object, which a queued connection would not reach.
    if (QThread::currentThread() == thread()) {
        Q_EMIT keyChanged(key);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, key] { Q_EMIT keyChanged(key); }, Qt::QueuedConnection);
}

QHash<QString, QByteArray> Settings::snapshot() const {
    QHash<QString, QByteArray> out;
    QSettings s(m_path, QSettings::IniFormat);
    const QStringList stored = s.allKeys();
    for (const QString& k : stored)
        out.insert(keyFromStored(k), canonical(s.value(k)));
    return out;
}

bool Settings::contains(const QString& key) const {
    return read(key).isValid();
}

std::optional<QString> Settings::text(const QString& key) const {
    const QVariant v = read(key);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (isNumeric(v) || v.typeId() == QMetaType::Bool)
        return v.toString();
    return std::nullopt;
}

std::optional<QByteArray> Settings::data(const QString& key) const {
    const QVariant v = read(key);
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return std::nullopt;
}

std::optional<qint64> Settings::integer(const QString& key) const {
    const QVariant v = read(key);
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e18)
            return static_cast<qint64>(d);
        return std::nullopt;
    }
    if (isNumeric(v) || v.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

std::optional<double> Settings::number(const QString& key) const {
    const QVariant v = read(key);
    if (isNumeric(v) || v.typeId() == QMetaType::QString) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    return std::nullopt;
}

std::optional<bool> Settings::flag(const QString& key) const {
    const QVariant v = read(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString || isNumeric(v)) {
        const QString t = v.toString().trimmed().toLower();
        if (t == u"true" || t == u"1")
            return true;
        if (t == u"false" || t == u"0")
            return false;
    }
    return std::nullopt;
}

QStringList Settings::keys() const {
    std::lock_guard lock(m_mutex);
    QSettings s(m_path, QSettings::IniFormat);
    QStringList out;
    for (const QString& k : s.allKeys())
        out.append(keyFromStored(k));
    return out;
}

void Settings::setText(const QString& key, const QString& value) {
    write(key, QVariant(value));
}
void Settings::setData(const QString& key, const QByteArray& value) {
    write(key, QVariant(value));
}
void Settings::setInteger(const QString& key, qint64 value) {
    write(key, QVariant(value));
}
void Settings::setNumber(const QString& key, double value) {
    write(key, QVariant(value));
}
void Settings::setFlag(const QString& key, bool value) {
    write(key, QVariant(value));
}
void Settings::remove(const QString& key) {
    write(key, std::nullopt);
}

void Settings::reload() {
    QStringList changed;
    {
        std::lock_guard lock(m_mutex);
        takeForeignWrites();
        const auto now = snapshot();
        for (auto it = now.cbegin(); it != now.cend(); ++it) {
            const auto old = m_seen.constFind(it.key());
            if (old == m_seen.cend() || *old != it.value())
                changed.append(it.key());
        }
        for (auto it = m_seen.cbegin(); it != m_seen.cend(); ++it)
            if (!now.contains(it.key()))
                changed.append(it.key());
        m_seen = now;
    }
    for (const QString& key : changed)
        announce(key);
}

} // namespace tarvik::model
