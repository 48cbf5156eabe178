/* Analogue input and output and PWM, through the firmware's converter and
   PWM calls. */
#ifndef ARMRTL_FACILITIES_ANALOG_H
#define ARMRTL_FACILITIES_ANALOG_H

#include "../rtltypes.h"

typedef struct RTL_PACKED tagADCONV_PROPSTR {
  WORD channel;
  WORD offset;
  WORD span;
} tagADCONV_PROPSTR, ADCONV_PROPSTR;
RTL_RECORD_SIZE(tagADCONV_PROPSTR, 6);
RTL_FIELD_AT(tagADCONV_PROPSTR, offset, 2);
RTL_FIELD_AT(tagADCONV_PROPSTR, span, 4);

typedef tagADCONV_PROPSTR tagPWMOUT_PROPSTR, PWMOUT_PROPSTR, tagDAC_PROPSTR, DAC_PROPSTR;

typedef struct RTL_PACKED tagADCONV_DATASTR {
  WORD dummy;
} tagADCONV_DATASTR, ADCONV_DATASTR;
RTL_RECORD_SIZE(tagADCONV_DATASTR, 2);

typedef tagADCONV_DATASTR tagPWMOUT_DATASTR, PWMOUT_DATASTR, tagDAC_DATASTR, DAC_DATASTR;

typedef struct RTL_PACKED tagPWMCTRL_PROPSTR {
} tagPWMCTRL_PROPSTR, PWMCTRL_PROPSTR;
RTL_RECORD_SIZE(tagPWMCTRL_PROPSTR, 0);

typedef struct RTL_PACKED tagPWMCTRL_DATASTR {
  BYTE status; /* bit 0 = parameters sent in this call */
  BYTE align;
  BYTE steps;
  BYTE freq;
} tagPWMCTRL_DATASTR, PWMCTRL_DATASTR;
RTL_RECORD_SIZE(tagPWMCTRL_DATASTR, 4);
RTL_FIELD_AT(tagPWMCTRL_DATASTR, steps, 2);
RTL_FIELD_AT(tagPWMCTRL_DATASTR, freq, 3);

void __ad_conv_init(const ADCONV_PROPSTR* p, ADCONV_DATASTR* d);
void __pwmout_init(const PWMOUT_PROPSTR* p, PWMOUT_DATASTR* d);
void __dac_init(const DAC_PROPSTR* p, DAC_DATASTR* d);
/* raw x span / 1000 + offset, held at 0xFFFF when it does not fit in 16 bits. */
WORD __ad_conv(const ADCONV_PROPSTR* p, ADCONV_DATASTR* d);
void __dac(const DAC_PROPSTR* p, DAC_DATASTR* d, WORD value);
/* The PWM output is driven through the converter-output call, as __dac. */
void __pwmout(const PWMOUT_PROPSTR* p, PWMOUT_DATASTR* d, WORD value);

void __pwmctrl_init(const PWMCTRL_PROPSTR* p, PWMCTRL_DATASTR* d);
void __pwmctrl(const PWMCTRL_PROPSTR* p, PWMCTRL_DATASTR* d, BYTE steps, BYTE freq);
BOOLEAN __pwmctrl_out(const PWMCTRL_PROPSTR* p, const PWMCTRL_DATASTR* d);

#endif
