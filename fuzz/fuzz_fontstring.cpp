#include <QString>
#include <core/settings/fontstring.h>
#include <cstddef>
#include <cstdint>

// A font string from the settings file: whatever it holds, reading it
// answers a font, and a font written back reads again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    bool ok = false;
    const LogFont font = iniStringToFont(text, &ok);
    // The face name is written as it stands, as the file form has it: only a
    // name that needs no quotes comes back the same.
    const bool plainFace = !font.faceName.isEmpty() && !font.faceName.contains(u',') &&
        !font.faceName.startsWith(u'"');
    if (ok && plainFace) {
        const QString written = fontToIniString(font);
        bool again = false;
        iniStringToFont(written, &again);
        if (!again)
            __builtin_trap();
    }
    return 0;
}
