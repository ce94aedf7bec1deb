#pragma once
#include "dialect.h"

#include <optional>
#include <string_view>

namespace zasm {

// The assembler whose sources use a directive this build does not know under the dialect in
// force, so that the message about it can say which --compat reads it. The word is in small
// letters.
std::optional<Dialect> dialectOfDirective(std::string_view lowered, Dialect current);

} // namespace zasm
