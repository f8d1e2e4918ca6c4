// Opening a web address: the opener process is reaped once it ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/Application.h"

namespace {

// Processes whose parent is this one, finished or not (a defunct child counts).
int ChildProcesses() {
    int count = 0;
    const std::string self = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream statFile(entry.path() / "stat");
        std::string stat;
        if (!std::getline(statFile, stat)) continue;
        // "pid (name) state ppid ...": the name may hold spaces, so read after its closing bracket.
        size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::string state, parent;
        std::istringstream rest(stat.substr(close + 1));
        rest >> state >> parent;
        if (parent == self) ++count;
    }
    return count;
}

}  // namespace

TEST(OpenUrlTest, TheOpenerIsReapedWhenItEnds) {
    namespace fs = std::filesystem;
    // A stand-in opener that ends at once, first on the search path.
    fs::path dir = fs::path(WG_TEST_TMP) / "opener";
    fs::create_directories(dir);
    std::ofstream(dir / "xdg-open") << "#!/bin/sh\nexit 0\n";
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    const bool wasHeadless = Engine::Application::headless;
    Engine::Application::headless = false;
    ASSERT_EQ(ChildProcesses(), 0);

    EXPECT_TRUE(Engine::Application::OpenURL("https://example.org/store"));

    Engine::Application::headless = wasHeadless;
    setenv("PATH", oldPath.c_str(), 1);
    // The opener ends at once; waiting on that, not on a fixed time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ChildProcesses() > 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_EQ(ChildProcesses(), 0) << "a defunct opener stays behind";
}
