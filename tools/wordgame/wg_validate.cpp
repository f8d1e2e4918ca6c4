// Checks the shipped word-building content (or the folder given with --content, or single
// board files given with --board); exit 1 on any problem.
#include <fstream>
#include <iostream>
#include <sstream>

#include "ContentValidator.h"

using namespace Corvane::WordGame::Tools;

// Runs the content checks of ContentValidator and turns their list of problems into printed lines
// and an exit code. The dictionary is loaded first, since both ways of checking use it. With no
// board named, ValidateContent covers the whole folder; otherwise each named file goes through
// ValidateBoardText and the folder is left alone. Exit code 2 means wrong arguments.
int main(int argc, char** argv) {
    std::string content = WG_SOURCE_DIR "/assets/wordgame";
    std::string dictionaryPath = "/usr/share/hunspell/id_ID.dic";
    std::vector<std::string> boards;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--content" && i + 1 < argc) content = argv[++i];
        else if (arg == "--dic" && i + 1 < argc) dictionaryPath = argv[++i];
        else if (arg == "--board" && i + 1 < argc) boards.push_back(argv[++i]);
        else {
            std::cerr << "usage: wg_validate [--content DIR] [--dic FILE.dic] [--board FILE]...\n";
            return 2;
        }
    }
    std::ifstream dicFile(dictionaryPath, std::ios::binary);
    if (!dicFile) {
        std::cerr << "error: cannot read " << dictionaryPath << " (is hunspell-id installed?)\n";
        return 1;
    }
    std::ostringstream dicText;
    dicText << dicFile.rdbuf();
    const std::set<std::string> dictionary = ReadDictionary(dicText.str());

    std::vector<std::string> problems;
    if (boards.empty()) {
        problems = ValidateContent(content, dictionary);
    } else {
        for (const std::string& path : boards) {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            // The file name is the id the board must carry. Without a slash, npos + 1 wraps to 0
            // and the whole path is taken.
            std::string id = path.substr(path.find_last_of('/') + 1);
            // An unreadable file becomes a problem line of its own, so the remaining boards are
            // still checked.
            auto found = in ? ValidateBoardText(text.str(), id, &dictionary) : std::vector<std::string>{path + ": cannot read"};
            problems.insert(problems.end(), found.begin(), found.end());
        }
    }
    for (const std::string& problem : problems) std::cerr << problem << '\n';
    if (!problems.empty()) {
        std::cerr << problems.size() << " problem(s)\n";
        return 1;
    }
    std::cout << "word-building content is sound\n";
    return 0;
}
