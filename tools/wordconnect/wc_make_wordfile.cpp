// Builds the extra-word file from Debian's Indonesian Hunspell dictionary: the
// root words without their affix flags, lower-cased, letters a-z only, each
// once and sorted, so the game reads it without duplicate warnings. The curated
// level words are added too: a word that is a level word in one level should
// not be refused as an extra word in another.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "LevelCatalogue.h"

namespace fs = std::filesystem;

namespace {

// Inputs and outputs of one run. WC_SOURCE_DIR has to be a macro holding a string literal, since
// it is joined to the literals after it at compile time. main can replace the paths from the
// command line, except dpkgStatus, which has no switch; minLength has none either.
struct Options {
    std::string dictionary = "/usr/share/hunspell/id_ID.dic";
    std::string copyright = "/usr/share/doc/hunspell-id/copyright";
    std::string dpkgStatus = "/var/lib/dpkg/status";
    std::string outDir = WC_SOURCE_DIR "/assets/wordconnect";
    std::string extra = WC_SOURCE_DIR "/tools/wordconnect/common_words.txt";
    // One-letter entries are letters of the alphabet, not words a player spells.
    std::size_t minLength = 2;
};

// Cuts whitespace at both ends and leaves inner spaces alone; text of nothing but whitespace gives
// an empty string. For "  rumah \r" begin is 2 and the last kept character is at 6, so 6 - 2 + 1 =
// 5 characters are copied.
std::string Trim(const std::string& text) {
    const char* space = " \t\r\n\v\f";
    std::size_t begin = text.find_first_not_of(space);
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(space) - begin + 1);
}

