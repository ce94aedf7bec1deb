#pragma once
// The input and output page of the simulated CoCo as the processor sees it: the first PIA
// ($FF00-$FF03: keyboard and syncs) answers reads and writes; writes to the SAM ($FFC0-$FFDF)
// set its video registers. Everything else in the page is plain memory (the second PIA's port
// B at $FF22, whose VDG bits the screen reads from there).

#include <core/sim/processor.h>
#include <core/sim/sam.h>
#include <core/sim/syncpia.h>

namespace sim {

class MachinePorts final : public IoPort {
public:
    MachinePorts(SyncPia& pia, Sam& sam) : m_pia(pia), m_sam(sam) { }

    std::uint8_t read(std::uint16_t address) override { return m_pia.read(address); }
    void write(std::uint16_t address, std::uint8_t value) override
    {
        if ((address & 0xFFFC) == 0xFF00)
            m_pia.write(address, value);
        else if (address >= Sam::kFirst && address <= Sam::kLast)
            m_sam.write(address);
    }

private:
    SyncPia& m_pia;
    Sam& m_sam;
};

} // namespace sim
