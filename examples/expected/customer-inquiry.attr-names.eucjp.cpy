       01  顧客照会.                                                            
           02  顧客番号−表示                       PIC X.                      
           02  顧客番号−強調                       PIC X.                      
           02  顧客番号−色                         PIC X.                      
           02  顧客番号                                                         
                        PIC 9(6).                                               
           02  顧客名−表示                         PIC X.                      
           02  顧客名−強調                         PIC X.                      
           02  顧客名−色                           PIC X.                      
           02  顧客名                                                           
                        PIC N(10).                                              
           02  住所.                                                            
            03  郵便番号−表示                      PIC X.                      
            03  郵便番号−強調                      PIC X.                      
            03  郵便番号−色                        PIC X.                      
            03  郵便番号                                                        
                        PIC X(8).                                               
            03  住所一−表示                        PIC X.                      
            03  住所一−強調                        PIC X.                      
            03  住所一−色                          PIC X.                      
            03  住所一                                                          
                        PIC N(20).                                              
           02  TEL-NO-MODE                          PIC X.                      
           02  TEL-NO-OPTION                        PIC X.                      
           02  TEL-NO-COLOR                         PIC X.                      
           02  TEL-NO   PIC X(13).                                              
           02  残高−表示                           PIC X.                      
           02  残高−強調                           PIC X.                      
           02  残高−色                             PIC X.                      
           02  残高                                                             
                        PIC S9(9).                                              
           02  配送先住所に関する特記事項及び要望欄−表示                       
                                                    PIC X.                      
           02  配送先住所に関する特記事項及び要望欄−強調                       
                                                    PIC X.                      
           02  配送先住所に関する特記事項及び要望欄−色                         
                                                    PIC X.                      
           02  配送先住所に関する特記事項及び要望欄                             
                        PIC X(40).                                              
