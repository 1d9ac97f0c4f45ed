       01  WS-order-entry.                                                      
           02  WS-ORDHDR.                                                       
            03  FILLER                              PIC X(3).                   
            03  WS-ORDNO                                                        
                        PIC 9(8).                                               
            03  FILLER                              PIC X(3).                   
            03  WS-ORDDT                                                        
                        PIC 9(8).                                               
            03  FILLER                              PIC X(3).                   
            03  WS-CUSTNM                                                       
                        PIC X(30).                                              
            03  FILLER                                     OCCURS 2.            
             04  FILLER                             PIC X(3).                   
             04  WS-CUSTTL                                                      
                        PIC X(12).                                              
           02  WS-ORDLIN                                   OCCURS 5.            
            03  FILLER                              PIC X(3).                   
            03  WS-ITEMCD                                                       
                        PIC X(10).                                              
            03  FILLER                              PIC X(3).                   
            03  WS-QTY  PIC S9(5).                                              
            03  FILLER                              PIC X(3).                   
            03  WS-PRICE                                                        
                        PIC 9(7)V9(2).                                          
           02  FILLER                               PIC X(3).                   
           02  WS-TOTAL PIC S9(9)V9(2).                                         
