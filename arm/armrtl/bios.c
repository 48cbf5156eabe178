/* The firmware call layer. BiosInit finds the firmware's entry routine once;
   every wrapper then calls it with its function number and two arguments. */
#include "bios.h"

/* Addresses of the tables that the program hands to the firmware. */
extern const BYTE __io_config_table[];
extern const BYTE __wit_const__[];
extern const BYTE __parms_table__[];
extern const BYTE __parms_table_indexes__[];

/* BiosGetEntryPointAddress stores __tf here and then calls through the stored pointer. */
void (*ThumbFunction)(void) RTL_COMMON;

/* These numbers go unchanged to the firmware as the first argument of its entry routine, so they
   are an interface: keep existing values. Each must fit in a BYTE, the type of that argument. */
enum BiosFunction {
  BIOS_WRITE_WORD = 1,
  BIOS_READ_WORD = 2,
  BIOS_BIT_SET_RESET = 5,
  BIOS_SYSTEM_VAR = 6,
  BIOS_WORD_TABLE_ADDRESS = 9,
  BIOS_TICK_VAR_ADDRESS = 15,
  BIOS_RUN_MODE_ADDRESS = 21,
  BIOS_SET_BYTE_IN_WORD = 22,
  BIOS_ADC_VALUE = 30,
  BIOS_DAC_VALUE = 31,
  BIOS_PWM_PARMS = 32,
  BIOS_FAST_COUNTER_INIT = 34,
  BIOS_FAST_COUNTER_VALUE = 35,
  BIOS_FAST_COUNTER_RESET = 36,
  BIOS_FAST_COUNTER_ENABLE = 37,
  BIOS_FAST_COUNTER_FREQ = 38,
  BIOS_CAPTURE_INIT = 44,
  BIOS_CAPTURE_PERIOD = 45,
  BIOS_ENCODER_DATA = 46,
  BIOS_ENCODER_OPERATION = 47,
  BIOS_IO_CONFIG_TABLE = 50,
  BIOS_LOW_LEVEL_IO_INIT = 70,
  BIOS_WIT_CONST_TABLE = 77,
  BIOS_PARMS_TABLES = 78,
  BIOS_HOUSEHOLDING = 95,
  BIOS_INPUT_CAPTURE = 100,
  BIOS_OUTPUT_REFRESH = 101,
  BIOS_RTC_TIME = 120,
  BIOS_DATE_TIME = 121,
  BIOS_PID = 130,
  BIOS_WEEK_TIMER = 140,
  BIOS_TRACE_POINT = 200,
  BIOS_PRINT = 201,
  BIOS_DEBUG_PIN = 202,
  BIOS_HIGHEST_WORD = 205
};

/* Goes in the low half of the first argument of BIOS_PID, below the channel number. */
enum PidOperation { PID_INIT = 1, PID_RUN = 2 };

/* Jumps to whatever __biosEntryPoint holds, with no test for 0, so BiosInit must have found the
   firmware before a wrapper that uses this runs. */
static inline ULNG32 BiosCall(BYTE function, ULNG32 arg1, ULNG32 arg2) {
  return ((BIOSFUNCTION)__biosEntryPoint)(function, arg1, arg2);
}

/* Pointers travel to the firmware as plain 32-bit numbers, because both arguments of the entry
   routine are ULNG32. */
static inline ULNG32 AddressOf(const volatile void* p) { return (ULNG32)(uintptr_t)p; }

/* Does nothing; it exists as the target of the indirect call in BiosGetEntryPointAddress. */
void __tf(void) {}

/* Gives the address to call, or 0 unless both marks are found at the start of the table. */
ULNG32 BiosGetEntryPointAddress(void) {
  const volatile ULNG32* table = (const volatile ULNG32*)BIOS_TABLE_ADDRESS;
  /* The call goes through the variable as stored, not to __tf directly. */
  void (*volatile * function)(void) = &ThumbFunction;
  *function = __tf;
  (*function)();
  if (table[0] != BIOS_TABLE_MARK1) return 0;
  if (table[1] != BIOS_TABLE_MARK2) return 0;
  /* On ARM, bit 0 of a branch target selects Thumb state and is not part of the address. An entry
     of 0x1000 is returned as 0x1001; one that is already odd stays as it is. */
  return table[2] | 1u;
}

