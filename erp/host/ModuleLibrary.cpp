/*
 * Loads the module library by path and resolves its three exports into typed function pointers.
 * The library stays loaded for the object's lifetime. If loading or any export fails, the
 * constructor throws, leaving no handle open.
 */
#include "ModuleLibrary.h"

#include <dlfcn.h>

#include <string>

namespace {

template <typename Fn>
Fn resolve(void* handle, const char* name) {
    void* symbol = dlsym(handle, name);
    if (!symbol) {
        throw std::runtime_error(std::string("export not found: ") + name);
    }
    return reinterpret_cast<Fn>(symbol);
}

}  // namespace

ModuleLibrary::ModuleLibrary(const QString& path) {
    // RTLD_NOW resolves every undefined symbol at load time, so a broken library fails here
    // instead of in the middle of a call. RTLD_LOCAL keeps its symbols out of the global
    // namespace.
    handle_ = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        throw std::runtime_error(std::string("cannot load the module: ") + dlerror());
    }
    try {
        DBSync = resolve<DBSyncFn>(handle_, "DBSync");
        Ex_F_BloqueioProducao = resolve<OpenFn>(handle_, "Ex_F_BloqueioProducao");
        LibExit = resolve<LibExitFn>(handle_, "LibExit");
    } catch (...) {
        // A throwing constructor never runs the destructor, so the handle is closed here before
        // the exception is rethrown.
        dlclose(handle_);
        throw;
    }
}

ModuleLibrary::~ModuleLibrary() {
    dlclose(handle_);
}
