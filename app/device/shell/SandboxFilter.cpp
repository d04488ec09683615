#include "device/shell/SandboxFilter.h"

#include <cerrno>
#include <cstddef>
#include <vector>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/socket.h>
#include <sys/syscall.h>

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
    // The calls looked at; every other one is allowed. Each test jumps to its block below.
    const std::size_t dispatch = p.size();
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, __NR_socket, 0, 0));            // → socket
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, __NR_socketpair, 0, 0));        // → pair
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, __NR_io_uring_setup, 0, 0));    // → none
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, __NR_io_uring_enter, 0, 0));    // → none
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, __NR_io_uring_register, 0, 0)); // → none
    p.push_back(statement(BPF_RET | BPF_K, allow));

    // socket: refused for AF_UNIX.
    const std::size_t socketBlock = p.size();
    p.push_back(statement(BPF_LD | BPF_W | BPF_ABS, argLow(0)));
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, AF_UNIX, 0, 1));
    p.push_back(statement(BPF_RET | BPF_K, noFamily));
    p.push_back(statement(BPF_RET | BPF_K, allow));

    // socketpair: AF_UNIX only as streams or sequenced packets.
    const std::size_t pairBlock = p.size();
    p.push_back(statement(BPF_LD | BPF_W | BPF_ABS, argLow(0)));
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, AF_UNIX, 1, 0));
    p.push_back(statement(BPF_RET | BPF_K, allow));
    p.push_back(statement(BPF_LD | BPF_W | BPF_ABS, argLow(1)));
    p.push_back(statement(BPF_ALU | BPF_AND | BPF_K, kUnixSocketType));
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, SOCK_STREAM, 2, 0));
    p.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, SOCK_SEQPACKET, 1, 0));
    p.push_back(statement(BPF_RET | BPF_K, noFamily));
    p.push_back(statement(BPF_RET | BPF_K, allow));

    // io_uring: not there.
    const std::size_t noneBlock = p.size();
    p.push_back(statement(BPF_RET | BPF_K, noCall));

    // A jump is counted from the instruction after it.
    const auto to = [&](std::size_t from, std::size_t target) {
        return static_cast<__u8>(target - from - 1);
    };
    p[dispatch + 0].jt = to(dispatch + 0, socketBlock);
    p[dispatch + 1].jt = to(dispatch + 1, pairBlock);
    for (std::size_t i = 2; i < 5; ++i)
        p[dispatch + i].jt = to(dispatch + i, noneBlock);

    return QByteArray(reinterpret_cast<const char*>(p.data()),
                      static_cast<qsizetype>(p.size() * sizeof(sock_filter)));
}

} // namespace tarvik::device
