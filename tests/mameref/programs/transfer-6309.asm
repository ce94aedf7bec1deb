* mameref: cpu=6309 dump=$2000:16
* The same on the 6309, with E, F and W.
        org     $3000
start   ldx     #$1111
        orcc    #$5A
        fcb     $1F,$A1
        stx     $2000
        lda     #$37
        fcb     $1F,$82
        sty     $2002
        lda     #$12
        tfr     a,dp
        fcb     $1F,$B3
        stu     $2004
        ldx     #$ABCD
        fcb     $1F,$19
        stb     $2006
        ldd     #$D351
        fcb     $1E,$08
        std     $2007
        ldd     #$D351
        fcb     $1E,$80
        std     $2009
        ldd     #$D351
        ldx     #$1234
        fcb     $1E,$19
        std     $200B
        stx     $200D
        ldw     #$1357
        lde     #$AA
        fcb     $1F,$E6     ; tfr e,w
        stw     $200F
        ldw     #$1357
        fcb     $1F,$6E     ; tfr w,e
        ste     $2011
        ldq     #0
        clra
        tfr     a,dp
        rts
        end     start
