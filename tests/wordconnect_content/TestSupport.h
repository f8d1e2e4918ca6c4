#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "LevelCatalogue.h"

namespace WordConnectTest {

// Collects log lines so a test can assert on exactly what was reported.
struct LogCapture {
    std::vector<std::pair<int, std::string>> lines;

    WordConnect::Logger Logger() {
        return [this](int level, const std::string& message) { lines.emplace_back(level, message); };
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const auto& line : lines) messages.push_back(line.second);
        return messages;
    }
};

// A scratch folder for one test, removed when the test ends.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        // The process id keeps two checkouts running the suite at once out of each other's folders.
        path = std::filesystem::temp_directory_path() /
               ("wordconnect_content_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    void Write(const std::string& relative, const std::string& contents) const {
        auto file = path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
    }
    void Remove(const std::string& relative) const { std::filesystem::remove(path / relative); }
    std::string Str() const { return path.string(); }

private:
    std::filesystem::path path;
};

}  // namespace WordConnectTest
