       01  STOCK-INQUIRY.                                                       
           02  FILLER                               PIC X(5).                   
           02  WAREHOUSE                                                        
                        PIC X(4).                                               
           02  FILLER                               PIC X(5).                   
           02  PART-NUMBER                                                      
                        PIC X(12).                                              
           02  FILLER                                      OCCURS 3.            
            03  FILLER                              PIC X(5).                   
            03  ON-HAND PIC 9(7).                                               
           02  FILLER                               PIC X(5).                   
           02  FILLER   PIC X(10).                                              
