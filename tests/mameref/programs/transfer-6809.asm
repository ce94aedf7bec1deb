* mameref: cpu=6809 dump=$2000:16
* TFR and EXG between registers of different sizes, and where they overlap, on the 6809.
        org     $3000
start   ldx     #$1111
        andcc   #$00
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
        clra
        tfr     a,dp
        andcc   #$00
        rts
        end     start
