       01  WS-顧客照会.                                                     
           02  FILLER                               PIC X(3).                   
           02  WS-顧客番号                                                  
                        PIC 9(6).                                               
           02  FILLER                               PIC X(3).                   
           02  WS-顧客名                                                     
                        PIC N(10).                                              
           02  WS-住所.                                                       
            03  FILLER                              PIC X(3).                   
            03  WS-郵便番号                                                 
                        PIC X(8).                                               
            03  FILLER                              PIC X(3).                   
            03  WS-住所一                                                    
                        PIC N(20).                                              
           02  FILLER                               PIC X(3).                   
           02  WS-TEL-NO                                                        
                        PIC X(13).                                              
           02  FILLER                               PIC X(3).                   
           02  WS-残高                                                        
                        PIC S9(9).                                              
           02  FILLER                               PIC X(3).                   
           02  WS-配送先住所に関する特記事項及び要望欄        
                        PIC X(40).                                              
