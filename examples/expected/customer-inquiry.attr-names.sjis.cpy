       01  å⁄ãqè∆âÔ.                                                            
           02  å⁄ãqî‘çÜÅ|ï\é¶                       PIC X.                      
           02  å⁄ãqî‘çÜÅ|ã≠í≤                       PIC X.                      
           02  å⁄ãqî‘çÜÅ|êF                         PIC X.                      
           02  å⁄ãqî‘çÜ                                                         
                        PIC 9(6).                                               
           02  å⁄ãqñºÅ|ï\é¶                         PIC X.                      
           02  å⁄ãqñºÅ|ã≠í≤                         PIC X.                      
           02  å⁄ãqñºÅ|êF                           PIC X.                      
           02  å⁄ãqñº                                                           
                        PIC N(10).                                              
           02  èZèä.                                                            
            03  óXï÷î‘çÜÅ|ï\é¶                      PIC X.                      
            03  óXï÷î‘çÜÅ|ã≠í≤                      PIC X.                      
            03  óXï÷î‘çÜÅ|êF                        PIC X.                      
            03  óXï÷î‘çÜ                                                        
                        PIC X(8).                                               
            03  èZèäàÍÅ|ï\é¶                        PIC X.                      
            03  èZèäàÍÅ|ã≠í≤                        PIC X.                      
            03  èZèäàÍÅ|êF                          PIC X.                      
            03  èZèäàÍ                                                          
                        PIC N(20).                                              
           02  TEL-NO-MODE                          PIC X.                      
           02  TEL-NO-OPTION                        PIC X.                      
           02  TEL-NO-COLOR                         PIC X.                      
           02  TEL-NO   PIC X(13).                                              
           02  écçÇÅ|ï\é¶                           PIC X.                      
           02  écçÇÅ|ã≠í≤                           PIC X.                      
           02  écçÇÅ|êF                             PIC X.                      
           02  écçÇ                                                             
                        PIC S9(9).                                              
