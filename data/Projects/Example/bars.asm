* bars.asm - fills the CoCo text screen with eight colour bars taken from a table.
*
* The example project builds it into Files/bars.bin and puts it onto disk1 beside hello.bin.
* On the CoCo:   LOADM"BARS"   then   EXEC.   Press any key to return to BASIC.

         INCLUDE coco.inc

LASTROW  EQU   SCREEN+15*32   ; row 15, column 0
BARWIDTH EQU   4              ; columns per bar: eight bars fill a row

         ORG   $0F00

START    LDX   #SCREEN
ROW      LEAU  COLOURS,PCR    ; every row starts again at the first colour
         LDB   #BARS
BAR      LDA   ,U+            ; this bar's block
         STA   ,X+
         STA   ,X+
         STA   ,X+
         STA   ,X+
         DECB
         BNE   BAR
         CMPX  #SCREND
         BLO   ROW

WAITKEY  JSR   [POLCAT]       ; wait for a key
         BEQ   WAITKEY

         LDX   #LASTROW       ; BASIC carries on at the bottom row
         STX   CURPOS
         RTS                  ; back to BASIC

* The colour of each bar as a whole semigraphics-4 block: bit 7 set, bits 6-4 the
* colour, bits 3-0 all four quarters lit.
COLOURS  FCB   $8F,$9F,$AF,$BF ; green, yellow, blue, red
         FCB   $CF,$DF,$EF,$FF ; buff, cyan, magenta, orange
BARS     EQU   *-COLOURS

         END   START
