       01  sales-report.                                                        
           02  RPTTTL          PIC X(30).                                       
           02  PAGENO          PIC 9(4).                                        
           02  BRNLBL          PIC X(12).                                       
           02  BRANCH          PIC X(6).                                        
           02  SALES           PIC S9(7)V9(2).                                  
           02  RULE1           PIC X(40).                                       
           02  RATE            PIC 9(2)V9(3).                                   
           02  REMARK          PIC X(20).                                       
