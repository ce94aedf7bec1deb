#pragma once
#include <core/documents/currentdocumentstate.h>
#include <core/shell/programstate.h>

// Walking the tabs loads each record into the current document state. The
// state goes back to what it held before the walk, so that the active
// document does not take the last tab's values for those the left panel does
// not show (the debug switch, the error marks, a value no list entry holds)
// the next time its record is stored.
class DocumentStateKept {
public:
    explicit DocumentStateKept(ProgramState& state)
        : m_state(state), m_current(state.current), m_listing(state.settings.asm_listing),
          m_symbols(state.settings.asm_symbols_listing), m_debug(state.settings.asm_debug_mode)
    {
    }
    ~DocumentStateKept()
    {
        m_state.current = m_current;
        m_state.settings.asm_listing = m_listing;
        m_state.settings.asm_symbols_listing = m_symbols;
        m_state.settings.asm_debug_mode = m_debug;
    }
    DocumentStateKept(const DocumentStateKept&) = delete;
    DocumentStateKept& operator=(const DocumentStateKept&) = delete;

private:
    ProgramState& m_state;
    const CurrentDocumentState m_current;
    const bool m_listing;
    const bool m_symbols;
    const bool m_debug;
};
