#include <assembler/expression.h>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Symbols beginning with a letter up to "m" have a value, others none yet.
class Context : public zasm::SymbolContext {
public:
    Lookup lookupSymbol(std::string_view name) override
    {
        const char first = name.empty() ? 'z' : char(name.front() | 0x20);
        if (first <= 'm')
            return {int64_t(name.size()) * 0x1234567, true};
        return {0, false};
    }
    int64_t locationCounter() const override { return 0xfffe; }
};

} // namespace

// An operand expression of the bundled assembler, by each dialect's rules: it consumes no more
// than it was given.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const zasm::Dialect dialect :
        {zasm::Dialect::Zasm09, zasm::Dialect::Lwasm, zasm::Dialect::Asm6809, zasm::Dialect::A09}) {
        Context context;
        context.dialect = dialect;
        size_t consumed = 0;
        zasm::evaluateExpression(text, context, &consumed);
        if (consumed > size)
            __builtin_trap();
    }
    return 0;
}
