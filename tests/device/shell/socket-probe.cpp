// A small program the shell tests run inside the sandbox (and outside it, to show the fixture
// works): it tries one way to a Unix socket and prints "ok" or where it failed.
//
//   socket-probe abstract NAME     connect to the abstract socket NAME
//   socket-probe path PATH         connect to the socket file PATH
//   socket-probe pair stream|seqpacket|dgram
//   socket-probe inet              make an internet socket
//   socket-probe x32               make a Unix socket through the x32 numbers (x86-64 only)
//   socket-probe bind NAME         bind a joined pair's socket to the abstract name NAME
//   socket-probe autobind          have the kernel name a joined pair's socket
//   socket-probe passcred          pass credentials on a joined pair's socket
//   socket-probe listen            bind an internet socket on the loopback address and listen
//   socket-probe route             open a netlink routing socket and bind it
//   socket-probe diag              open the netlink socket that dumps the host's sockets
//   socket-probe unshare           make a new user namespace
//   socket-probe clone             start a child in a new network namespace
//   socket-probe clone3            call clone3
//   socket-probe setns             enter a namespace
//   socket-probe thread            start a thread and a child process

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/sched.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int failed(const char* step) {
    std::printf("%s: %s\n", step, std::strerror(errno));
    return 1;
}

int connectTo(const std::string& name, bool abstract) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return failed("socket");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (name.size() + offset >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return failed("connect");
    }
    std::memcpy(address.sun_path + offset, name.data(), name.size());
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.size() + (abstract ? 0 : 1));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0)
        return failed("connect");
    ::close(fd);
    std::printf("ok\n");
    return 0;
}

int ok() {
    std::printf("ok\n");
    return 0;
}

int bindPair(const std::string& name, bool kernelPicks) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        return failed("socketpair");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), std::min(name.size(), sizeof address.sun_path - 1));
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + (kernelPicks ? 0 : 1 + name.size()));
    if (::bind(pair[0], reinterpret_cast<const sockaddr*>(&address), length) != 0)
        return failed("bind");
    return ok();
}

void* nothing(void*) {
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::string mode = argv[1];
    const std::string target = argc > 2 ? argv[2] : "";
    if (mode == "abstract" || mode == "path")
        return connectTo(target, mode == "abstract");
    if (mode == "pair") {
        const int type = target == "dgram"       ? SOCK_DGRAM
                         : target == "seqpacket" ? SOCK_SEQPACKET
                                                 : SOCK_STREAM;
        int pair[2];
        if (::socketpair(AF_UNIX, type, 0, pair) != 0)
            return failed("socketpair");
        std::printf("ok\n");
        return 0;
    }
    if (mode == "inet") {
        if (::socket(AF_INET, SOCK_STREAM, 0) < 0)
            return failed("socket");
        std::printf("ok\n");
        return 0;
    }
    if (mode == "bind" || mode == "autobind")
        return bindPair(target, mode == "autobind");
    if (mode == "passcred") {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
            return failed("socketpair");
        const int on = 1;
        if (::setsockopt(pair[0], SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0)
            return failed("setsockopt");
        return ok();
    }
    if (mode == "listen") {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return failed("bind");
        if (::listen(fd, 1) != 0)
            return failed("listen");
        return ok();
    }
    if (mode == "route" || mode == "diag") {
        const int fd = ::socket(AF_NETLINK, SOCK_RAW, mode == "route" ? NETLINK_ROUTE : NETLINK_SOCK_DIAG);
        if (fd < 0)
            return failed("socket");
        sockaddr_nl address{};
        address.nl_family = AF_NETLINK;
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return failed("bind");
        return ok();
    }
    if (mode == "unshare") {
        if (::unshare(CLONE_NEWUSER) != 0)
            return failed("unshare");
        return ok();
    }
    if (mode == "clone") {
        const long pid = ::syscall(SYS_clone, CLONE_NEWNET | SIGCHLD, 0, 0, 0, 0);
        if (pid < 0)
            return failed("clone");
        if (pid == 0)
            ::_exit(0);
        ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
        return ok();
    }
    if (mode == "clone3") {
        clone_args args{};
        args.exit_signal = SIGCHLD;
        const long pid = ::syscall(SYS_clone3, &args, sizeof args);
        if (pid < 0)
            return failed("clone3");
        if (pid == 0)
            ::_exit(0);
        ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
        return ok();
    }
    if (mode == "setns") {
        const int fd = ::open("/proc/self/ns/net", O_RDONLY);
        if (fd < 0)
            return failed("open");
        if (::setns(fd, 0) != 0)
            return failed("setns");
        return ok();
    }
    if (mode == "thread") {
        pthread_t thread;
        if (::pthread_create(&thread, nullptr, nothing, nullptr) != 0)
            return failed("pthread_create");
        ::pthread_join(thread, nullptr);
        const pid_t pid = ::fork();
        if (pid < 0)
            return failed("fork");
        if (pid == 0)
            ::_exit(0);
        ::waitpid(pid, nullptr, 0);
        return ok();
    }
#if defined(__x86_64__)
    if (mode == "x32") {
        const long fd = ::syscall(0x40000000L | __NR_socket, AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return failed("x32");
        std::printf("ok\n");
        return 0;
    }
#endif
    return 2;
}
