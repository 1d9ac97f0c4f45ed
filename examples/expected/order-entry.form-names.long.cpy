       01  ORDER-ENTRY-SCREEN.
           02  ORDER-HEADER.
            03  ORDER-NUMBER-MODE                   PIC X.
            03  ORDER-NUMBER-OPTION                 PIC X.
            03  ORDER-NUMBER-COLOR                  PIC X.
            03  ORDER-NUMBER
                        PIC 9(8).
            03  ORDER-DATE-MODE                     PIC X.
            03  ORDER-DATE-OPTION                   PIC X.
            03  ORDER-DATE-COLOR                    PIC X.
            03  ORDER-DATE
                        PIC 9(8).
            03  CUSTOMER-NAME-MODE                  PIC X.
            03  CUSTOMER-NAME-OPTION                PIC X.
            03  CUSTOMER-NAME-COLOR                 PIC X.
            03  CUSTOMER-NAME
                        PIC X(30).
            03  FILLER                                     OCCURS 2.
             04  CUSTOMER-PHONE-MODE                PIC X.
             04  CUSTOMER-PHONE-OPTION              PIC X.
             04  CUSTOMER-PHONE-COLOR               PIC X.
             04  CUSTOMER-PHONE
                        PIC X(12).
           02  ORDER-LINE                                  OCCURS 5.
            03  ITEM-CODE-MODE                      PIC X.
            03  ITEM-CODE-OPTION                    PIC X.
            03  ITEM-CODE-COLOR                     PIC X.
            03  ITEM-CODE
                        PIC X(10).
            03  QUANTITY-MODE                       PIC X.
            03  QUANTITY-OPTION                     PIC X.
            03  QUANTITY-COLOR                      PIC X.
            03  QUANTITY
                        PIC S9(5).
            03  UNIT-PRICE-MODE                     PIC X.
            03  UNIT-PRICE-OPTION                   PIC X.
            03  UNIT-PRICE-COLOR                    PIC X.
            03  UNIT-PRICE
                        PIC 9(7)V9(2).
           02  ORDER-TOTAL-MODE                     PIC X.
           02  ORDER-TOTAL-OPTION                   PIC X.
           02  ORDER-TOTAL-COLOR                    PIC X.
           02  ORDER-TOTAL
                        PIC S9(9)V9(2).
