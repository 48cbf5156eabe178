/* Pulse inputs through the firmware: period capture, the fast counter and
   the quadrature encoder (always encoder channel 0). */
#ifndef ARMRTL_FACILITIES_PULSE_H
#define ARMRTL_FACILITIES_PULSE_H

#include "../bios.h"

typedef struct RTL_PACKED tagCAPTA_PROPSTR {
  BYTE captChannel;
  BYTE sampFreqCode; /* 0-4: 100 Hz to 1 MHz; other codes 1000 Hz */
} tagCAPTA_PROPSTR, CAPTA_PROPSTR;
RTL_RECORD_SIZE(tagCAPTA_PROPSTR, 2);

/* Packed, the two leading bytes put the 32-bit fields at offsets 2, 6 and 10 and make the size 14,
   where natural alignment would give 16. */
typedef struct RTL_PACKED tagCAPTA_DATASTR {
  BYTE status;
  BYTE align1;
  /* Chosen from sampFreqCode and handed to the firmware at init; __capta does not change it. */
  DWORD sampFreqHz;
  /* Latest reading for CAPTURE_RISING; 0 after init or after a call with e at 0. */
  DWORD period;
  /* The CAPTURE_FALLING counterpart, fetched in the same call by a second firmware request. */
  DWORD mePeriod;
} tagCAPTA_DATASTR, CAPTA_DATASTR;
RTL_RECORD_SIZE(tagCAPTA_DATASTR, 14);
RTL_FIELD_AT(tagCAPTA_DATASTR, sampFreqHz, 2);
RTL_FIELD_AT(tagCAPTA_DATASTR, period, 6);
RTL_FIELD_AT(tagCAPTA_DATASTR, mePeriod, 10);

typedef struct RTL_PACKED tagFSTCNT_PROPSTR {
  BYTE channel;
  BYTE align1;
} tagFSTCNT_PROPSTR, FSTCNT_PROPSTR;
RTL_RECORD_SIZE(tagFSTCNT_PROPSTR, 2);

typedef struct RTL_PACKED tagFSTCNT_DATASTR {
  BYTE status; /* bit 0 = counter enabled */
  BYTE align;
  /* Count at init or at the latest enabled call; a disabled call leaves it as it was. */
  ULNG32 current;
} tagFSTCNT_DATASTR, FSTCNT_DATASTR;
RTL_RECORD_SIZE(tagFSTCNT_DATASTR, 6);
RTL_FIELD_AT(tagFSTCNT_DATASTR, current, 2);

typedef struct RTL_PACKED tagQEIA_PROPSTR {
  WORD flags;
  /* Passed to the firmware with each request for position and speed. */
  WORD ppr;
} tagQEIA_PROPSTR, QEIA_PROPSTR;
RTL_RECORD_SIZE(tagQEIA_PROPSTR, 4);
RTL_FIELD_AT(tagQEIA_PROPSTR, ppr, 2);

/* pos and rpm are refreshed together, cleared together by a reset and kept while e is 0. */
typedef struct RTL_PACKED tagQEIA_DATASTR {
  WORD status;
  DWORD pos;
  DWORD rpm;
} tagQEIA_DATASTR, QEIA_DATASTR;
RTL_RECORD_SIZE(tagQEIA_DATASTR, 10);
RTL_FIELD_AT(tagQEIA_DATASTR, pos, 2);
RTL_FIELD_AT(tagQEIA_DATASTR, rpm, 6);

void __capta_init(const CAPTA_PROPSTR* p, CAPTA_DATASTR* d);
void __capta(const CAPTA_PROPSTR* p, CAPTA_DATASTR* d, BOOLEAN e);
ULNG32 __capta_pw(const CAPTA_PROPSTR* p, const CAPTA_DATASTR* d);
ULNG32 __capta_mew(const CAPTA_PROPSTR* p, const CAPTA_DATASTR* d);

void __fstcnt_init(const FSTCNT_PROPSTR* p, FSTCNT_DATASTR* d);
/* r acts only while e is on, and a held r resets the counter again on each call. */
void __fstcnt(const FSTCNT_PROPSTR* p, FSTCNT_DATASTR* d, BOOLEAN e, BOOLEAN r);
ULNG32 __fstcnt_cnt(const FSTCNT_PROPSTR* p, const FSTCNT_DATASTR* d);
ULNG32 __fstcnt_count(const FSTCNT_PROPSTR* p, const FSTCNT_DATASTR* d);
ULNG32 __fstcnt_freq(const FSTCNT_PROPSTR* p, const FSTCNT_DATASTR* d);

void __qeia_init(const QEIA_PROPSTR* p, QEIA_DATASTR* d);
void __qeia(const QEIA_PROPSTR* p, QEIA_DATASTR* d, BOOLEAN e, BOOLEAN r);
ULNG32 __qeia_pos(const QEIA_PROPSTR* p, const QEIA_DATASTR* d);
ULNG32 __qeia_rpm(const QEIA_PROPSTR* p, const QEIA_DATASTR* d);

#endif
