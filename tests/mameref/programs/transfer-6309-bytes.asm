* mameref: cpu=6309 dump=$2000:16
* Which byte of a 16-bit register the 6309 gives each 8-bit one.
        org     $3000
start   ldx     #$ABCD
        fcb     $1F,$18     ; tfr x,a
        sta     $2000
        ldx     #$ABCD
        fcb     $1F,$19     ; tfr x,b
        stb     $2001
        ldx     #$5050
        fcb     $1F,$1A     ; tfr x,cc
        tfr     cc,a
        sta     $2002
        ldx     #$1234
        fcb     $1F,$1B     ; tfr x,dp
        tfr     dp,a
        sta     $2003
        ldx     #$ABCD
        fcb     $1F,$1E     ; tfr x,e
        ste     $2004
        ldx     #$ABCD
        fcb     $1F,$1F     ; tfr x,f
        stf     $2005
        ldd     #$1357
        fcb     $1F,$08     ; tfr d,a
        sta     $2006
        ldd     #$1357
        fcb     $1F,$09     ; tfr d,b
        stb     $2007
        ldb     #$77
        fcb     $1F,$91     ; tfr b,x
        stx     $2008
        lde     #$66
        fcb     $1F,$E2     ; tfr e,y
        sty     $200A
        ldx     #0
        ldy     #0
        ldw     #0
        clra
        tfr     a,dp
        rts
        end     start
