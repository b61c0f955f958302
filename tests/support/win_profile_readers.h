// Our settings reader and the system's profile reader side by side: the same
// file given to both, every answer compared.
#pragma once

#include <random>
#include <string>
#include <vector>

namespace wintest {

struct ReaderDifference {
    std::string section, key;
    std::string ours, system;  // UTF-8; "<missing>" for the default
};

// Writes bytes as a file in folder (a new name each time, so no reader can
// answer from what it kept of an earlier file), asks both readers for every
// key of the settings and every ASCII name the file holds, in section Option
// and every section the file names, and returns where they differ. A UTF-16
// file of an odd length is given to the system without its odd last byte,
// which it would read together with a byte past the file's end; a value that
// the 2047-unit limit cuts inside a surrogate pair, whose first half the
// system keeps and ours does not, is no difference.
std::vector<ReaderDifference> compareProfileReaders(const std::string& bytes, const std::string& folder);

// A settings file of lines made from the pieces that matter to a reader:
// headers, names, blanks, quotes, line ends, long values, every encoding.
std::string generatedProfile(std::mt19937& random);

// One difference as a line of text, the names and values escaped.
std::string describe(const ReaderDifference& d);

}  // namespace wintest
