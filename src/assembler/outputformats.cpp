/*
 * Converts the assembled image into the bytes of one output format. The record formats walk the
 * image's runs as they stand, while the flat ones go through flatten(), which joins the runs into
 * one block and fills the gaps. The helpers append to the result's byte vector, so the order of
 * calls is the order in the file. On failure the result carries an error text and no bytes.
 */
#include "outputformats.h"

#include "operandtext.h"

#include <algorithm>
#include <cstdio>

namespace zasm {

namespace {

// The lowest address and the bytes up to the highest one; later runs overwrite earlier
// ones where they overlap, as loading them in order would.
struct Flat {
    uint32_t base = 0;
    std::vector<uint8_t> bytes;
};

Flat flatten(const Image& image, uint8_t fill)
{
    Flat flat;
    // Starts with low above any 16-bit address, so an image without bytes leaves low >= high and
    // gives an empty block at base 0.
    uint32_t low = 0x10000, high = 0;
    for (const Image::Segment& s : image.segments()) {
        if (s.bytes.empty())
            continue;
        low = std::min(low, s.start);
        // high is one past the last byte: three bytes at $1000 give $1003.
        high = std::max<uint32_t>(high, s.start + static_cast<uint32_t>(s.bytes.size()));
    }
    if (low >= high)
        return flat;
    flat.base = low;
    flat.bytes.assign(high - low, fill);
    for (const Image::Segment& s : image.segments())
        std::copy(s.bytes.begin(), s.bytes.end(), flat.bytes.begin() + (s.start - low));
    return flat;
}

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// Disk BASIC records hold at most 65535 bytes each.
void diskBasicRecords(std::vector<uint8_t>& out, uint32_t start, const uint8_t* bytes, size_t count)
{
    // An empty run writes no record at all; $10000 bytes become records of 65535 and 1.
    while (count) {
        const size_t n = std::min<size_t>(count, 0xFFFF);
        out.push_back(0x00);
        put16(out, static_cast<uint32_t>(n));
        put16(out, start);
        out.insert(out.end(), bytes, bytes + n);
        start += static_cast<uint32_t>(n);
        bytes += n;
        count -= n;
    }
}

// Without an explicit address, execution starts at the first run with bytes in source order, which
// need not be the lowest one.
uint16_t defaultExec(const Image& image, std::optional<uint16_t> exec)
{
    if (exec)
        return *exec;
    for (const Image::Segment& s : image.segments())
        if (!s.bytes.empty())
            return static_cast<uint16_t>(s.start);
    return 0;
}

void diskBasicPostamble(std::vector<uint8_t>& out, uint16_t exec)
{
    out.push_back(0xFF);
    put16(out, 0);
    put16(out, exec);
}

void sRecord(std::vector<uint8_t>& out, char type, uint32_t address, const uint8_t* data, size_t n)
{
    // The count covers two address bytes, the data and the checksum, so 16 data bytes give $13.
    // The checksum is the inverted low byte of the sum: an S9 record for address 0 sums to 3 and
    // ends in FC.
    const unsigned count = static_cast<unsigned>(n + 3);
    unsigned sum = count + ((address >> 8) & 0xFF) + (address & 0xFF);
    char buffer[8];
    std::string line = "S";
    line += type;
    std::snprintf(buffer, sizeof buffer, "%02X%04X", count, address & 0xFFFF);
    line += buffer;
    for (size_t k = 0; k < n; ++k) {
        std::snprintf(buffer, sizeof buffer, "%02X", data[k]);
        line += buffer;
        sum += data[k];
    }
    std::snprintf(buffer, sizeof buffer, "%02X\r\n", ~sum & 0xFF);
    line += buffer;
    out.insert(out.end(), line.begin(), line.end());
}

std::string romName(uint32_t size)
{
    return std::to_string(size / 1024) + "k ROM";
}

} // namespace

OutputResult makeOutput(const Image& image, std::optional<uint16_t> exec,
    const std::vector<ModuleSpan>& modules, const OutputRequest& request)
{
    OutputResult result;
    std::vector<uint8_t>& out = result.bytes;
    switch (request.format) {
    case OutputFormat::DiskBasic:
        for (const Image::Segment& s : image.segments())
            diskBasicRecords(out, s.start, s.bytes.data(), s.bytes.size());
        diskBasicPostamble(out, defaultExec(image, exec));
        break;
    case OutputFormat::DiskBasicOneOrigin: {
        const Flat flat = flatten(image, 0x00);
        diskBasicRecords(out, flat.base, flat.bytes.data(), flat.bytes.size());
        diskBasicPostamble(out, defaultExec(image, exec));
        break;
    }
    case OutputFormat::Raw: out = flatten(image, 0x00).bytes; break;
    case OutputFormat::SRecord: {
        const std::string& name = request.headerName;
        // Cut to 60 characters, which keeps the count within its two hex digits.
        sRecord(out, '0', 0, reinterpret_cast<const uint8_t*>(name.data()),
            std::min<size_t>(name.size(), 60));
        constexpr size_t kPerRecord = 16;
        // Each run is split by itself, so no record spans a gap: 20 bytes become records of 16 and
        // 4.
        for (const Image::Segment& s : image.segments())
            for (size_t k = 0; k < s.bytes.size(); k += kPerRecord)
                sRecord(out, '1', s.start + static_cast<uint32_t>(k), s.bytes.data() + k,
                    std::min(kPerRecord, s.bytes.size() - k));
        sRecord(out, '9', defaultExec(image, exec), nullptr, 0);
        break;
    }
    case OutputFormat::Rom: {
        const uint32_t size = request.romSize;
        const Flat flat = flatten(image, 0xFF);
        // The image starts at the ROM-sized boundary at or below the lowest address, where a
        // ROM of that size is decoded.
        const uint32_t base = size >= 0x10000 ? 0 : (flat.base & ~(size - 1));
        // The mask used for base needs a size that is a power of two. Room is counted from base,
        // not from the lowest address: in an 8k ROM, $20 bytes at $BFF0 have base $A000, end $2010
        // above it and are refused.
        if (!flat.bytes.empty() && flat.base + flat.bytes.size() - base > size) {
            result.error = "the program (" + hex4(flat.base) + "-" +
                hex4(flat.base + flat.bytes.size() - 1) + ") does not fit into a " + romName(size) +
                " from " + hex4(base);
            return result;
        }
        // Space before and after the program is $FF, like the gaps inside it.
        out.assign(size, 0xFF);
        std::copy(flat.bytes.begin(), flat.bytes.end(), out.begin() + (flat.base - base));
        break;
    }
    case OutputFormat::Os9Module:
        // The spans only prove that a module exists; the bytes come from the image, with gaps as
        // zeros.
        if (modules.empty()) {
            result.error = "there is no OS-9 module in the source: frame it with mod and emod";
            return result;
        }
        out = flatten(image, 0x00).bytes;
        break;
    }
    return result;
}

} // namespace zasm
