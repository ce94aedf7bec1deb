* mameref: cpu=6809 dump=$2000:12
* The keyboard matrix with no key down, as the machine starts a program: each column driven
* low in turn, the rows read back (the joystick comparator in bit 7 left out), the columns'
* port read back as written, and the PIA's data direction registers behind bit 2.
        org     $3000
start   ldx     #$2000
        ldb     #$FE
column  stb     $FF02
        lda     $FF00
        anda    #$7F
        sta     ,x+
        orcc    #$01
        rolb
        bcs     column
        lda     $FF02
        sta     ,x+
        lda     #$30            ; bit 2 clear: $FF02 is the direction register
        sta     $FF03
        lda     $FF02
        sta     ,x+
        lda     #$34
        sta     $FF03
        clr     $FF02           ; every column low at once
        lda     $FF00
        anda    #$7F
        sta     ,x+
        lda     #$FF
        sta     $FF02
        rts
        end     start
