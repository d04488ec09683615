#pragma once

#include <QProcess>

#include <functional>
#include <span>
#include <vector>

namespace tarvik::model {

// Every child the program starts gets only the standard descriptors and those it is handed: the
// program's others (the web engine's sockets, its storage files, shared memory) would otherwise pass
// on to it, and through a sandbox to whatever runs in it.

// Marks every descriptor from 3 up close-on-exec but those in `keep`, whose close-on-exec is cleared
// so that they pass on. For the child between fork and exec: it only makes system calls, allocates
// nothing and takes no lock.
void closeOtherDescriptorsOnExec(std::span<const int> keep = {}) noexcept;

// Has `process`'s children get only the standard descriptors and `keep` (each under its own
// number). `prepare` runs first in the child, between fork and exec, under the same rules (a dup2 of
// a descriptor to the number the child expects, which then belongs in `keep`).
void keepOnlyStandardDescriptors(QProcess& process, std::vector<int> keep = {},
                                 std::function<void()> prepare = {});

} // namespace tarvik::model
