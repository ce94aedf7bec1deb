* bars.asm - fills the CoCo text screen with eight colour bars.
*
* The example project builds it into Files/bars.bin and puts it onto disk2, which is drive 1
* when both disks are mounted.
* On the CoCo:   LOADM"BARS:1"   then   EXEC.   Press any key to return to BASIC.
*
* A screen byte with bit 7 set is a semigraphics-4 block: bits 6-4 choose its colour
* (0 green, 1 yellow, 2 blue, 3 red, 4 buff, 5 cyan, 6 magenta, 7 orange) and bits 3-0
* light its four quarters. $8F is a whole green block; adding $10 gives the next colour.

SCREEN   EQU   $0400          ; the 32 x 16 text screen
SCREND   EQU   $0600          ; first byte after it
LASTROW  EQU   $05E0          ; row 15, column 0
CURPOS   EQU   $0088          ; BASIC's cursor address
POLCAT   EQU   $A000          ; ROM vector: poll the keyboard, Z set when no key

         ORG   $0E00

START    LDX   #SCREEN
ROW      LDA   #$8F           ; every row starts with green
BAR      LDB   #4             ; each bar is four columns wide
COLUMN   STA   ,X+
         DECB
         BNE   COLUMN
         ADDA  #$10           ; the next colour; after orange ($FF) A wraps round
         BCC   BAR            ; and the carry ends the row of eight bars
         CMPX  #SCREND
         BLO   ROW

WAITKEY  JSR   [POLCAT]       ; wait for a key
         BEQ   WAITKEY

         LDX   #LASTROW       ; BASIC carries on at the bottom row
         STX   CURPOS
         RTS                  ; back to BASIC

         END   START
