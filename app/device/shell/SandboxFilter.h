#pragma once

#include <QByteArray>

namespace tarvik::device {

// The system-call filter every sandboxed command (and the model's worker) runs under, as the raw BPF
// program bubblewrap takes with "--seccomp FD". The sandbox keeps the network, and with it the
// abstract Unix sockets of the desktop's session (the display's "@/tmp/.X11-unix/X0", buses, this
// program's own): the filter refuses every way to a Unix socket outside the sandbox, and what no
// command needs of the host.
// - socket(AF_UNIX, …) fails with EAFNOSUPPORT: no Unix socket can be made to connect anywhere;
// - socketpair(AF_UNIX, …) is allowed for streams and sequenced packets, which stay joined to each
//   other, and refused for datagrams, which could be sent to any address;
// - bind with an address length no internet or netlink address has (an abstract name's, among them
//   the 2 bytes of a name the kernel picks) fails with EPERM, and so does passing credentials on a
//   socket (SO_PASSCRED, which names a joined socket at its next connect): a joined socket cannot
//   take a name of the host's. The filter sees the length alone: an abstract name of exactly 9, 13
//   or 25 bytes, which is as long as an internet address, still binds;
// - the netlink family that dumps the host's sockets (NETLINK_SOCK_DIAG) fails with EPERM;
// - no new namespace: clone and unshare with a namespace flag and setns fail with EPERM, clone3 with
//   ENOSYS (its flags are out of the filter's sight; the C library falls back to clone);
// - io_uring is refused (ENOSYS), since its sockets and connects would pass by the filter;
// - a system call of another ABI (x32, or 32-bit code on a 64-bit machine) ends the process, so the
//   numbers checked here are the only ones there are.
// Empty on a processor this filter is not written for: nothing may run there.
QByteArray sandboxFilterProgram();

} // namespace tarvik::device
