* mameref: cpu=6309 dump=$2000:16
* EXG between X and A or B, and TFR F,X and X,CC, on the 6309.
        org     $3000
start   ldx     #$50D0
        fcb     $1F,$1A     ; tfr x,cc
        tfr     cc,a
        sta     $2000
        orcc    #$50
        ldf     #$3C
        fcb     $1F,$F1     ; tfr f,x
        stx     $2001
        ldx     #$9876
        lda     #$44
        fcb     $1E,$18     ; exg x,a
        sta     $2003
        stx     $2004
        ldx     #$9876
        lda     #$44
        fcb     $1E,$81     ; exg a,x
        sta     $2006
        stx     $2007
        ldd     #$1122
        ldx     #$8833
        fcb     $1E,$19     ; exg x,b
        std     $2009
        stx     $200B
        ldx     #0
        rts
        end     start
