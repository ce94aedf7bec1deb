/*
 * Carries document settings between the one current state and the records owned by the tabs.
 * Storing a tab and then loading another switches documents, since both share the same state and
 * switches. Each copy runs inside guarded, which turns a fault into a problem text and a false
 * result.
 */
#include <core/documents/cputable.h>
#include <core/documents/documenttabs.h>
#include <core/documents/tabpacket.h>
#include <core/host/guarded.h>
#include <core/shell/programstate.h>
#include <core/text/capacity.h>

// The component flag, tab text and CPU option are not written back: the flag is only ever read
// from the record here, and the other two are derived again on loading. The quiet switch is in
// neither copy, so it does not change with the tab.
bool setTabPacket(ProgramState& state, DocumentTabs& tabs, Host& host, int tab)
{
    DocumentRecord* record = tabs.record(tab);
    if (!record)
        return false;
    const CurrentDocumentState& current = state.current;
    const Settings& switches = state.settings;
    using R = DocumentRecord;
    return guarded(host, QStringLiteral("Problem in SetTabPacket()"), [&] {
        copyBounded(record->target_cpu, current.target_cpu, R::kTargetCpuCapacity);
        copyBounded(record->output_filename, current.output_filename, R::kOutputFilenameCapacity);
        copyBounded(record->custom_options, current.custom_options, R::kCustomOptionsCapacity);
        copyBounded(record->assembler, current.assembler, R::kAssemblerCapacity);
        copyBounded(
            record->file_type_on_disk, current.file_type_on_disk, R::kFileTypeOnDiskCapacity);
        copyBounded(record->output_object, current.output_object, R::kOutputObjectCapacity);
        record->disk_index = current.disk_index;
        record->has_error_marks = current.has_error_marks;
        record->asm_listing = switches.asm_listing;
        record->asm_symbols_listing = switches.asm_symbols_listing;
        record->asm_debug_mode = switches.asm_debug_mode;
    });
}

bool getTabPacket(ProgramState& state, const DocumentTabs& tabs, Host& host, int tab)
{
    if (!tabs.hasTab(tab))
        return false;
    CurrentDocumentState& current = state.current;
    using C = CurrentDocumentState;
    // Done before the record is looked up, so a tab without one still updates the text. An
    // overlong text is cut here, whereas the record's strings go through copyBounded.
    current.current_tab_text = cutToCapacity(tabs.text(tab), C::kTabTextCapacity);
    const DocumentRecord* record = tabs.record(tab);
    if (!record)
        return false;
    Settings& switches = state.settings;
    return guarded(host, QStringLiteral("Problem in GetTabPacket()"), [&] {
        copyBounded(current.output_filename, record->output_filename, C::kOutputFilenameCapacity);
        copyBounded(current.assembler, record->assembler, C::kAssemblerCapacity);
        copyBounded(
            current.file_type_on_disk, record->file_type_on_disk, C::kFileTypeOnDiskCapacity);
        copyBounded(current.output_object, record->output_object, C::kOutputObjectCapacity);
        copyBounded(current.custom_options, record->custom_options, C::kCustomOptionsCapacity);
        copyBounded(current.target_cpu, record->target_cpu, C::kTargetCpuCapacity);
        current.disk_index = record->disk_index;
        current.has_error_marks = record->has_error_marks;
        current.is_component = record->is_component;
        switches.asm_listing = record->asm_listing;
        switches.asm_symbols_listing = record->asm_symbols_listing;
        switches.asm_debug_mode = record->asm_debug_mode;
        // Must follow the copy of target_cpu, which is the key of the lookup. For a CPU the table
        // does not know, cpu_option keeps the value it had before the load.
        bool found = false;
        const QString option = cpuOptionFor(current.target_cpu, &found);
        if (found)
            copyBounded(current.cpu_option, option, C::kCpuOptionCapacity);
    });
}