// Blank lines are kept, so an index here is the line's place in the file, which main relies on to
// skip the first line. A newline at the very end adds no extra entry, and dropping '\r' makes
// files with Windows line ends read the same.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The copyright stanza of the Indonesian files, the header's upstream fields and
// the installed package version, quoted as they stand.
std::string Notice(const Options& options, std::size_t wordCount, std::size_t addedCount) {
    std::string upstreamName, upstreamSource, copyright, license, version;
    if (auto text = WordConnect::ReadTextFile(options.copyright)) {
        bool inIndonesian = false;
        for (const std::string& line : Lines(*text)) {
            // rfind from position 0 can match only at the start of the line, so it is a prefix
            // test. The substr offset is the length of the tag, 14 for "Upstream-Name:", and must
            // change with it.
            if (line.rfind("Upstream-Name:", 0) == 0) upstreamName = Trim(line.substr(14));
            if (line.rfind("Source:", 0) == 0 && upstreamSource.empty()) upstreamSource = Trim(line.substr(7));
            if (line.rfind("Files:", 0) == 0) inIndonesian = line.find("dictionaries/id/id_ID.") != std::string::npos;
            if (inIndonesian && line.rfind("Copyright:", 0) == 0) copyright = Trim(line.substr(10));
            if (inIndonesian && line.rfind("License:", 0) == 0) license = Trim(line.substr(8));
        }
    }
    if (auto status = WordConnect::ReadTextFile(options.dpkgStatus)) {
        bool inPackage = false;
        for (const std::string& line : Lines(*status)) {
            // The name is compared whole, so a package whose name merely begins with hunspell-id
            // does not match, and the next Package line turns the flag off again.
            if (line.rfind("Package:", 0) == 0) inPackage = Trim(line.substr(8)) == "hunspell-id";
            if (inPackage && line.rfind("Version:", 0) == 0) version = Trim(line.substr(8));
        }
    }
    std::ostringstream notice;
    notice << "words_id.txt: the extra-word list of the word-connect game (" << wordCount << " words).\n\n"
           << "Derived from the Indonesian Hunspell dictionary id_ID.dic of the Debian package\n"
           << "hunspell-id" << (version.empty() ? "" : " " + version) << ".\n\n"
           << "Upstream:  " << (upstreamName.empty() ? "libreoffice-dictionaries" : upstreamName) << "\n"
           << "Source:    " << (upstreamSource.empty() ? "(see the package's copyright file)" : upstreamSource) << "\n"
           << "Copyright: " << (copyright.empty() ? "(see the package's copyright file)" : copyright) << "\n"
           << "License:   " << (license.empty() ? "(see the package's copyright file)" : license) << "\n\n";
    if (license == "LGPL-3") {
        notice << "The GNU Lesser General Public License, version 3, is at\n"
               << "/usr/share/common-licenses/LGPL-3 on Debian systems and at\n"
               << "https://www.gnu.org/licenses/lgpl-3.0.html\n\n";
    }
    notice << "Changes made: affix flags removed, words lower-cased, only words of the\n"
           << "letters a-z with at least " << options.minLength << " letters kept, duplicates removed, sorted.\n";
    if (addedCount > 0) {
        notice << "Added: " << addedCount << " everyday words of the game's own curated list\n"
               << "(tools/wordconnect/common_words.txt) that the dictionary lacks.\n";
    }
    return notice.str();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A switch given last without its value fails the i + 1 test and ends in the usage text.
        // The switches apply in order, so the later of --extra and --no-extra wins.
        if ((arg == "--dic" || arg == "--out" || arg == "--copyright" || arg == "--extra") && i + 1 < argc) {
            (arg == "--dic"         ? options.dictionary
             : arg == "--out"       ? options.outDir
             : arg == "--copyright" ? options.copyright
                                    : options.extra) = argv[++i];
        } else if (arg == "--no-extra") {
            // An empty path is the mark for "no curated list" that is tested before the list is
            // read.
            options.extra.clear();
        } else {
            std::cerr << "usage: wc_make_wordfile [--dic FILE.dic] [--copyright FILE] [--out DIR]\n"
                         "                        [--extra WORDLIST | --no-extra]\n";
            return 2;
        }
    }

    auto text = WordConnect::ReadTextFile(options.dictionary);
    if (!text) {
        std::cerr << "error: cannot read " << options.dictionary << " (is hunspell-id installed?)\n";
        return 1;
    }
    // Both sources pass through this test. It refuses capitals, so words must be lower-cased
    // first, and it drops a word such as "abu-abu" whole instead of splitting it at the hyphen.
    auto plain = [&](const std::string& word) {
        return word.size() >= options.minLength &&
               std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    };
    std::vector<std::string> lines = Lines(*text);
    std::set<std::string> words;
    // The first line of a .dic file is its entry count.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Without a '/' find gives npos and substr keeps the whole line; with one, "rumah/AB" is
        // cut to "rumah".
        std::string word = WordConnect::ToLowerAscii(Trim(lines[i].substr(0, lines[i].find('/'))));
        if (plain(word)) words.insert(word);
    }
    std::size_t added = 0;
    if (!options.extra.empty()) {
        // Unlike the files behind the notice, a curated list that was asked for must be readable,
        // or the run stops before anything is written.
        auto extra = WordConnect::ReadTextFile(options.extra);
        if (!extra) {
            std::cerr << "error: cannot read " << options.extra << '\n';
            return 1;
        }
        for (const std::string& line : Lines(*extra)) {
            std::string word = WordConnect::ToLowerAscii(Trim(line));
            if (word.empty() || word[0] == '#' || !plain(word)) continue;
            // insert reports true only for a new word, so added counts what the dictionary lacked:
            // a list of "makan", "wifi", "wifi" over a dictionary with "makan" adds 1.
            added += words.insert(word).second ? 1 : 0;
        }
    }

    fs::create_directories(options.outDir);
    const fs::path wordFile = fs::path(options.outDir) / "words_id.txt";
    {
        // Binary mode keeps the line ends as '\n' on all platforms. The set hands out its words in
        // ascending order, which is what makes the file sorted.
        std::ofstream out(wordFile, std::ios::binary);
        for (const std::string& word : words) out << word << '\n';
        if (!out) {
            std::cerr << "error: cannot write " << wordFile.string() << '\n';
            return 1;
        }
    }
    const fs::path noticeFile = fs::path(options.outDir) / "words_id.NOTICE.txt";
    {
        std::ofstream out(noticeFile, std::ios::binary);
        // Written after the word list and from the same set, so the count in the notice matches
        // the file beside it.
        out << Notice(options, words.size(), added);
        if (!out) {
            std::cerr << "error: cannot write " << noticeFile.string() << '\n';
            return 1;
        }
    }
    std::cout << "wrote " << words.size() << " words (" << added << " from the curated list) to "
              << wordFile.string() << '\n';
    return 0;
}
