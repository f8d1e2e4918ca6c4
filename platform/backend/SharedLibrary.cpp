/*
 * Wraps dlopen, dlsym and dlclose around one handle and keeps the text of the first failure for
 * later reporting.
 */
#include "platform/backend/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace Engine {

namespace {
std::string LoaderError(const std::string& fallback) {
    // Reading the loader's error also clears it, and null means none was pending.
    const char* text = dlerror();
    return text ? text : fallback;
}
}  // namespace

SharedLibrary::SharedLibrary(std::string fileName) : fileName_(std::move(fileName)) {
    // Lazy binding: only the few functions the game calls are ever resolved.
    handle_ = dlopen(fileName_.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle_) problem_ = LoaderError("cannot open " + fileName_);
}

SharedLibrary::~SharedLibrary() {
    if (handle_ && !keep_) dlclose(handle_);
}

void* SharedLibrary::Lookup(const char* name) {
    if (!handle_) return nullptr;
    // Drops any stale error, so text read after dlsym belongs to this lookup.
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address && problem_.empty()) problem_ = LoaderError(fileName_ + ": undefined symbol: " + name);
    return address;
}

}  // namespace Engine
