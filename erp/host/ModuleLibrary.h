#pragma once

#include <QString>

#include <stdexcept>

// The quality-control module as the ERP loads it: dlopen, its three exports by name, dlclose.
class ModuleLibrary {
public:
    using DBSyncFn = void (*)(void*, void*, void*);
    using OpenFn = void (*)(void*, bool);
    using LibExitFn = void (*)();

    // Loads the library; throws std::runtime_error with the loader's message when it or an export
    // cannot be found.
    explicit ModuleLibrary(const QString& path);
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    DBSyncFn DBSync = nullptr;
    OpenFn Ex_F_BloqueioProducao = nullptr;
    LibExitFn LibExit = nullptr;

private:
    void* handle_ = nullptr;
};
