/* Linear scaling of an input range onto an output range, in integer
   arithmetic (scale_w) and in single precision (fscale_w). Both take the
   input's lower limit off before scaling. */
#ifndef ARMRTL_SCALE_H
#define ARMRTL_SCALE_H

#include "rtltypes.h"

typedef struct RTL_PACKED tagSCALE_W_PROPSTR {
  BYTE multFactorCode;
  BYTE finalDivCode;
  INT32 inputL;
  INT32 inputH;
  INT32 outputL;
  INT32 outputH;
} tagSCALE_W_PROPSTR, SCALE_W_PROPSTR;
RTL_RECORD_SIZE(tagSCALE_W_PROPSTR, 18);
RTL_FIELD_AT(tagSCALE_W_PROPSTR, inputL, 2);
RTL_FIELD_AT(tagSCALE_W_PROPSTR, inputH, 6);
RTL_FIELD_AT(tagSCALE_W_PROPSTR, outputL, 10);
RTL_FIELD_AT(tagSCALE_W_PROPSTR, outputH, 14);

typedef tagSCALE_W_PROPSTR tagFSCALE_W_PROPSTR, FSCALE_W_PROPSTR;

typedef struct RTL_PACKED tagSCALE_W_DATASTR {
  INT32 span;
  INT32 multFactor;
  INT32 finalDivision;
} tagSCALE_W_DATASTR, SCALE_W_DATASTR;
RTL_RECORD_SIZE(tagSCALE_W_DATASTR, 12);
RTL_FIELD_AT(tagSCALE_W_DATASTR, multFactor, 4);
RTL_FIELD_AT(tagSCALE_W_DATASTR, finalDivision, 8);

typedef struct RTL_PACKED tagFSCALE_W_DATASTR {
  FLOAT32 span;
  FLOAT32 multFactor;
  FLOAT32 finalDivision;
} tagFSCALE_W_DATASTR, FSCALE_W_DATASTR;
RTL_RECORD_SIZE(tagFSCALE_W_DATASTR, 12);
RTL_FIELD_AT(tagFSCALE_W_DATASTR, multFactor, 4);
RTL_FIELD_AT(tagFSCALE_W_DATASTR, finalDivision, 8);

/* A reversed range, an empty input range or a code beyond the factor tables
   leaves span 0, and the block then answers 0. */
void __scale_w_init(const SCALE_W_PROPSTR* p, SCALE_W_DATASTR* d);
INT32 __scale_w(const SCALE_W_PROPSTR* p, const SCALE_W_DATASTR* d, INT16 in);
void __fscale_w_init(const FSCALE_W_PROPSTR* p, FSCALE_W_DATASTR* d);
INT32 __fscale_w(const FSCALE_W_PROPSTR* p, const FSCALE_W_DATASTR* d, INT16 in);

#endif
