#include <core/disasm/cocoaddresses.h>

#include <algorithm>
#include <iterator>

namespace {

struct KnownAddress {
    quint16 address;
    const char* name;
};

// In address order. The names are those of Tandy's and the common CoCo
// references, so that a reader of the source knows them.
constexpr KnownAddress kKnown[] = {
    // Color BASIC's indirect entry points: each holds the address of its routine.
    {0xA000, "POLCAT"},
    {0xA002, "CHROUT"},
    {0xA004, "CSRDON"},
    {0xA006, "BLKIN"},
    {0xA008, "BLKOUT"},
    {0xA00A, "JOYIN"},
    {0xA00C, "WRTLDR"},
    // Disk BASIC's pointer to its disk routine.
    {0xC004, "DSKCON"},
    // PIA 0: keyboard and joystick comparator; PIA 1: sound, cassette, video mode.
    {0xFF00, "PIA0AD"},
    {0xFF01, "PIA0AC"},
    {0xFF02, "PIA0BD"},
    {0xFF03, "PIA0BC"},
    {0xFF20, "PIA1AD"},
    {0xFF21, "PIA1AC"},
    {0xFF22, "PIA1BD"},
    {0xFF23, "PIA1BC"},
    // The disk controller: the drive latch and the WD1793's registers.
    {0xFF40, "DSKREG"},
    {0xFF48, "FDCREG"},
    {0xFF49, "FDCTRK"},
    {0xFF4A, "FDCSEC"},
    {0xFF4B, "FDCDAT"},
    // The CoCo 3's GIME.
    {0xFF90, "INIT0"},
    {0xFF91, "INIT1"},
    {0xFF92, "IRQENR"},
    {0xFF93, "FIRQENR"},
    {0xFF94, "TIMERMSB"},
    {0xFF95, "TIMERLSB"},
    {0xFF98, "VMODE"},
    {0xFF99, "VRES"},
    {0xFF9A, "BRDR"},
    {0xFF9C, "VSCROLL"},
    {0xFF9D, "VOFFSMSB"},
    {0xFF9E, "VOFFSLSB"},
    {0xFF9F, "HOFFSET"},
    {0xFFA0, "MMUTASK0"},
    {0xFFA8, "MMUTASK1"},
    {0xFFB0, "PALETTE"},
    // The SAM: each bit is cleared at the even address and set at the odd one.
    {0xFFC0, "SAMV0CLR"},
    {0xFFC1, "SAMV0SET"},
    {0xFFC2, "SAMV1CLR"},
    {0xFFC3, "SAMV1SET"},
    {0xFFC4, "SAMV2CLR"},
    {0xFFC5, "SAMV2SET"},
    {0xFFC6, "SAMF0CLR"},
    {0xFFC7, "SAMF0SET"},
    {0xFFC8, "SAMF1CLR"},
    {0xFFC9, "SAMF1SET"},
    {0xFFCA, "SAMF2CLR"},
    {0xFFCB, "SAMF2SET"},
    {0xFFCC, "SAMF3CLR"},
    {0xFFCD, "SAMF3SET"},
    {0xFFCE, "SAMF4CLR"},
    {0xFFCF, "SAMF4SET"},
    {0xFFD0, "SAMF5CLR"},
    {0xFFD1, "SAMF5SET"},
    {0xFFD2, "SAMF6CLR"},
    {0xFFD3, "SAMF6SET"},
    {0xFFD4, "SAMP1CLR"},
    {0xFFD5, "SAMP1SET"},
    {0xFFD6, "SAMR0CLR"},
    {0xFFD7, "SAMR0SET"},
    {0xFFD8, "SAMR1CLR"},
    {0xFFD9, "SAMR1SET"},
    {0xFFDA, "SAMM0CLR"},
    {0xFFDB, "SAMM0SET"},
    {0xFFDC, "SAMM1CLR"},
    {0xFFDD, "SAMM1SET"},
    {0xFFDE, "SAMTYCLR"},
    {0xFFDF, "SAMTYSET"},
    // The processor's vectors.
    {0xFFF2, "SWI3VEC"},
    {0xFFF4, "SWI2VEC"},
    {0xFFF6, "FIRQVEC"},
    {0xFFF8, "IRQVEC"},
    {0xFFFA, "SWIVEC"},
    {0xFFFC, "NMIVEC"},
    {0xFFFE, "RESETVEC"},
};

} // namespace

QString cocoAddressName(quint16 address)
{
    const auto it = std::lower_bound(std::begin(kKnown), std::end(kKnown), address,
        [](const KnownAddress& known, quint16 value) { return known.address < value; });
    if (it == std::end(kKnown) || it->address != address)
        return {};
    return QString::fromLatin1(it->name);
}
