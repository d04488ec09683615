#pragma once
// Loopback TCP helpers shared by the daemon's tests and the proxy benchmark. Header only, nothing but
// the C library, so that the benchmark can include it without the test support.

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tarvikd::loopback {

inline sockaddr_in address(std::uint16_t port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    return addr;
}

// Binds `fd` to a port the system picks on 127.0.0.1 and returns that port.
inline std::uint16_t bind_any_port(int fd) {
    sockaddr_in addr = address(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

// A port nobody listens on right now (bound and released).
inline std::uint16_t free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const std::uint16_t port = bind_any_port(fd);
    ::close(fd);
    return port;
}

// A blocking client socket connected to 127.0.0.1:port; -1 when the connect fails.
inline int connect_to(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in addr = address(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace tarvikd::loopback
