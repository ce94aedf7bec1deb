/*
 * Reads source files into memory and lists the paths where an included file may be. The paths from
 * includeCandidates are in order of preference, and load answers nullptr for one it cannot read,
 * so the next can be tried. Loaded texts stay in one map keyed by the path as spelt, so two
 * spellings of one file are two entries.
 */
#include "sourcefiles.h"

#include "sourceline.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace zasm {

const std::string* SourceFiles::load(const std::string& path)
{
    // Only successful reads are in the map; a path that failed is looked for on disk again at the
    // next call.
    if (auto it = m_files.find(path); it != m_files.end())
        return it->second.get();
    std::error_code ec;
    // A folder or a device under that name is no source file.
    if (!std::filesystem::is_regular_file(path, ec))
        return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    auto text = std::make_unique<std::string>();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        text->resize(static_cast<size_t>(size));
        in.read(text->data(), size);
        if (in.gcount() != size)
            return nullptr;
    }
    // The map owns each text through a pointer, so the string stays where it is when the map grows
    // and views into it remain valid.
    return m_files.emplace(path, std::move(text)).first->second.get();
}

void SourceFiles::addMemoryFile(const std::string& path, std::string text)
{
    // Replacing a path that is already present frees its old text, and with it whatever load
    // returned for that path before.
    m_files[path] = std::make_unique<std::string>(std::move(text));
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string shownFileName(const std::string& path)
{
    const std::string shown = std::filesystem::path(path).lexically_normal().generic_string();
    return shown.empty() ? path : shown;
}

std::vector<std::string> includeCandidates(const std::string& includingFile, std::string_view name,
    const std::vector<std::string>& includeFolders, bool foldersFirst)
{
    const std::string wanted(unquoted(name));
    std::vector<std::string> candidates;
    if (wanted.empty())
        return candidates;
    const bool absolute =
        wanted[0] == '/' || wanted[0] == '\\' || (wanted.size() > 1 && wanted[1] == ':');
    // An absolute name gets no folder put before it, so it is listed just once as written,
    // whichever way foldersFirst is set.
    if (!absolute) {
        const std::string folder = folderOf(includingFile);
        if (!folder.empty())
            candidates.push_back(folder + wanted);
    }
    if (!foldersFirst)
        candidates.push_back(wanted);
    if (!absolute)
        for (const std::string& folder : includeFolders)
            // An empty folder is the current one, which the name as written stands for; with
            // a slash put before the name it would be the root instead.
            if (!folder.empty())
                candidates.push_back(folder + "/" + wanted);
    if (foldersFirst)
        candidates.push_back(wanted);
#ifndef _WIN32
    // Sources written on Windows name sub-folders with backslashes.
    const size_t plain = candidates.size();
    // Only the first plain entries are visited, since the loop appends to the same list. From
    // src/main.asm, defs\os9.d first gives src/defs\os9.d and defs\os9.d, then src/defs/os9.d and
    // defs/os9.d.
    for (size_t k = 0; k < plain; ++k) {
        std::string path = candidates[k];
        if (path.find('\\') == std::string::npos)
            continue;
        std::replace(path.begin(), path.end(), '\\', '/');
        candidates.push_back(path);
    }
#endif
    return candidates;
}

} // namespace zasm
