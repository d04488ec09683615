#include "device/shell/SandboxFilter.h"

#include <cerrno>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/netlink.h>
#include <linux/seccomp.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>

namespace tarvik::device {

namespace {

#if defined(__x86_64__)
constexpr __u32 kNativeArch = AUDIT_ARCH_X86_64;
constexpr bool kKnownArch = true;
// x32 calls share the architecture word and set this bit in the number.
constexpr __u32 kForeignNumbers = 0x40000000u;
#elif defined(__aarch64__)
constexpr __u32 kNativeArch = AUDIT_ARCH_AARCH64;
constexpr bool kKnownArch = true;
constexpr __u32 kForeignNumbers = 0;
#else
constexpr __u32 kNativeArch = 0;
constexpr bool kKnownArch = false;
constexpr __u32 kForeignNumbers = 0;
#endif

// The low 32 bits of a call's argument (the kernel reads these for an int).
constexpr __u32 argLow(int index) {
    const auto offset = static_cast<__u32>(offsetof(seccomp_data, args) + sizeof(__u64) * index);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return offset + sizeof(__u32);
#else
    return offset;
#endif
}

constexpr __u32 kUnixSocketType = 0xf; // the socket type without SOCK_NONBLOCK and SOCK_CLOEXEC
constexpr __u32 kPassPidFd = 76;       // SO_PASSPIDFD, newer than these headers
// The flags of clone and unshare that make a new namespace.
constexpr __u32 kNewNamespaces =
    CLONE_NEWNS | CLONE_NEWCGROUP | CLONE_NEWUTS | CLONE_NEWIPC | CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET;

sock_filter statement(__u16 code, __u32 k) {
    return sock_filter{code, 0, 0, k};
}

sock_filter jump(__u16 code, __u32 k, __u8 whenTrue, __u8 whenFalse) {
    return sock_filter{code, whenTrue, whenFalse, k};
}

} // namespace

QByteArray sandboxFilterProgram() {
    if (!kKnownArch)
        return {};
    constexpr __u32 allow = SECCOMP_RET_ALLOW;
    constexpr __u32 noFamily = SECCOMP_RET_ERRNO | (EAFNOSUPPORT & SECCOMP_RET_DATA);
    constexpr __u32 noCall = SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA);
    constexpr __u32 notPermitted = SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA);
    constexpr __u32 kill = SECCOMP_RET_KILL_PROCESS;

    std::vector<sock_filter> p;
    // [0-2] Only this ABI's calls.
    p.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, kNativeArch, 1, 0));
    p.push_back(statement(BPF_RET | BPF_K, kill));
    // [3-5] The call's number; x32 numbers end the process as well.
    p.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    if (kForeignNumbers) {
        p.push_back(jump(BPF_JMP | BPF_JGE | BPF_K, kForeignNumbers, 0, 1));
        p.push_back(statement(BPF_RET | BPF_K, kill));
    }
    // The calls looked at, each sent to its block below; every other one is allowed.
    enum Block {
        socketBlock,
        pairBlock,
        bindBlock,
        optionBlock,
        cloneBlock,
        unshareBlock,
        refuseBlock,
        noneBlock
    };
    const std::pair<__u32, Block> looked[] = {
        {__NR_socket, socketBlock},
        {__NR_socketpair, pairBlock},
        {__NR_bind, bindBlock},
        {__NR_setsockopt, optionBlock},
        {__NR_clone, cloneBlock},
        {__NR_unshare, unshareBlock},
        {__NR_setns, refuseBlock},
        {__NR_clone3, noneBlock},
        {__NR_io_uring_setup, noneBlock},
        {__NR_io_uring_enter, noneBlock},
        {__NR_io_uring_register, noneBlock},
    };
    const std::size_t dispatch = p.size();
    for (const auto& [number, block] : looked)
        p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, number, 0, 0));
    p.push_back(statement(BPF_RET | BPF_K, allow));
    std::size_t starts[noneBlock + 1] = {};

    // socket: refused for AF_UNIX, and for the netlink family that dumps the host's sockets.
    starts[socketBlock] = p.size();
    p.push_back(statement(BPF_LD | BPF_W | BPF_ABS, argLow(0)));
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, AF_UNIX, 5, 0));
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, AF_NETLINK, 0, 3));
    p.push_back(statement(BPF_LD | BPF_W | BPF_ABS, argLow(2)));
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, NETLINK_SOCK_DIAG, 0, 1));
    p.push_back(statement(BPF_RET | BPF_K, notPermitted));
    p.push_back(statement(BPF_RET | BPF_K, allow));
    p.push_back(statement(BPF_RET | BPF_K, noFamily));

    // socketpair: AF_UNIX only as streams or sequenced packets.
    starts[pairBlock] = p.size();
    p.push_back(statement(BPF_LD | BPF_W | BPF_ABS, argLow(0)));
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, AF_UNIX, 1, 0));
    p.push_back(statement(BPF_RET | BPF_K, allow));
    p.push_back(statement(BPF_LD | BPF_W | BPF_ABS, argLow(1)));
    p.push_back(statement(BPF_ALU | BPF_AND | BPF_K, kUnixSocketType));
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, SOCK_STREAM, 2, 0));
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, SOCK_SEQPACKET, 1, 0));
    p.push_back(statement(BPF_RET | BPF_K, noFamily));
    p.push_back(statement(BPF_RET | BPF_K, allow));

    // bind: the address itself cannot be read here, only its length. An abstract name is bound by a
    // Unix address of 3 to 110 bytes (2 for a name the kernel picks); the addresses of the families a
    // command binds are of 12 (netlink), 16 (IPv4) or 28 bytes (IPv6), or a whole storage of 128.
    // Every other length below 111 is refused.
    starts[bindBlock] = p.size();
    p.push_back(statement(BPF_LD | BPF_W | BPF_ABS, argLow(2)));
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, sizeof(sockaddr_nl), 4, 0));
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, sizeof(sockaddr_in), 3, 0));
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, sizeof(sockaddr_in6), 2, 0));
    p.push_back(jump(BPF_JMP | BPF_JGT | BPF_K, sizeof(sockaddr_un), 1, 0));
    p.push_back(statement(BPF_RET | BPF_K, notPermitted));
    p.push_back(statement(BPF_RET | BPF_K, allow));

    // setsockopt: a joined pair's socket that passes credentials gets a name the kernel picks, in the
    // host's abstract names, at its next connect: refused.
    starts[optionBlock] = p.size();
    p.push_back(statement(BPF_LD | BPF_W | BPF_ABS, argLow(1)));
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, SOL_SOCKET, 0, 4));
    p.push_back(statement(BPF_LD | BPF_W | BPF_ABS, argLow(2)));
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, SO_PASSCRED, 1, 0));
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, kPassPidFd, 0, 1));
    p.push_back(statement(BPF_RET | BPF_K, notPermitted));
    p.push_back(statement(BPF_RET | BPF_K, allow));

    // clone and unshare: no new namespace (a new user namespace would give back the capabilities the
    // sandbox dropped). clone's low byte is the exit signal, so the time namespace is unshare's only.
    starts[cloneBlock] = p.size();
    p.push_back(statement(BPF_LD | BPF_W | BPF_ABS, argLow(0)));
    p.push_back(jump(BPF_JMP | BPF_JSET | BPF_K, kNewNamespaces, 0, 1));
    p.push_back(statement(BPF_RET | BPF_K, notPermitted));
    p.push_back(statement(BPF_RET | BPF_K, allow));
    starts[unshareBlock] = p.size();
    p.push_back(statement(BPF_LD | BPF_W | BPF_ABS, argLow(0)));
    p.push_back(jump(BPF_JMP | BPF_JSET | BPF_K, kNewNamespaces | CLONE_NEWTIME, 0, 1));
    p.push_back(statement(BPF_RET | BPF_K, notPermitted));
    p.push_back(statement(BPF_RET | BPF_K, allow));

    // setns: refused.
    starts[refuseBlock] = p.size();
    p.push_back(statement(BPF_RET | BPF_K, notPermitted));

    // io_uring, and clone3, whose flags lie in memory the filter cannot read: not there (the C
    // library then uses clone).
    starts[noneBlock] = p.size();
    p.push_back(statement(BPF_RET | BPF_K, noCall));

    // A jump is counted from the instruction after it.
    for (std::size_t i = 0; i < std::size(looked); ++i)
        p[dispatch + i].jt = static_cast<__u8>(starts[looked[i].second] - (dispatch + i) - 1);

    return QByteArray(reinterpret_cast<const char*>(p.data()),
                      static_cast<qsizetype>(p.size() * sizeof(sock_filter)));
}

} // namespace tarvik::device
