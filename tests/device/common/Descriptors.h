#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarvik::testing {

// Descriptors this process holds open without close-on-exec, as the web engine's sockets and
// storage files are in the program: none of them may reach a child the program starts.
class LeakedDescriptors {
  public:
    explicit LeakedDescriptors(const QString& file) {
        m_file = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT, 0600);
        ::socketpair(AF_UNIX, SOCK_STREAM, 0, m_sockets);
        for (const int fd : {m_file, m_sockets[0], m_sockets[1]})
            m_targets << targetOf(QStringLiteral("/proc/self/fd/") + QString::number(fd));
    }
    ~LeakedDescriptors() {
        for (const int fd : {m_file, m_sockets[0], m_sockets[1]})
            if (fd >= 0)
                ::close(fd);
    }
    LeakedDescriptors(const LeakedDescriptors&) = delete;
    LeakedDescriptors& operator=(const LeakedDescriptors&) = delete;

    bool valid() const { return m_file >= 0 && m_sockets[0] >= 0 && !m_targets.contains(QString()); }
    // What each of them names ("/tmp/…/leak", "socket:[…]").
    const QStringList& targets() const { return m_targets; }

    // What the link `link` holds, as it is.
    static QString targetOf(const QString& link) {
        char buffer[4096];
        const ssize_t n = ::readlink(QFile::encodeName(link).constData(), buffer, sizeof buffer);
        return n > 0 ? QString::fromLocal8Bit(buffer, static_cast<qsizetype>(n)) : QString();
    }

  private:
    int m_file = -1;
    int m_sockets[2] = {-1, -1};
    QStringList m_targets;
};

// The processes below this one: its children, theirs, and so on.
inline std::vector<pid_t> descendants() {
    std::vector<pid_t> found{::getpid()};
    for (std::size_t grown = 1; grown;) {
        grown = 0;
        for (const QString& entry :
             QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const pid_t pid = static_cast<pid_t>(entry.toInt(&number));
            if (!number || std::find(found.begin(), found.end(), pid) != found.end())
                continue;
            QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            // "pid (name) state ppid ...": the name may hold spaces and parentheses.
            const QByteArray line = stat.readAll();
            const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (rest.size() > 1 && std::find(found.begin(), found.end(), rest[1].toInt()) != found.end()) {
                found.push_back(pid);
                ++grown;
            }
        }
    }
    found.erase(found.begin());
    return found;
}

// What each open descriptor of `pid` names, by number.
inline std::vector<std::pair<int, QString>> descriptorsOf(pid_t pid) {
    std::vector<std::pair<int, QString>> out;
    const QString folder = QStringLiteral("/proc/") + QString::number(pid) + QStringLiteral("/fd");
    for (const QString& entry : QDir(folder).entryList(QDir::System | QDir::NoDotAndDotDot))
        out.emplace_back(entry.toInt(), LeakedDescriptors::targetOf(folder + QLatin1Char('/') + entry));
    return out;
}

} // namespace tarvik::testing
