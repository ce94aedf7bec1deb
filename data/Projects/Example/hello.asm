* hello.asm - clears the CoCo text screen and prints a greeting.
*
* The example project builds it into Files/hello.bin (a LOADM binary) and puts it onto disk1.
* On the CoCo:   LOADM"HELLO"   then   EXEC   (END gives the start address).
* Press any key to return to BASIC.
*
* Screen positions are plain addresses ($0400 + row * 32 + column).

         INCLUDE coco.inc

GREETAT  EQU   SCREEN+7*32+7  ; row 7, column 7
PROMPTAT EQU   SCREEN+9*32+9  ; row 9, column 9
BASICAT  EQU   SCREEN+11*32   ; row 11, column 0

         ORG   $0E00

START    LDX   #SCREEN        ; fill the screen with blanks:
         LDD   #BLANK*256+BLANK
CLEAR    STD   ,X++
         CMPX  #SCREND
         BLO   CLEAR

         LDX   #GREETAT
         LEAY  GREET,PCR
         BSR   PUTSTR
         LDX   #PROMPTAT
         LEAY  PROMPT,PCR
         BSR   PUTSTR

WAITKEY  JSR   [POLCAT]       ; wait for a key
         BEQ   WAITKEY

         LDX   #BASICAT       ; BASIC carries on below the text
         STX   CURPOS
         RTS                  ; back to BASIC

* PUTSTR writes the text at Y, ended by a zero byte, to the screen at X.
* Blanks, digits and signs ($20-$3F) move up by $40 into normal video;
* capital letters ($40-$5F) are right as they are.
PUTSTR   LDA   ,Y+
         BEQ   .done          ; the zero byte ends the text
         CMPA  #$40
         BHS   .put
         ADDA  #$40
.put     STA   ,X+
         BRA   PUTSTR
.done    RTS

GREET    FCN   /HELLO FROM ZEPHRA!/
PROMPT   FCN   /PRESS ANY KEY/

         END   START
