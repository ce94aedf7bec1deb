#pragma once
#include <QDir>
#include <QList>
#include <QStringList>
#include <core/build/assemblerprofile.h>

class Host;

// The profile table: slot 0 is the empty entry (no assembler), real profiles
// follow in the order the assemblers folder lists them. The left panel's
// assembler list holds one entry per slot in slot order, so an entry's
// position is its profile's slot.
class AssemblerProfiles {
public:
    static constexpr int kCapacity = 100;

    int count() const { return int(m_slots.size()); }
    const AssemblerProfile& slot(int index) const { return m_slots[index]; }
    AssemblerProfile& slot(int index) { return m_slots[index]; }
    // The names in slot order, the empty entry first: the assembler list.
    QStringList names() const;
    // The slot of the profile with this name (case-blind), -1 when none.
    int find(const QString& name) const;
    // Puts a profile into the next free slot and returns it; -1 when full.
    int add(const AssemblerProfile& profile);

    // Loads one profile per sub-folder of `assemblersFolder`. A sub-folder
    // without "zephraconfig.ini" is an assembler named after the folder, for
    // this run: the scan writes nothing. A profile file that cannot be read,
    // or holds a value too long for its field, is left out; one that is no
    // regular file or far too large for a profile is named in the readout.
    // A failure while scanning shows "There was a problem in
    // addAssemblers()" and keeps what was loaded.
    void addAssemblers(
        const QString& assemblersFolder, Host& host, QChar separator = QDir::separator());

private:
    bool loadProfile(const QString& folder, const QString& folderName, Host& host);

    QList<AssemblerProfile> m_slots{AssemblerProfile()};
};
