#pragma once
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <span>

// One row of the CPU table: the name the left panel lists and the option the
// multi-CPU assembler takes for it. The two further columns have always been
// empty and are kept so that the table keeps its shape.
struct CpuRow {
    QLatin1String name;
    QLatin1String option;
    QLatin1String spare1;
    QLatin1String spare2;
};

// The 29 rows in the order the target CPU list shows them. Names are kept
// exactly, "R65C02 " with its trailing blank included, because the list and
// stored projects compare whole texts.
std::span<const CpuRow> cpuTable();

// The CPU names in table order.
QStringList cpuNames();

// The option of the last row of `table` whose name equals `cpuName` without
// regard to letter case; `found` tells whether any row matched.
QString cpuOptionFor(
    const QString& cpuName, bool* found = nullptr, std::span<const CpuRow> table = cpuTable());
