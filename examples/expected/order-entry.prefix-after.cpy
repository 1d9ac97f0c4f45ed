       01  order-entry-WS.                                                      
           02  ORDHDR-WS.                                                       
            03  FILLER                              PIC X(3).                   
            03  ORDNO-WS                                                        
                        PIC 9(8).                                               
            03  FILLER                              PIC X(3).                   
            03  ORDDT-WS                                                        
                        PIC 9(8).                                               
            03  FILLER                              PIC X(3).                   
            03  CUSTNM-WS                                                       
                        PIC X(30).                                              
            03  FILLER                                     OCCURS 2.            
             04  FILLER                             PIC X(3).                   
             04  CUSTTL-WS                                                      
                        PIC X(12).                                              
           02  ORDLIN-WS                                   OCCURS 5.            
            03  FILLER                              PIC X(3).                   
            03  ITEMCD-WS                                                       
                        PIC X(10).                                              
            03  FILLER                              PIC X(3).                   
            03  QTY-WS  PIC S9(5).                                              
            03  FILLER                              PIC X(3).                   
            03  PRICE-WS                                                        
                        PIC 9(7)V9(2).                                          
           02  FILLER                               PIC X(3).                   
           02  TOTAL-WS PIC S9(9)V9(2).                                         
