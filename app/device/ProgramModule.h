#pragma once

#include <QString>
#include <QtGlobal>

namespace tarvik::device {

// A module of the program (a library it loads on first use, so that what the module links is not
// loaded at the program's start) and its one entry function.
struct ProgramModule {
    // The installed module's path, from the program's folder.
    const char* installed;
    // The module in the build tree, for programs run from there; empty when none was built.
    QString buildTree;
    // The name of the entry function, exported as extern "C".
    const char* entry;
    // What the module is, for the log ("The microphone module").
    const char* what;
};

// Loads the module, where it is installed or else in the build tree, and finds its entry; null when
// neither is there or it does not load (logged). A loaded module stays for the rest of the process.
QFunctionPointer loadProgramModule(const ProgramModule& module);

} // namespace tarvik::device
