      *****************************************************************
      * travolen.cpy -- the control block of frreccr (reccr_ctl in
      * travolen.h) as a COBOL record, for callers of libtravolen.so.1
      * and TRAVOLEN.dll. Each field is described in travolen.h.
      *
      * The record holds three pointers, so its layout depends on the
      * size of a pointer: a 64-bit program has four bytes of slack
      * before the second, third and fourth pointer and at the end
      * (88 bytes in all), a 32-bit program has none (56 bytes). Copy
      * it with the slack of the program; without REPLACING it does not
      * compile, so no program gets the other layout by mistake.
      *
      *   64-bit:  COPY "travolen.cpy" REPLACING
      *                ==:POINTER-SLACK:== BY ==05 FILLER PIC X(4).==.
      *   32-bit:  COPY "travolen.cpy" REPLACING
      *                ==:POINTER-SLACK:== BY ====.
      *
      * A program that needs two control blocks renames the second one
      * with REPLACING LEADING ==RECCR-== BY ==OTHER-==.
      *
      * Before the first open: INITIALIZE RECCR-CTL and
      * SET RECCR-WORK TO NULL. Text handed to the library (the form's
      * path, the prefix) ends with X"00"; RECCR-FORM-PATH, RECCR-PREFIX
      * and RECCR-LINE-OUT are set with SET ... TO ADDRESS OF.
      * Call it with CALL "frreccr" USING RECCR-CTL; on 32-bit Windows
      * frreccr is __stdcall: CALL STDCALL "frreccr" USING RECCR-CTL.
      *****************************************************************
       01  RECCR-CTL.
      *    in/out: the work block of the open form; NULL when none.
           05  RECCR-WORK              USAGE POINTER.
      *    in: handed unchanged to the form-definition services.
           05  RECCR-FORM-PARAM        USAGE BINARY-LONG SIGNED.
      *    in: the request.
           05  RECCR-FUNCTION          USAGE BINARY-CHAR UNSIGNED.
               88  RECCR-OPEN                      VALUE 1.
               88  RECCR-NEXT-LINE                 VALUE 2.
               88  RECCR-CLOSE                     VALUE 3.
           05  FILLER                  PIC X.
      *    out: 0, or -1 after a failure and with RECCR-PREFIX-KIND.
           05  RECCR-STATUS            USAGE BINARY-SHORT SIGNED.
      *    out: what happened during the last call.
           05  RECCR-DETAIL            USAGE BINARY-SHORT SIGNED.
               88  RECCR-OK                        VALUE 0.
               88  RECCR-END-OF-DATA               VALUE -4.
               88  RECCR-PREFIX-KIND               VALUE -8.
               88  RECCR-NO-FORM                   VALUE -12.
               88  RECCR-BAD-FUNCTION              VALUE -16.
               88  RECCR-READ-FAILED               VALUE -20.
               88  RECCR-NO-ITEMS                  VALUE -24.
               88  RECCR-BAD-LEVEL                 VALUE -28.
               88  RECCR-ACCESS-FAILED             VALUE -32.
               88  RECCR-NO-MEMORY                 VALUE -36.
               88  RECCR-RELEASE-FAILED            VALUE -40.
               88  RECCR-SERVICE-FAILED            VALUE -44.
               88  RECCR-FORM-REFUSED              VALUE -48.
               88  RECCR-FORM-UNSUPPORTED          VALUE -52.
           05  FILLER                  PIC X(2).
           :POINTER-SLACK:
      *    in: the caller's buffer for one line, 80 or 250 bytes.
           05  RECCR-LINE-OUT          USAGE POINTER.
      *    out: the number of bytes of the line delivered.
           05  RECCR-LINE-LEN          USAGE BINARY-SHORT UNSIGNED.
      *    in: 0 fixed 80-column lines, 1 long lines of up to 250 bytes.
           05  RECCR-LONG-LINES        USAGE BINARY-CHAR UNSIGNED.
               88  RECCR-FIXED-FORMAT              VALUE 0.
               88  RECCR-FREE-FORMAT               VALUE 1.
           05  FILLER                  PIC X.
           :POINTER-SLACK:
      *    in: the form file's path, ended by X"00".
           05  RECCR-FORM-PATH         USAGE POINTER.
      *    out: attribute bytes per item, 0, 3 or 5.
           05  RECCR-ATTR-SIZE         USAGE BINARY-SHORT UNSIGNED.
      *    in: 1 reads every item in the first retrieval mode.
           05  RECCR-MODE1-ONLY        USAGE BINARY-CHAR UNSIGNED.
      *    in/out: 1 names the record and items with the form's names.
           05  RECCR-NATIONAL-NAMES    USAGE BINARY-CHAR UNSIGNED.
      *    out: the flag of the form header, 1 or 0.
           05  RECCR-FORM-FLAG         USAGE BINARY-CHAR UNSIGNED.
      *    in: 1 writes NAME-MODE, NAME-OPTION, NAME-COLOR entries.
           05  RECCR-ATTR-NAMES        USAGE BINARY-CHAR UNSIGNED.
      *    in: 1 writes a national item as a group with a FILLER child.
           05  RECCR-SPLIT-NATIONAL    USAGE BINARY-CHAR UNSIGNED.
      *    in: 1 gives items of item type 8 PIC X instead of PIC 9.
           05  RECCR-KIND8-ALNUM       USAGE BINARY-CHAR UNSIGNED.
      *    in: bytes of the prefix, 0 for none (at most 179 are used).
           05  RECCR-PREFIX-LEN        USAGE BINARY-SHORT UNSIGNED.
           05  FILLER                  PIC X(2).
           :POINTER-SLACK:
      *    in: the prefix text; it must stay in place until close.
           05  RECCR-PREFIX            USAGE POINTER.
           05  FILLER                  PIC X(4).
      *    in: 1 the prefix is national text, 0 single-byte text.
           05  RECCR-PREFIX-NATIONAL   USAGE BINARY-CHAR UNSIGNED.
      *    in: 0 the prefix stands before the name, 1 after it.
           05  RECCR-PREFIX-AFTER      USAGE BINARY-CHAR UNSIGNED.
      *    in: the encoding of the record's text.
           05  RECCR-CODE-SET          USAGE BINARY-CHAR UNSIGNED.
               88  RECCR-EUC-JP                    VALUE 3.
               88  RECCR-SHIFT-JIS                 VALUE 4.
               88  RECCR-UTF8-BE                   VALUE 5.
               88  RECCR-UTF8-LE                   VALUE 6.
      *    in: handed unchanged to the form-definition services.
           05  RECCR-READ-OPTION       USAGE BINARY-CHAR UNSIGNED.
      *    in: handed unchanged to the form-definition services.
           05  RECCR-ACCESS-PARAM      USAGE BINARY-LONG SIGNED.
           :POINTER-SLACK:
