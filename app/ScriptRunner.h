#pragma once
// The script mode: one command per line, one JSON answer per line.
#include <functional>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace App {

using StateFn = std::function<nlohmann::ordered_json()>;

class ScriptRunner {
public:
    explicit ScriptRunner(std::ostream& out) : out_(out) {}
    // Runs every line; returns the process exit status (1 if any command failed).
    int Run(std::istream& in);
    // One command line; the answer is printed. Returns false when it failed.
    bool Execute(const std::string& line);
    bool quitRequested() const { return quit_; }
    static void RegisterState(const std::string& scene, StateFn fn);

private:
    nlohmann::ordered_json Dispatch(const std::vector<std::string>& args);
    std::ostream& out_;
    bool quit_ = false;
};

}  // namespace App
