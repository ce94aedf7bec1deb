#pragma once
#include <QByteArray>

// A kind of foldable block. In a start or end text, a leading "$" stands for
// the name written before the keyword ("$ proc" opens on "Main proc"). A line
// whose first word is one of the further texts stays visible when the block
// is folded ("else" in an "if" block).
struct BlockDefinition {
    static constexpr int kNoNesting = 1; // a start inside the block opens nothing
    static constexpr int kDividerLine = 2; // a divider line is drawn at the first line
    static constexpr int kEndLineFolds = 4; // the end line is hidden with the block
    static constexpr int kLookAhead = 8; // the end is looked for ahead of the start

    QByteArray start{};
    QByteArray end{};
    QByteArray further1{};
    QByteArray further2{};
    int flags = 0;

    bool operator==(const BlockDefinition&) const = default;
};
