#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

namespace tarvik::device {

// A module of the program (a library it loads on first use, so that what the module links is not
// loaded at the program's start) and its one entry function.
class ProgramModule {
  public:
    // `installed`: the installed module's path, from the program's folder. `buildTree`: the module
    // in the build tree, for programs run from there; empty when none was built. `entry`: the name
    // of the entry function, exported as extern "C". `what`: what the module is, for the log ("The
    // microphone module").
    ProgramModule(const char* installed, QString buildTree, const char* entry, const char* what);

    // The module's entry, loaded on the first call that finds it, where it is installed or else in
    // the build tree; null when neither is there or it does not load (logged), and tried again on the
    // next call. A loaded module stays for the rest of the process. Any thread.
    QFunctionPointer entry();
    // Whether a module is where entry() looks for it (nothing is loaded). Any thread.
    bool present() const;

  private:
    QStringList candidates() const;
    QFunctionPointer load() const;

    const char* m_installed;
    QString m_buildTree;
    const char* m_entry;
    const char* m_what;
    std::mutex m_mutex;
    QFunctionPointer m_loaded = nullptr;
};

} // namespace tarvik::device
