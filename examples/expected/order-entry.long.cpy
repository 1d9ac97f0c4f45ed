       01  order-entry.
           02  ORDHDR.
            03  FILLER                              PIC X(3).
            03  ORDNO          PIC 9(8).
            03  FILLER                              PIC X(3).
            03  ORDDT          PIC 9(8).
            03  FILLER                              PIC X(3).
            03  CUSTNM         PIC X(30).
            03  FILLER                                     OCCURS 2.
             04  FILLER                             PIC X(3).
             04  CUSTTL        PIC X(12).
           02  ORDLIN                                      OCCURS 5.
            03  FILLER                              PIC X(3).
            03  ITEMCD         PIC X(10).
            03  FILLER                              PIC X(3).
            03  QTY            PIC S9(5).
            03  FILLER                              PIC X(3).
            03  PRICE          PIC 9(7)V9(2).
           02  FILLER                               PIC X(3).
           02  TOTAL           PIC S9(9)V9(2).
