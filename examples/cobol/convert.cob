      *****************************************************************
      * convert -- converts a form definition file into a COBOL record
      * through the record library, the way a COBOL program calls it.
      *
      *   convert FORM-FILE [-e ENCODING] [--form-names] [--long-lines]
      *           [--attribute-names]
      *
      * writes the record to standard output, one line per line, as the
      * travolen command does. ENCODING is utf-8 (the default),
      * utf-8-le, shift_jis or euc-jp. Exit status 0 when the record
      * was written, 1 when the form could not be converted, 2 on wrong
      * usage. Built for 64-bit GnuCOBOL, with the library installed in
      * /usr/local (the Debian package: -I /usr/include):
      *
      *   cobc -x -fstatic-call convert.cob -I /usr/local/include
      *        -ltravolen
      *
      * -fstatic-call links frreccr from -ltravolen; without it the
      * program looks for a COBOL module frreccr at run time.
      *****************************************************************
       IDENTIFICATION DIVISION.
       PROGRAM-ID. convert.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY "travolen.cpy" REPLACING
           ==:POINTER-SLACK:== BY ==05 FILLER PIC X(4).==.
       01  ARG-COUNT                   PIC 9(4) COMP-5.
       01  ARG-NUMBER                  PIC 9(4) COMP-5.
       01  ARG-TEXT                    PIC X(1024).
       01  FORM-FILE                   PIC X(1024) VALUE SPACES.
      *    The path as the library reads it: ended by X"00".
       01  FORM-PATH                   PIC X(1025).
       01  LINE-BUFFER                 PIC X(256).
       01  DETAIL-TEXT                 PIC -(4)9.
       PROCEDURE DIVISION.
       MAIN.
           INITIALIZE RECCR-CTL
           SET RECCR-WORK TO NULL
           SET RECCR-UTF8-BE TO TRUE
           SET RECCR-FIXED-FORMAT TO TRUE
           PERFORM READ-ARGUMENTS

           STRING FUNCTION TRIM(FORM-FILE TRAILING) DELIMITED BY SIZE
                  X"00" DELIMITED BY SIZE
                  INTO FORM-PATH
           SET RECCR-FORM-PATH TO ADDRESS OF FORM-PATH
           SET RECCR-LINE-OUT TO ADDRESS OF LINE-BUFFER

           SET RECCR-OPEN TO TRUE
           CALL "frreccr" USING RECCR-CTL
           IF RECCR-STATUS NOT = 0
               PERFORM REPORT-FAILURE
           END-IF

           SET RECCR-NEXT-LINE TO TRUE
           PERFORM UNTIL RECCR-END-OF-DATA
               CALL "frreccr" USING RECCR-CTL
      *        Detail -8 warns of the prefix's kind; the line is there.
               IF RECCR-STATUS NOT = 0 AND NOT RECCR-PREFIX-KIND
                   PERFORM REPORT-FAILURE
               END-IF
               IF NOT RECCR-END-OF-DATA
                   DISPLAY LINE-BUFFER(1:RECCR-LINE-LEN)
               END-IF
           END-PERFORM

           SET RECCR-CLOSE TO TRUE
           CALL "frreccr" USING RECCR-CTL
           IF RECCR-STATUS NOT = 0
               PERFORM REPORT-FAILURE
           END-IF
           MOVE 0 TO RETURN-CODE
           STOP RUN.

       READ-ARGUMENTS.
           ACCEPT ARG-COUNT FROM ARGUMENT-NUMBER
      *    Each ACCEPT FROM ARGUMENT-VALUE gives the next argument.
           MOVE 1 TO ARG-NUMBER
           PERFORM UNTIL ARG-NUMBER > ARG-COUNT
               ACCEPT ARG-TEXT FROM ARGUMENT-VALUE
               EVALUATE ARG-TEXT
                   WHEN "--form-names"
                       MOVE 1 TO RECCR-NATIONAL-NAMES
                   WHEN "--long-lines"
                       SET RECCR-FREE-FORMAT TO TRUE
                   WHEN "--attribute-names"
                       MOVE 1 TO RECCR-ATTR-NAMES
                   WHEN "-e"
                       ADD 1 TO ARG-NUMBER
                       ACCEPT ARG-TEXT FROM ARGUMENT-VALUE
                       PERFORM READ-ENCODING
                   WHEN OTHER
                       IF FORM-FILE NOT = SPACES OR ARG-TEXT(1:1) = "-"
                           PERFORM USAGE-ERROR
                       END-IF
                       MOVE ARG-TEXT TO FORM-FILE
               END-EVALUATE
               ADD 1 TO ARG-NUMBER
           END-PERFORM
           IF FORM-FILE = SPACES
               PERFORM USAGE-ERROR
           END-IF.

       READ-ENCODING.
           EVALUATE ARG-TEXT
               WHEN "utf-8"     SET RECCR-UTF8-BE TO TRUE
               WHEN "utf-8-le"  SET RECCR-UTF8-LE TO TRUE
               WHEN "shift_jis" SET RECCR-SHIFT-JIS TO TRUE
               WHEN "euc-jp"    SET RECCR-EUC-JP TO TRUE
               WHEN OTHER       PERFORM USAGE-ERROR
           END-EVALUATE.

       REPORT-FAILURE.
           MOVE RECCR-DETAIL TO DETAIL-TEXT
           DISPLAY "convert: " FUNCTION TRIM(FORM-FILE TRAILING)
                   ": detail " FUNCTION TRIM(DETAIL-TEXT)
                   UPON SYSERR
           IF RECCR-WORK NOT = NULL
               SET RECCR-CLOSE TO TRUE
               CALL "frreccr" USING RECCR-CTL
           END-IF
           MOVE 1 TO RETURN-CODE
           STOP RUN.

       USAGE-ERROR.
           DISPLAY "usage: convert FORM-FILE [-e ENCODING]"
                   " [--form-names] [--long-lines] [--attribute-names]"
                   UPON SYSERR
           MOVE 2 TO RETURN-CODE
           STOP RUN.