/* Reports no failure: when the table is not recognised, __biosEntryPoint simply becomes 0. */
void BiosInit(void) { __biosEntryPoint = BiosGetEntryPointAddress(); }

/* Reads the tick straight from memory, without a firmware call, so __pSystemTick__ must already
   hold its address. The volatile access makes each call load the current value. */
WORD GetSystemTick(void) { return *(const volatile WORD*)(uintptr_t)__pSystemTick__; }

ULNG32 BiosWriteWordInTable(WORD wordNumber, WORD value) { return BiosCall(BIOS_WRITE_WORD, wordNumber, value); }

ULNG32 BiosReadWordFromTable(WORD wordNumber) { return BiosCall(BIOS_READ_WORD, wordNumber, wordNumber); }

/* Packs both masks into one argument, set in bits 0-15 and reset in bits 16-31: set 0x0001 with
   reset 0x8000 gives 0x80000001. The cast comes before the shift so that bit 15 of reset does not
   overflow a signed int. */
ULNG32 SyncBitSetReset(WORDNUMBER wordNumber, WORD set, WORD reset) {
  return BiosCall(BIOS_BIT_SET_RESET, wordNumber, set | ((ULNG32)reset << 16));
}

ULNG32 BiosGetSystemVar(WORD systemVarId) { return BiosCall(BIOS_SYSTEM_VAR, systemVarId, 0); }

ULNG32 BiosGetWordTableAddress(void) { return BiosCall(BIOS_WORD_TABLE_ADDRESS, 0, 0); }

ULNG32 BiosGetTickVarAddress(void) { return BiosCall(BIOS_TICK_VAR_ADDRESS, 0, 0); }

ULNG32 BiosGetRunModeAddress(void) { return BiosCall(BIOS_RUN_MODE_ADDRESS, 0, 0); }

/* The value fills bits 0-7 and the flag starts at bit 16: value 0x12 with highWord 1 gives
   0x00010012. */
ULNG32 SyncSetByteInWord(WORDNUMBER wordNumber, BYTE value, BOOLEAN highWord) {
  return BiosCall(BIOS_SET_BYTE_IN_WORD, wordNumber, value | ((ULNG32)highWord << 16));
}

ULNG32 BiosGetADCValue(BYTE channel) { return BiosCall(BIOS_ADC_VALUE, channel, 0); }

ULNG32 BiosSetDACValue(BYTE channel, WORD value) { return BiosCall(BIOS_DAC_VALUE, channel, value); }

/* Both settings share the first argument, steps in bits 0-7 and freq in bits 8-15: steps 10 with
   freq 2 gives 0x020A. */
ULNG32 BiosSetPWMParms(BYTE steps, BYTE freq) { return BiosCall(BIOS_PWM_PARMS, steps | ((ULNG32)freq << 8), 0); }

ULNG32 BiosFastCounterInit(BYTE channel) { return BiosCall(BIOS_FAST_COUNTER_INIT, channel, 0); }

ULNG32 BiosGetFastCounterValue(BYTE channel) { return BiosCall(BIOS_FAST_COUNTER_VALUE, channel, 0); }

ULNG32 BiosFastCounterReset(BYTE channel) { return BiosCall(BIOS_FAST_COUNTER_RESET, channel, 0); }

ULNG32 BiosFastCounterEnable(BYTE channel, BOOLEAN bEnable) {
  return BiosCall(BIOS_FAST_COUNTER_ENABLE, channel, bEnable);
}

ULNG32 BiosFastCounterGetFreq(BYTE channel) { return BiosCall(BIOS_FAST_COUNTER_FREQ, channel, 0); }

ULNG32 BiosCaptureInit(BYTE channel, tagCAPTA_INITSTR* captaInitStructure) {
  return BiosCall(BIOS_CAPTURE_INIT, channel, AddressOf(captaInitStructure));
}

ULNG32 BiosCaptureGetPeriod(BYTE channel, BYTE edge) { return BiosCall(BIOS_CAPTURE_PERIOD, channel, edge); }

