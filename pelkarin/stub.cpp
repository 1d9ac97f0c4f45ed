/*
 * Gives the services' C entry points fixed results without reading an argument: c_frmdelacs
 * returns 0, while the others return -1, so a caller sees every operation but that one answer with
 * -1.
 */
#include "services/services.h"
extern "C" {
int16_t c_frmloadacs(access_block *) { return -1; }
int16_t c_frmdelacs(access_block *) { return 0; }
int16_t c_fcrmain(fcr_parm_a *, fcr_parm_b *, fcr_parm_c *, unsigned char, access_block *) { return -1; }
int16_t c_frmedchk(form_block *, access_block *) { return -1; }
int32_t c_frmdinit(form_block *, access_block *) { return -1; }
int16_t c_frflvchk(int, int, access_block *) { return -1; }
int16_t c_frmdcst(int, form_block *, char *, access_block *) { return -1; }
int16_t c_frmditm(int, form_block *, char *, int, access_block *) { return -1; }
int16_t c_fcmfree(fcr_parm_b *, fcr_parm_c *, unsigned char, access_block *) { return -1; }
}
