// A small program the shell tests run inside the sandbox (and outside it, to show the fixture
// works): it tries one way to a Unix socket and prints "ok" or where it failed.
//
//   socket-probe abstract NAME     connect to the abstract socket NAME
//   socket-probe path PATH         connect to the socket file PATH
//   socket-probe pair stream|seqpacket|dgram
//   socket-probe inet              make an internet socket
//   socket-probe x32               make a Unix socket through the x32 numbers (x86-64 only)

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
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
