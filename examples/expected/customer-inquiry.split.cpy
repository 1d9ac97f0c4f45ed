       01  顧客照会.                                                        
           02  FILLER                               PIC X(3).                   
           02  顧客番号                                                     
                        PIC 9(6).                                               
           02  FILLER                               PIC X(3).                   
           02  顧客名.                                                       
            03  FILLER                                                          
                        PIC N(10).                                              
           02  住所.                                                          
            03  FILLER                              PIC X(3).                   
            03  郵便番号                                                    
                        PIC X(8).                                               
            03  FILLER                              PIC X(3).                   
            03  住所一.                                                      
             04  FILLER                                                         
                        PIC N(20).                                              
           02  FILLER                               PIC X(3).                   
           02  TEL-NO   PIC X(13).                                              
           02  FILLER                               PIC X(3).                   
           02  残高                                                           
                        PIC S9(9).                                              
           02  FILLER                               PIC X(3).                   
           02  配送先住所に関する特記事項及び要望欄           
                        PIC X(40).                                              
