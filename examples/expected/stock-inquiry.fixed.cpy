       01  stock-inquiry.                                                       
           02  FILLER                               PIC X(5).                   
           02  WHSE            PIC X(4).                                        
           02  FILLER                               PIC X(5).                   
           02  PARTNO          PIC X(12).                                       
           02  FILLER                                      OCCURS 3.            
            03  FILLER                              PIC X(5).                   
            03  ONHAND         PIC 9(7).                                        
           02  FILLER                               PIC X(5).                   
           02  FILLER          PIC X(10).                                       
