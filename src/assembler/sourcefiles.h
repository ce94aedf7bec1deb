#pragma once
#include <memory>
#include <string>
#include <unordered_map>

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

} // namespace zasm
