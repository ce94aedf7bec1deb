#pragma once
#include "assembler.h"
#include "image.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zasm {

enum class OutputFormat {
    DiskBasic, // LOADM binary: one record per run of bytes, then the postamble
    DiskBasicOneOrigin, // LOADM binary: one record from the lowest to the highest address
    Raw, // the bytes from the lowest to the highest address, gaps filled with $00
    SRecord, // Motorola S1 records with an S0 header and an S9 end
    Rom, // a ROM image of a given size, padded with $FF
    Os9Module, // the bytes of an OS-9 module framed by mod and emod
};

struct OutputRequest {
    OutputFormat format = OutputFormat::DiskBasic;
    uint32_t romSize = 0; // bytes, for Rom
    std::string headerName; // the S0 record's text
};

struct OutputResult {
    std::vector<uint8_t> bytes;
    std::string error; // empty on success
};

OutputResult makeOutput(const Image& image, std::optional<uint16_t> exec,
    const std::vector<ModuleSpan>& modules, const OutputRequest& request);

} // namespace zasm
