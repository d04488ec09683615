#pragma once

#include <QByteArray>

namespace tarvik::device {

// The system-call filter every sandboxed command runs under, as the raw BPF program bubblewrap
// takes with "--seccomp FD". The sandbox keeps the network, and with it the abstract Unix sockets
// of the desktop's session (the display's "@/tmp/.X11-unix/X0", buses, this program's own): the
// filter refuses every way to a Unix socket outside the sandbox.
// - socket(AF_UNIX, …) fails with EAFNOSUPPORT: no Unix socket can be made to connect anywhere;
// - socketpair(AF_UNIX, …) is allowed for streams and sequenced packets, which stay joined to each
//   other, and refused for datagrams, which could be sent to any address;
// - io_uring is refused (ENOSYS), since its sockets and connects would pass by the filter;
// - a system call of another ABI (x32, or 32-bit code on a 64-bit machine) ends the process, so the
//   numbers checked here are the only ones there are.
// Empty on a processor this filter is not written for: nothing may run there.
QByteArray sandboxFilterProgram();

} // namespace tarvik::device
