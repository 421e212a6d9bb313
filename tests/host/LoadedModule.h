/*
 * Holds one dlopen of the module, resolves its three exports by name as a host does, and closes
 * the handle on destruction; copying is deleted so the handle is closed once.
 */
#pragma once

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace qe::test {

// One load of the module, its exports resolved by name as the host does.
struct LoadedModule {
    LoadedModule() {
        // RTLD_NOW makes unresolved symbols fail at load; on failure every export pointer stays
        // null.
        handle = dlopen(QE_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            ADD_FAILURE() << dlerror();
            return;
        }
        DBSync = reinterpret_cast<void (*)(void*, void*, void*)>(dlsym(handle, "DBSync"));
        Ex_F_BloqueioProducao =
            reinterpret_cast<void (*)(void*, bool)>(dlsym(handle, "Ex_F_BloqueioProducao"));
        LibExit = reinterpret_cast<void (*)()>(dlsym(handle, "LibExit"));
    }
    ~LoadedModule() {
        if (handle) {
            dlclose(handle);
        }
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    void* handle = nullptr;
    void (*DBSync)(void*, void*, void*) = nullptr;
    void (*Ex_F_BloqueioProducao)(void*, bool) = nullptr;
    void (*LibExit)() = nullptr;
};

}  // namespace qe::test
