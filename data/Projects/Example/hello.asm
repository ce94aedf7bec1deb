* hello.asm - clears the CoCo text screen and prints a greeting.
*
* The example project builds it into Files/hello.bin (a LOADM binary) and puts it onto disk1.
* On the CoCo:   LOADM"HELLO"   then   EXEC   (END gives the start address).
* Press any key to return to BASIC.
*
* Screen positions are plain addresses ($0400 + row * 32 + column), so assemblers that
* evaluate expressions strictly from left to right read them the same way.

SCREEN   EQU   $0400          ; the 32 x 16 text screen
SCREND   EQU   $0600          ; first byte after it
GREETAT  EQU   $04E7          ; row 7, column 7
PROMPTAT EQU   $0529          ; row 9, column 9
BASICAT  EQU   $0560          ; row 11, column 0
CURPOS   EQU   $0088          ; BASIC's cursor address
POLCAT   EQU   $A000          ; ROM vector: poll the keyboard, Z set when no key

         ORG   $0E00

START    LDX   #SCREEN        ; fill the screen with blanks:
         LDD   #$6060         ; $60 is a blank in normal video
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
         BEQ   PUTDONE        ; the zero byte ends the text
         CMPA  #$40
         BHS   PUTCHR
         ADDA  #$40
PUTCHR   STA   ,X+
         BRA   PUTSTR
PUTDONE  RTS

GREET    FCC   /HELLO FROM ZEPHRA!/
         FCB   0
PROMPT   FCC   /PRESS ANY KEY/
         FCB   0

         END   START
