       01  sales-report.                                                        
           02  BRANCH          PIC X(6).                                        
           02  SALES           PIC S9(9)V9(2).                                  
           02  RATE            PIC X(5).                                        
           02  REMARK          PIC X(20).                                       
