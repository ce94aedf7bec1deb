/*
 * Holds the fixed list of target CPUs with the assembler option for each, and looks an option up
 * by CPU name. The functions share one constant array, so nothing has to be set up first.
 * cpuOptionFor() searches the table it is given, which is this one unless the caller passes
 * another.
 */
#include <core/documents/cputable.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Several names may share one option, as 6801, 6802 and 6803 share "-68 -x3", so a name cannot be
// found back from its option.
const CpuRow kRows[] = {
    {"6809"_L1, ""_L1, ""_L1, ""_L1},
    // The bundled assembler takes the 6309's instructions behind this switch; the 6809 is its
    // default and needs none.
    {"6309"_L1, "--6309"_L1, ""_L1, ""_L1},
    {"8048"_L1, "-48"_L1, ""_L1, ""_L1},
    {"8041A"_L1, "-48 -x3"_L1, ""_L1, ""_L1},
    {"8022"_L1, "-48 -x5"_L1, ""_L1, ""_L1},
    {"8021"_L1, "-48 -x9"_L1, ""_L1, ""_L1},
    {"6805"_L1, "-05"_L1, ""_L1, ""_L1},
    {"M146805 CMOS"_L1, "-05 -x3"_L1, ""_L1, ""_L1},
    {"HC05C4"_L1, "-05 -x5"_L1, ""_L1, ""_L1},
    {"Z80"_L1, "-80"_L1, ""_L1, ""_L1},
    {"HD64180"_L1, "-80 -x3"_L1, ""_L1, ""_L1},
    {"8096"_L1, "-96"_L1, ""_L1, ""_L1},
    {"8XC196KC"_L1, "-96 -x7"_L1, ""_L1, ""_L1},
    {"6502"_L1, "-65"_L1, ""_L1, ""_L1},
    {"R65C02 "_L1, "-65 -x3"_L1, ""_L1, ""_L1},
    {"R65C00/21"_L1, "-65 -x5"_L1, ""_L1, ""_L1},
    {"6800"_L1, "-68"_L1, ""_L1, ""_L1},
    {"6801"_L1, "-68 -x3"_L1, ""_L1, ""_L1},
    {"6802"_L1, "-68 -x3"_L1, ""_L1, ""_L1},
    {"6803"_L1, "-68 -x3"_L1, ""_L1, ""_L1},
    {"68HC11"_L1, "-68 -x7"_L1, ""_L1, ""_L1},
    {"8051"_L1, "-51"_L1, ""_L1, ""_L1},
    {"8080"_L1, "-85"_L1, ""_L1, ""_L1},
    {"8085"_L1, "-85"_L1, ""_L1, ""_L1},
    {"TMS32010"_L1, "-3210"_L1, ""_L1, ""_L1},
    {"TMS320C25"_L1, "-3225"_L1, ""_L1, ""_L1},
    {"TMS320C26"_L1, "-3225 -x5"_L1, ""_L1, ""_L1},
    {"TMS7000"_L1, "-70"_L1, ""_L1, ""_L1},
    {"8096/80196"_L1, "-96"_L1, ""_L1, ""_L1},
};

} // namespace

std::span<const CpuRow> cpuTable()
{
    // The span only views the static array, so it stays valid as long as the program runs.
    return kRows;
}

QStringList cpuNames()
{
    QStringList names;
    for (const CpuRow& row : kRows)
        names << QString(row.name);
    return names;
}

QString cpuOptionFor(const QString& cpuName, bool* found, std::span<const CpuRow> table)
{
    QString option;
    bool any = false;
    // Every row is visited so that a later row of the same name wins.
    for (const CpuRow& row : table) {
        // Letter case is ignored but blanks count: "z80" gives "-80", while "R65C02" without its
        // trailing blank matches no row.
        if (cpuName.compare(row.name, Qt::CaseInsensitive) == 0) {
            option = QString(row.option);
            any = true;
        }
    }
    // An empty option alone does not mean an unknown name, since "6809" has one as well; only this
    // flag tells the two apart. A caller that does not care passes null.
    if (found)
        *found = any;
    return option;
}
