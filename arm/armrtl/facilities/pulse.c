/*
 * Capture, the fast counter and the encoder follow one pattern: the cyclic call asks the firmware
 * for values and stores them in the data record, and the getters return what was stored until the
 * next cyclic call. __fstcnt_freq is the exception and asks the firmware directly. With e at 0,
 * capture clears its periods, while the counter and the encoder keep their last values.
 */
#include "pulse.h"

enum { CAPTURE_RISING = 0, CAPTURE_FALLING = 1, DEFAULT_SAMPLING_HZ = 1000 };
enum { COUNTER_ENABLED = 0x01 };
enum { ENCODER_CHANNEL = 0, ENCODER_RESET = 1 };

static const DWORD samplingFrequencies[] = {100, 1000, 10000, 100000, 1000000};

void __capta_init(const CAPTA_PROPSTR* p, CAPTA_DATASTR* d) {
  BYTE code = p->sampFreqCode;
  d->sampFreqHz = code < sizeof samplingFrequencies / sizeof samplingFrequencies[0] ? samplingFrequencies[code]
                                                                                    : DEFAULT_SAMPLING_HZ;
  tagCAPTA_INITSTR init;
  init.sampFreqHz = d->sampFreqHz;
  BiosCaptureInit(p->captChannel, &init);
  d->period = 0;
  d->mePeriod = 0;
}

void __capta(const CAPTA_PROPSTR* p, CAPTA_DATASTR* d, BOOLEAN e) {
  if (!e) {
    d->period = 0;
    d->mePeriod = 0;
    return;
  }
  d->period = BiosCaptureGetPeriod(p->captChannel, CAPTURE_RISING);
  d->mePeriod = BiosCaptureGetPeriod(p->captChannel, CAPTURE_FALLING);
}

ULNG32 __capta_pw(const CAPTA_PROPSTR* p, const CAPTA_DATASTR* d) {
  (void)p;
  return d->period;
}

ULNG32 __capta_mew(const CAPTA_PROPSTR* p, const CAPTA_DATASTR* d) {
  (void)p;
  return d->mePeriod;
}

void __fstcnt_init(const FSTCNT_PROPSTR* p, FSTCNT_DATASTR* d) {
  BiosFastCounterInit(p->channel);
  BiosFastCounterReset(p->channel);
  BiosFastCounterEnable(p->channel, 0);
  /* Matches the disable call above, so the first __fstcnt call with e on sees a stopped counter
     and enables it. */
  d->status = 0;
  d->current = BiosGetFastCounterValue(p->channel);
}

void __fstcnt(const FSTCNT_PROPSTR* p, FSTCNT_DATASTR* d, BOOLEAN e, BOOLEAN r) {
  if (!e) {
    /* The status bit remembers the enable state, so the firmware is told only when it changes. */
    if (d->status & COUNTER_ENABLED) BiosFastCounterEnable(p->channel, 0);
    d->status &= (BYTE)~COUNTER_ENABLED;
    return;
  }
  if (!(d->status & COUNTER_ENABLED)) BiosFastCounterEnable(p->channel, 1);
  d->status |= COUNTER_ENABLED;
  /* The reset comes before the read, so current already reflects it in the same call. */
  if (r) BiosFastCounterReset(p->channel);
  d->current = BiosGetFastCounterValue(p->channel);
}

ULNG32 __fstcnt_cnt(const FSTCNT_PROPSTR* p, const FSTCNT_DATASTR* d) {
  (void)p;
  return d->current;
}

ULNG32 __fstcnt_count(const FSTCNT_PROPSTR* p, const FSTCNT_DATASTR* d) RTL_ALIAS(__fstcnt_cnt);

ULNG32 __fstcnt_freq(const FSTCNT_PROPSTR* p, const FSTCNT_DATASTR* d) {
  (void)d;
  return BiosFastCounterGetFreq(p->channel);
}

void __qeia_init(const QEIA_PROPSTR* p, QEIA_DATASTR* d) {
  (void)p;
  (void)d;
}

void __qeia(const QEIA_PROPSTR* p, QEIA_DATASTR* d, BOOLEAN e, BOOLEAN r) {
  if (!e) return;
  /* A reset skips the read, so both values stay 0 until the next enabled call without r. While e
     is 0, r is ignored. */
  if (r) {
    d->pos = 0;
    d->rpm = 0;
    BiosEncoderOperation(ENCODER_CHANNEL, ENCODER_RESET);
    return;
  }
  tagQEIA_KDTS data;
  data.ppr = p->ppr;
  data.pos = 0;
  data.rpm = 0;
  BiosEncoderGetData(ENCODER_CHANNEL, &data);
  d->pos = data.pos;
  d->rpm = data.rpm;
}

ULNG32 __qeia_pos(const QEIA_PROPSTR* p, const QEIA_DATASTR* d) {
  (void)p;
  return d->pos;
}

ULNG32 __qeia_rpm(const QEIA_PROPSTR* p, const QEIA_DATASTR* d) {
  (void)p;
  return d->rpm;
}
