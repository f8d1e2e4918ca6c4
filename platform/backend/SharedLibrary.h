#pragma once
// A shared library opened while the game runs rather than when it starts. Mapping a library and
// its dependencies costs start-up time whether or not the game ever calls it; SDL_mixer and
// SDL_image alone bring two dozen libraries that a headless run never touches.
#include <string>

namespace Engine {

class SharedLibrary {
public:
    // Opens `fileName` (a file name the dynamic loader searches for, or a path).
    explicit SharedLibrary(std::string fileName);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Points `entry` at the library's function `name`. False when the library did not open or has
    // no such function; Problem() then says which.
    template <class Function>
    bool Bind(Function*& entry, const char* name) {
        entry = reinterpret_cast<Function*>(Lookup(name));
        return entry != nullptr;
    }
    bool IsOpen() const { return handle_ != nullptr; }
    // Why the library or an entry point is not there; empty while all is well.
    const std::string& Problem() const { return problem_; }
    const std::string& FileName() const { return fileName_; }
    // Keeps the library mapped for the rest of the process: what it started (threads, atexit
    // handlers, an open audio device) may outlive any owner of this object.
    void KeepLoaded() { keep_ = true; }

private:
    void* Lookup(const char* name);

    std::string fileName_;
    void* handle_ = nullptr;
    std::string problem_;
    bool keep_ = false;
};

}  // namespace Engine