ULNG32 BiosEncoderGetData(BYTE channel, tagQEIA_KDTS* encoderDataStructure) {
  return BiosCall(BIOS_ENCODER_DATA, channel, AddressOf(encoderDataStructure));
}

ULNG32 BiosEncoderOperation(BYTE channel, ULNG32 operation) {
  return BiosCall(BIOS_ENCODER_OPERATION, channel, operation);
}

ULNG32 BiosSetIOConfigTableAddress(void) { return BiosCall(BIOS_IO_CONFIG_TABLE, AddressOf(__io_config_table), 0); }

/* Passes the table's address itself, so this call does not rely on the one handed over by
   BiosSetIOConfigTableAddress. */
ULNG32 BiosLowLevelIOInit(void) { return BiosCall(BIOS_LOW_LEVEL_IO_INIT, AddressOf(__io_config_table), 0); }

ULNG32 BiosSetWitConstTableAddress(void) { return BiosCall(BIOS_WIT_CONST_TABLE, AddressOf(__wit_const__), 0); }

ULNG32 BiosSetParmsTableAddresses(void) {
  return BiosCall(BIOS_PARMS_TABLES, AddressOf(__parms_table__), AddressOf(__parms_table_indexes__));
}

ULNG32 BiosHouseHolding(void) { return BiosCall(BIOS_HOUSEHOLDING, 0, 0); }

ULNG32 BiosInputCapture(void) { return BiosCall(BIOS_INPUT_CAPTURE, 0, 0); }

ULNG32 BiosOutputRefresh(void) { return BiosCall(BIOS_OUTPUT_REFRESH, 0, 0); }

ULNG32 BiosGetRTCTime(tagSYSTIME* pSysTime) { return BiosCall(BIOS_RTC_TIME, AddressOf(pSysTime), 0); }

ULNG32 BiosGetLongCurDateTime(void) { return BiosCall(BIOS_DATE_TIME, 0, 0); }

/* The channel sits above the operation code: channel 3 gives 0x00030001 here and 0x00030002 in
   BiosDoPID. */
ULNG32 BiosPIDInit(BYTE pidChannel, tagKDTS_PID* pidData) {
  return BiosCall(BIOS_PID, ((ULNG32)pidChannel << 16) | PID_INIT, AddressOf(pidData));
}

/* The firmware runs one step of the controller on a record that carries only
   the input and the set point, every other field 0; the output comes back in
   the same record. */
ULNG32 BiosDoPID(DINT32* outputValue, BYTE pidChannel, DINT32 input, DINT32 sp) {
  /* Has no initialiser, so each field must be assigned before the call; a field added to the
     record needs its own line here. */
  tagKDTS_PID pid;
  pid.inputValue = input;
  pid.setPoint = sp;
  pid.outputValue = 0;
  pid.kp = 0;
  pid.ki = 0;
  pid.kd = 0;
  pid.min = 0;
  pid.max = 0;
  BiosCall(BIOS_PID, ((ULNG32)pidChannel << 16) | PID_RUN, AddressOf(&pid));
  *outputValue = pid.outputValue;
  /* The firmware's own answer is dropped, so this 0 says nothing about success; the result comes
     back only through outputValue. */
  return 0;
}

/* What the answer means depends on op; the week-timer block in calendar.c uses only its low byte. */
ULNG32 BiosWeekTimerControl(WORD op, tagWEEKTIMERKERNELCTRL* wkControl) {
  return BiosCall(BIOS_WEEK_TIMER, op, AddressOf(wkControl));
}

ULNG32 BiosTracePoint(WORD trace, WORD point) { return BiosCall(BIOS_TRACE_POINT, trace, point); }

/* Hands over only the address of one string: there are no format arguments, and no formatting is
   done here. */
void __rtlPrintf(const char* text) { BiosCall(BIOS_PRINT, AddressOf(text), 0); }

ULNG32 BiosSetDbgPin(BYTE mode, BOOLEAN state) { return BiosCall(BIOS_DEBUG_PIN, mode, state); }

ULNG32 BiosGetHighestWordNumber(void) { return BiosCall(BIOS_HIGHEST_WORD, 0, 0); }
