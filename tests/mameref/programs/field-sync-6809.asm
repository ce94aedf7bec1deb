* mameref: cpu=6809 dump=$2000:8 cycles=no
* Counts three 60 Hz field-sync interrupts through the PIA, waiting with CWAI.
        org     $3000
start   clr     $2000
        ldx     #handler
        lda     #$7E            ; jmp, at BASIC's IRQ entry
        sta     $010C
        stx     $010D
        lda     #$37            ; field sync interrupt on, data register, rising edge
        sta     $FF03
        lda     $FF02           ; no flag left from before
wait    cwai    #$EF
        lda     $2000
        cmpa    #3
        blo     wait
        lda     #$36            ; off again
        sta     $FF03
        orcc    #$50
        lda     $2000
        sta     $2001
        rts
handler lda     $FF02           ; acknowledge
        inc     $2000
        rti
        end     start
