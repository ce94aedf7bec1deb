#pragma once
#include <QByteArray>

// The sources the navigator's tests index: two components and a file of
// definitions the first one includes ("defs.inc"); each component has a
// local label of the same name (.loop) under its own scope, and the first
// has two scopes that both use it.
namespace NavigatorSources {

inline const QByteArray kMain = "        include \"defs.inc\"\r\n"
                                "start   lda #SCREEN\r\n"
                                ".loop   jsr beep\r\n"
                                "        bra .loop\r\n"
                                "next    ldx ,y++\r\n"
                                ".loop   leax 1,x\r\n"
                                "        bne .loop\r\n";
inline const QByteArray kSound = "* the beeper\r\n"
                                 "beep    ldb #COUNT\r\n"
                                 ".loop   decb\r\n"
                                 "        bne .loop\r\n"
                                 "        rts\r\n";
inline const QByteArray kDefs = "SCREEN  equ $0400\r\n"
                                "COUNT   set 10\r\n";

} // namespace NavigatorSources
