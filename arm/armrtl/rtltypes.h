/* Scalar types of the runtime's records and entry points, and the packing
   helpers of the records shared with generated code and the firmware. */
#ifndef ARMRTL_RTLTYPES_H
#define ARMRTL_RTLTYPES_H

#include <stddef.h>
#include <stdint.h>

typedef uint8_t BOOLEAN;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint16_t UINT16;
typedef uint16_t WORD16;
typedef uint16_t WORDNUMBER;
typedef int16_t SINT16;
typedef int32_t INT16; /* declared with 32 bits: the scaling blocks take their input in it */
typedef int32_t DINT32;
typedef int32_t INT32;
typedef uint32_t DWORD;
typedef uint32_t ULNG32;
typedef float FLOAT32;
typedef uint32_t DURATION32; /* bits 0-27 system ticks, bits 28-31 a tag */
typedef uint32_t PLCRESID32; /* bits 0-3 bit number, bits 4-19 word number */
typedef uint8_t BITNUMBER;

/* Records are packed and little-endian; every layout states its size. */
#define RTL_PACKED __attribute__((packed))
#define RTL_RECORD_SIZE(type, size) _Static_assert(sizeof(type) == (size), #type " has the wrong size")
#define RTL_FIELD_AT(type, field, offset) \
  _Static_assert(offsetof(type, field) == (offset), #type "." #field " is at the wrong offset")

/* Zero-initialised state lives in common data or in ".data" holding zero: the
   link script gives RAM no load image and the start-up code clears it. */
#define RTL_COMMON __attribute__((common))
#define RTL_ZERO_DATA __attribute__((section(".data")))

/* A second name for a routine, sharing its code and section. */
#define RTL_ALIAS(target) __attribute__((alias(#target)))

#endif
