/*
 * Most blocks here pass their arguments straight to a firmware converter or PWM call and keep no
 * state. The PWM parameter block remembers the last steps and freq, and __pwmctrl_out tells
 * whether the latest __pwmctrl call sent them.
 */
#include "analog.h"

#include "../bios.h"
#include "../systick.h"

enum { SPAN_UNIT = 1000, PWM_SENT = 0x01 };

void __ad_conv_init(const ADCONV_PROPSTR* p, ADCONV_DATASTR* d) {
  (void)p;
  (void)d;
}

void __pwmout_init(const PWMOUT_PROPSTR* p, PWMOUT_DATASTR* d) RTL_ALIAS(__ad_conv_init);
void __dac_init(const DAC_PROPSTR* p, DAC_DATASTR* d) RTL_ALIAS(__ad_conv_init);

WORD __ad_conv(const ADCONV_PROPSTR* p, ADCONV_DATASTR* d) {
  (void)d;
  ULNG32 raw = BiosGetADCValue((BYTE)p->channel) & 0xFFFFu;
  /* Two 16-bit factors cannot overflow the unsigned 32-bit product, so only the sum needs a limit:
     raw 2000, span 500 and offset 10 give 1010. */
  ULNG32 value = raw * p->span / SPAN_UNIT + p->offset;
  return value > 0xFFFFu ? 0xFFFF : (WORD)value;
}

void __dac(const DAC_PROPSTR* p, DAC_DATASTR* d, WORD value) {
  (void)d;
  BiosSetDACValue((BYTE)p->channel, value);
}

void __pwmout(const PWMOUT_PROPSTR* p, PWMOUT_DATASTR* d, WORD value) RTL_ALIAS(__dac);

void __pwmctrl_init(const PWMCTRL_PROPSTR* p, PWMCTRL_DATASTR* d) {
  (void)p;
  d->steps = 0;
  d->freq = 0;
}

/* Sends the parameters in the first cycle and whenever one of them changes. */
void __pwmctrl(const PWMCTRL_PROPSTR* p, PWMCTRL_DATASTR* d, BYTE steps, BYTE freq) {
  (void)p;
  /* Without this, parameters of 0 would match the cleared record and not be sent. */
  BOOLEAN send = IsFirstCycle() != 0;
  if (freq != d->freq) {
    d->freq = freq;
    send = 1;
  }
  if (steps != d->steps) {
    d->steps = steps;
    send = 1;
  }
  d->status = send ? PWM_SENT : 0;
  if (send) BiosSetPWMParms(steps, freq);
}

BOOLEAN __pwmctrl_out(const PWMCTRL_PROPSTR* p, const PWMCTRL_DATASTR* d) {
  (void)p;
  return d->status & PWM_SENT;
}
