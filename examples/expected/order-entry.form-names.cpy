       01  ORDER-ENTRY-SCREEN.                                                  
           02  ORDER-HEADER.                                                    
            03  FILLER                              PIC X(3).                   
            03  ORDER-NUMBER                                                    
                        PIC 9(8).                                               
            03  FILLER                              PIC X(3).                   
            03  ORDER-DATE                                                      
                        PIC 9(8).                                               
            03  FILLER                              PIC X(3).                   
            03  CUSTOMER-NAME                                                   
                        PIC X(30).                                              
            03  FILLER                                     OCCURS 2.            
             04  FILLER                             PIC X(3).                   
             04  CUSTOMER-PHONE                                                 
                        PIC X(12).                                              
           02  ORDER-LINE                                  OCCURS 5.            
            03  FILLER                              PIC X(3).                   
            03  ITEM-CODE                                                       
                        PIC X(10).                                              
            03  FILLER                              PIC X(3).                   
            03  QUANTITY                                                        
                        PIC S9(5).                                              
            03  FILLER                              PIC X(3).                   
            03  UNIT-PRICE                                                      
                        PIC 9(7)V9(2).                                          
           02  FILLER                               PIC X(3).                   
           02  ORDER-TOTAL                                                      
                        PIC S9(9)V9(2).                                         
