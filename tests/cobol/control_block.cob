      * Prints the offset of every field of the control block record
      * from the record's start, and the record's length, one
      * "name offset" a line. Built with -D BITS=64 or -D BITS=32; the
      * 32-bit layout puts 4-byte fields in place of the pointers.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. offsets.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       >>IF BITS = 32
       COPY "travolen.cpy" REPLACING ==:POINTER-SLACK:== BY ====
                                     ==USAGE POINTER== BY ==PIC X(4)==.
       >>ELSE
       COPY "travolen.cpy" REPLACING
           ==:POINTER-SLACK:== BY ==05 FILLER PIC X(4).==.
       >>END-IF
       01  BASE-ADDRESS                USAGE POINTER.
       01  BASE-NUMBER REDEFINES BASE-ADDRESS
                                       USAGE BINARY-DOUBLE UNSIGNED.
       01  FIELD-ADDRESS               USAGE POINTER.
       01  FIELD-NUMBER REDEFINES FIELD-ADDRESS
                                       USAGE BINARY-DOUBLE UNSIGNED.
       01  FIELD-NAME                  PIC X(20).
       01  OFFSET-TEXT                 PIC Z(3)9.
       PROCEDURE DIVISION.
       MAIN.
           SET BASE-ADDRESS TO ADDRESS OF RECCR-CTL
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-WORK
           MOVE "work" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-FORM-PARAM
           MOVE "form_param" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-FUNCTION
           MOVE "function" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-STATUS
           MOVE "status" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-DETAIL
           MOVE "detail" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-LINE-OUT
           MOVE "line_out" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-LINE-LEN
           MOVE "line_len" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-LONG-LINES
           MOVE "long_lines" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-FORM-PATH
           MOVE "form_path" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-ATTR-SIZE
           MOVE "attr_size" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-MODE1-ONLY
           MOVE "mode1_only" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-NATIONAL-NAMES
           MOVE "national_names" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-FORM-FLAG
           MOVE "form_flag" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-ATTR-NAMES
           MOVE "attr_names" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-SPLIT-NATIONAL
           MOVE "split_national" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-KIND8-ALNUM
           MOVE "kind8_alnum" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-PREFIX-LEN
           MOVE "prefix_len" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-PREFIX
           MOVE "prefix" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-PREFIX-NATIONAL
           MOVE "prefix_national" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-PREFIX-AFTER
           MOVE "prefix_after" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-CODE-SET
           MOVE "code_set" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-READ-OPTION
           MOVE "read_option" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           SET FIELD-ADDRESS TO ADDRESS OF RECCR-ACCESS-PARAM
           MOVE "access_param" TO FIELD-NAME
           PERFORM SHOW-OFFSET
           MOVE LENGTH OF RECCR-CTL TO OFFSET-TEXT
           DISPLAY "length " FUNCTION TRIM(OFFSET-TEXT)
           STOP RUN.

       SHOW-OFFSET.
           SUBTRACT BASE-NUMBER FROM FIELD-NUMBER GIVING OFFSET-TEXT
           DISPLAY FUNCTION TRIM(FIELD-NAME) " "
                   FUNCTION TRIM(OFFSET-TEXT).
