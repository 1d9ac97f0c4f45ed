       IDENTIFICATION DIVISION.
       PROGRAM-ID. show.
       DATA DIVISION.
       WORKING-STORAGE SECTION.
       COPY "order-form.cpy".
       COPY "stock-form.cpy".
       01  SHOWN                       PIC 9(4).
       PROCEDURE DIVISION.
           MOVE LENGTH OF order-form TO SHOWN
           DISPLAY "order-form " SHOWN
           MOVE LENGTH OF stock-form TO SHOWN
           DISPLAY "stock-form " SHOWN
           STOP RUN.
