       01  customer-inquiry.                                                    
           02  FILLER                               PIC X(3).                   
           02  CUSTNO          PIC 9(6).                                        
           02  FILLER                               PIC X(3).                   
           02  CUSTNM          PIC N(10).                                       
           02  ADDR.                                                            
            03  FILLER                              PIC X(3).                   
            03  ZIP            PIC X(8).                                        
            03  FILLER                              PIC X(3).                   
            03  ADDR1          PIC N(20).                                       
           02  FILLER                               PIC X(3).                   
           02  TELNO           PIC X(13).                                       
           02  FILLER                               PIC X(3).                   
           02  BAL             PIC S9(9).                                       
           02  FILLER                               PIC X(3).                   
           02  NOTE            PIC X(40).                                       
