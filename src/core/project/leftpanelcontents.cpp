/*
 * Supplies the fixed entries that the LeftPanelModel constructor loads into its lists, selecting
 * entry 0 of each. Position carries meaning in several of them, so inserting or reordering entries
 * can change what a selection stands for.
 */
#include <core/documents/cputable.h>
#include <core/project/leftpanelcontents.h>

QStringList outputObjectNames()
{
    return {QString(), "copy", "multi-origin", "one-origin", "contiguous", "4k ROM", "8k ROM",
        "16k ROM", "32k ROM", "64k ROM", "128k ROM", "256k ROM", "S-Record", "OS-9 Module",
        "Tokenized BASIC"};
}

QStringList targetCpuNames()
{
    return cpuNames();
}

QStringList fileTypeOnDiskNames()
{
    return {QString(), "binary", "ASCII", "data", "editor", "ASCII BASIC", "binary BASIC"};
}

QStringList diskFormatNames()
{
    // There is no blank entry here, so a new panel starts with SS35 selected rather than with an
    // empty choice.
    return {"SS35", "SS40", "SS80", "DS35", "DS40", "DS80"};
}

QStringList diskTypeNames()
{
    // Prefix searches take the earliest match, so order decides between similar names: "coco_dmk"
    // finds coco_dmk_rsdos at 1, not coco_dmk_os9 at 6.
    return {"coco_jvc_rsdos", "coco_dmk_rsdos", "coco_vdk_rsdos", "coco_jvc_os9", "coco_os9_os9",
        "coco_vdk_os9", "coco_dmk_os9", "concept", "mac", "mess_hd", "ti99_old", "v9t9", "pc99fm",
        "pc99mfm", "ti99hd", "ti990hd", "pc_dsk_fat", "pc_chd_fat", "apple2_do_prodos_525",
        "apple2_po_prodos_525", "apple2_nib_prodos_525", "apple35_raw_prodos_35",
        "apple35_dc_prodos_35", "apple35_2img_prodos_35", "coco_rsdos_jvc", "coco_rsdos_dmk",
        "coco_rsdos_vdk"};
}

QStringList imagingProgramNames()
{
    // Named as the programs are called on this system; the stored choice is the position.
#ifdef Q_OS_WIN
    return {"(M.E.S.S.) imgtool.exe", "(ToolShed) decb.exe", "(ToolShed) os9.exe"};
#else
    // Both branches must list the programs in the same order, with imgtool first, because
    // leftPanelSelectionChanged tests for index 0.
    return {"(M.E.S.S.) imgtool", "(ToolShed) decb", "(ToolShed) os9"};
#endif
}
