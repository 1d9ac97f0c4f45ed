       01  å⁄ãqè∆âÔÅ|âÊñ .                                                      
           02  FILLER                               PIC X(3).                   
           02  å⁄ãqî‘çÜÅ|âÊñ                                                    
                        PIC 9(6).                                               
           02  FILLER                               PIC X(3).                   
           02  å⁄ãqñºÅ|âÊñ                                                      
                        PIC N(10).                                              
           02  èZèäÅ|âÊñ .                                                      
            03  FILLER                              PIC X(3).                   
            03  óXï÷î‘çÜÅ|âÊñ                                                   
                        PIC X(8).                                               
            03  FILLER                              PIC X(3).                   
            03  èZèäàÍÅ|âÊñ                                                     
                        PIC N(20).                                              
           02  FILLER                               PIC X(3).                   
           02  TEL-NOÅ|âÊñ                                                      
                        PIC X(13).                                              
           02  FILLER                               PIC X(3).                   
           02  écçÇÅ|âÊñ                                                        
                        PIC S9(9).                                              
           02  FILLER                               PIC X(3).                   
           02  îzëóêÊèZèäÇ…ä÷Ç∑ÇÈì¡ãLéñçÄãyÇ—óvñ]óìÅ|âÊñ                        
                        PIC X(40).                                              
