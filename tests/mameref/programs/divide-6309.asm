* mameref: cpu=6309 dump=$2000:32 cycles=no
* DIVD and DIVQ with quotients that fit: exact, negative divisor, negative dividend, and the
* flags of each (taken with TFR CC,E at once, before a store changes them). ROLD with bits 15
* and 14 alike, where V stays clear. Cycles are left out: MAME counts DIVD and DIVQ short of
* Hitachi's tables, which the simulator follows.
        org     $3000
start   ldd     #7
        divd    #3
        tfr     cc,e
        std     $2000
        ste     $2002
        ldd     #7
        divd    #-2
        tfr     cc,e
        std     $2003
        ste     $2005
        ldd     #-100
        divd    #7
        tfr     cc,e
        std     $2006
        ste     $2008
        ldq     #7
        divq    #2
        tfr     cc,a
        stw     $2009
        sta     $200B
        ldq     #-9
        divq    #4
        tfr     cc,a
        stw     $200C
        sta     $200E
        ldq     #$00012345
        divq    #$0100
        tfr     cc,a
        stw     $200F
        sta     $2011
        ldd     #$C000
        andcc   #$F0
        rold
        tfr     cc,e
        std     $2012
        ste     $2014
        rts
        end     start
