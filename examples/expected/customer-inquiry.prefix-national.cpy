       01  画面－顧客照会.                                               
           02  FILLER                               PIC X(3).                   
           02  画面－顧客番号                                            
                        PIC 9(6).                                               
           02  FILLER                               PIC X(3).                   
           02  画面－顧客名                                               
                        PIC N(10).                                              
           02  画面－住所.                                                 
            03  FILLER                              PIC X(3).                   
            03  画面－郵便番号                                           
                        PIC X(8).                                               
            03  FILLER                              PIC X(3).                   
            03  画面－住所一                                              
                        PIC N(20).                                              
           02  FILLER                               PIC X(3).                   
           02  画面－TEL-NO                                                  
                        PIC X(13).                                              
           02  FILLER                               PIC X(3).                   
           02  画面－残高                                                  
                        PIC S9(9).                                              
           02  FILLER                               PIC X(3).                   
           02  画面－配送先住所に関する特記事項及び要        
      -        望欄   PIC X(40).                                              
