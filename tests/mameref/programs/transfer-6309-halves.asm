* mameref: cpu=6309 dump=$2000:16
* W, D and X into E, F, A, B and DP on the 6309.
        org     $3000
start   ldw     #$1357
        fcb     $1F,$6E     ; tfr w,e
        ste     $2000
        ldw     #$1357
        fcb     $1F,$6F     ; tfr w,f
        stf     $2001
        ldd     #$2468
        fcb     $1F,$0E     ; tfr d,e
        ste     $2002
        ldx     #$ABCD
        fcb     $1F,$1F     ; tfr x,f
        stf     $2003
        ldw     #$1357
        fcb     $1F,$68     ; tfr w,a
        sta     $2004
        ldw     #$1357
        fcb     $1F,$69     ; tfr w,b
        stb     $2005
        ldx     #$1234
        fcb     $1F,$1B     ; tfr x,dp
        tfr     dp,a
        sta     $2006
        clra
        tfr     a,dp
        ldx     #0
        ldw     #0
        rts
        end     start
