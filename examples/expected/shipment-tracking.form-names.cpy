       01  SHIPMENT-TRACKING-SCREEN-FOR-INTERNATIONAL-PARCEL-DELIVERIES1        
           .                                                                    
           02  SHIPMENT-CONSIGNMENT-DETAILS-FOR-CUSTOMS-DEC                     
                                                           OCCURS 4.            
            03  CONSIGNMENT-NUMBER-ASSIGNED-BY-THE-CARRIER-AT-PICKUP-TIM        
      -         E-X     PIC X(20).                                              
           02  DELIVERY-ADDRESS-LINES-AS-PRINTED-ON-THE-PARCEL-LABEL-XYZ        
               .                                                                
            03  ADDRESS-LINE                                                    
                        PIC X(40)                          OCCURS 3.            
