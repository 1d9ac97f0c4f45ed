       01  shipment-tracking.                                                   
           02  SHPGRP                                      OCCURS 4.            
            03  CONSNO         PIC X(20).                                       
           02  DLVGRP.                                                          
            03  ADDRLN         PIC X(40)                   OCCURS 3.            
