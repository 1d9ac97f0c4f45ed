       01  MONTHLY-SALES.                                                       
           02  BRANCH-CODE                                                      
                        PIC X(6).                                               
           02  SALES-AMOUNT                                                     
                        PIC S9(9)V9(2).                                         
           02  GROWTH-RATE                                                      
                        PIC 9(2)V9(3).                                          
           02  REMARKS  PIC X(20).                                              
