/* The firmware call layer: the firmware publishes one entry routine in a
   table at 0x200; each service has a wrapper of its own. */
#ifndef ARMRTL_BIOS_H
#define ARMRTL_BIOS_H

#include "rtltypes.h"

/* Three consecutive words are read from here: the two marks, then the address of the entry
   routine. */
#define BIOS_TABLE_ADDRESS 0x200u
/* Both marks must match before the third word is trusted as an address; otherwise the entry point
   is taken as 0. */
#define BIOS_TABLE_MARK1 0x9376321Au
#define BIOS_TABLE_MARK2 0x76E7321Du

/* The one signature shared by all services. Pointers are passed as 32-bit numbers, and narrower
   values are packed together when a service needs more than two. */
typedef ULNG32 (*BIOSFUNCTION)(BYTE function, ULNG32 arg1, ULNG32 arg2);

/* The firmware is given only the record's address, so field order and sizes are the contract: year
   lies at offset 6, and reserved fills offsets 9-11 to reach 12 bytes. */
typedef struct RTL_PACKED tagSYSTIME {
  BYTE sec;
  BYTE min;
  BYTE hr;
  BYTE dow;
  BYTE day;
  BYTE month;
  WORD year;
  BYTE legsol;
  BYTE reserved[3];
} tagSYSTIME;
RTL_RECORD_SIZE(tagSYSTIME, 12);

typedef struct RTL_PACKED tagWEEKTIMERKERNELCTRL {
  BYTE timerID;
  BYTE channelID;
} tagWEEKTIMERKERNELCTRL;
RTL_RECORD_SIZE(tagWEEKTIMERKERNELCTRL, 2);

/* Eight 32-bit fields without gaps. BiosDoPID fills inputValue and setPoint, and reads outputValue
   after the call. */
typedef struct RTL_PACKED tagKDTS_PID {
  DINT32 inputValue;
  DINT32 setPoint;
  DINT32 outputValue;
  DINT32 kp;
  DINT32 ki;
  DINT32 kd;
  DINT32 min;
  DINT32 max;
} tagKDTS_PID;
RTL_RECORD_SIZE(tagKDTS_PID, 32);

typedef struct RTL_PACKED tagCAPTA_INITSTR {
  DWORD sampFreqHz;
} tagCAPTA_INITSTR;
RTL_RECORD_SIZE(tagCAPTA_INITSTR, 4);

/* Packing matters here: it puts pos at offset 2 and rpm at offset 6. With natural alignment they
   would move to 4 and 8, and the record would grow to 12 bytes. */
typedef struct RTL_PACKED tagQEIA_KDTS {
  WORD ppr;
  DWORD pos;
  DWORD rpm;
} tagQEIA_KDTS;
RTL_RECORD_SIZE(tagQEIA_KDTS, 10);

/* Defined by the linked program (its start-up code). */
extern ULNG32 __biosEntryPoint;
/* Holds the address of the tick variable, not the tick itself; GetSystemTick reads through it. */
extern ULNG32 __pSystemTick__;

/* Defined here. */
extern void (*ThumbFunction)(void);

void __tf(void);
ULNG32 BiosGetEntryPointAddress(void);
/* Call this before the wrappers that go through the entry routine. */
void BiosInit(void);
WORD GetSystemTick(void);

ULNG32 BiosWriteWordInTable(WORD wordNumber, WORD value);
ULNG32 BiosReadWordFromTable(WORD wordNumber);
ULNG32 SyncBitSetReset(WORDNUMBER wordNumber, WORD set, WORD reset);
ULNG32 BiosGetSystemVar(WORD systemVarId);
ULNG32 BiosGetWordTableAddress(void);
ULNG32 BiosGetTickVarAddress(void);
ULNG32 BiosGetRunModeAddress(void);
ULNG32 SyncSetByteInWord(WORDNUMBER wordNumber, BYTE value, BOOLEAN highWord);
ULNG32 BiosGetADCValue(BYTE channel);
ULNG32 BiosSetDACValue(BYTE channel, WORD value);
ULNG32 BiosSetPWMParms(BYTE steps, BYTE freq);
ULNG32 BiosFastCounterInit(BYTE channel);
ULNG32 BiosGetFastCounterValue(BYTE channel);
ULNG32 BiosFastCounterReset(BYTE channel);
ULNG32 BiosFastCounterEnable(BYTE channel, BOOLEAN bEnable);
ULNG32 BiosFastCounterGetFreq(BYTE channel);
ULNG32 BiosCaptureInit(BYTE channel, tagCAPTA_INITSTR* captaInitStructure);
ULNG32 BiosCaptureGetPeriod(BYTE channel, BYTE edge);
ULNG32 BiosEncoderGetData(BYTE channel, tagQEIA_KDTS* encoderDataStructure);
ULNG32 BiosEncoderOperation(BYTE channel, ULNG32 operation);
ULNG32 BiosSetIOConfigTableAddress(void);
ULNG32 BiosLowLevelIOInit(void);
ULNG32 BiosSetWitConstTableAddress(void);
ULNG32 BiosSetParmsTableAddresses(void);
ULNG32 BiosHouseHolding(void);
ULNG32 BiosInputCapture(void);
ULNG32 BiosOutputRefresh(void);
ULNG32 BiosGetRTCTime(tagSYSTIME* pSysTime);
ULNG32 BiosGetLongCurDateTime(void);
ULNG32 BiosPIDInit(BYTE pidChannel, tagKDTS_PID* pidData);
/* The output is written to *outputValue, which must therefore point to writable storage; the
   return value is 0 in each case. */
ULNG32 BiosDoPID(DINT32* outputValue, BYTE pidChannel, DINT32 input, DINT32 sp);
ULNG32 BiosWeekTimerControl(WORD op, tagWEEKTIMERKERNELCTRL* wkControl);
ULNG32 BiosTracePoint(WORD trace, WORD point);
void __rtlPrintf(const char* text);
ULNG32 BiosSetDbgPin(BYTE mode, BOOLEAN state);
ULNG32 BiosGetHighestWordNumber(void);

#endif
