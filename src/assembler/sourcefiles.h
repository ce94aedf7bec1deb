#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zasm {

// The files one run reads: each is read once and kept for all passes, so that symbol names
// and lines can point into its text.
class SourceFiles {
public:
    // The bytes of a file, or nullptr when it cannot be read.
    const std::string* load(const std::string& path);
    // Stands a text in for a file of that path (tests give whole programs this way).
    void addMemoryFile(const std::string& path, std::string text);

private:
    std::unordered_map<std::string, std::unique_ptr<std::string>> m_files;
};

// The folder part of a path, with its trailing separator; empty for a bare name.
std::string folderOf(const std::string& path);

// A found file's name as messages give it: one form however the include line and the folder
// it was found in spelt it ("./defs/../defs/os9.d" is "defs/os9.d"), still relative to the
// folder the assembler runs in, where the IDE looks for it.
std::string shownFileName(const std::string& path);

// Where an include line's file is looked for, in order: beside the including file, as
// written (from the folder the assembler runs in), in each include folder; then, where
// the separator is '/', the same with a name's backslashes read as slashes, for sources
// written on Windows. A relative candidate is relative to the folder the assembler runs in.
// foldersFirst puts the include folders before the name as written, as LWASM looks.
std::vector<std::string> includeCandidates(const std::string& includingFile, std::string_view name,
    const std::vector<std::string>& includeFolders, bool foldersFirst = false);

} // namespace zasm
