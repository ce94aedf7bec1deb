#include "sourcefiles.h"

#include <filesystem>
#include <fstream>

namespace zasm {

const std::string* SourceFiles::load(const std::string& path)
{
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
    return m_files.emplace(path, std::move(text)).first->second.get();
}

void SourceFiles::addMemoryFile(const std::string& path, std::string text)
{
    m_files[path] = std::make_unique<std::string>(std::move(text));
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace zasm
