/* Bit and word primitives of the in-line operand call form.

   Generated code writes "bl <routine>" and directly behind it the resource
   operand as ".word" (".hword" for __input_no_16). The operand starts at the
   return address less its Thumb bit and needs no alignment; each routine moves
   the return address past it. Operand bits 0-3 are the bit number, bits 4-19
   the word number, bits 20-31 are ignored. Word n lies at
   __wordtableaddress + 2n; 32-bit values may sit at odd word numbers, which the
   Cortex-M3 reads and writes unaligned.

   These routines use no stack frame (the bit set/reset family excepted) and
   change only the registers their comments list, besides the flags. */

	.syntax unified
	.cpu cortex-m3
	.thumb

#include "rtlasm.inc"

/* reg := the 32-bit operand behind the call; the return address skips it. */
	.macro FETCH_WORD reg
	ldr	\reg, [lr, #-1]
	add	lr, lr, #4
	.endm

/* reg := the base address of the word table (its address from the literal pool,
   which each section places at its end). */
	.macro TABLE_BASE reg
	ldr	\reg, =__wordtableaddress
	ldr	\reg, [\reg]
	.endm

/* Contacts: r0 = rung value (0 or 1) in, result out. Rung 0 returns 0 without
   reading the table; rung 1 returns the addressed bit (normally open) or its
   complement (normally closed), by and-ing or bit-clearing it into the rung.
   Each contact is a body of its own, without a shared tail. Change r0, r1, r2,
   r4. */
	.macro CONTACT name, fetch, size, op
	ENTRY \name
	add	lr, lr, #\size
	cbz	r0, 1f
	\fetch	r1, [lr, #-(\size + 1)]
	TABLE_BASE r4
	ubfx	r2, r1, #4, #16
	ldrh	r4, [r4, r2, lsl #1]
	and	r1, r1, #15
	lsr	r4, r4, r1
	\op	r0, r0, r4
1:	bx	lr
	.endm

	.section .text.__input_no,"ax",%progbits

	CONTACT __input_no, ldr, 4, and
	CONTACT __input_no_16, ldrh, 2, and
	CONTACT __input_nc, ldr, 4, bic
	.ltorg

/* Coils: r0 = rung value, returned unchanged. Each coil names what happens to
   the addressed bit: __output sets it when the rung is not 0 and clears it
   otherwise, __output_i the reverse, __output_s sets it and __output_r clears it
   when the rung is not 0 (rung 0 leaves it). __relay is __output. Change r1-r5. */

/* r1 := the bit number, r2 := the word number, r3 := the table base, r4 := the
   word, r5 := the bit's mask; the operand lies behind the call, lr past it. */
	.macro COIL_WORD
	ldr	r1, [lr, #-5]
	TABLE_BASE r3
	ubfx	r2, r1, #4, #16
	ldrh	r4, [r3, r2, lsl #1]
	and	r1, r1, #15
	movs	r5, #1
	lsls	r5, r5, r1
	.endm

/* The bit cleared, then set again when r0 compares `cond` with 0. */
	.macro COIL_COPY cond
	bic	r4, r4, r5
	cmp	r0, #0
	it	\cond
	orr\cond	r4, r4, r5
	strh	r4, [r3, r2, lsl #1]
	bx	lr
	.endm

/* The bit set (orr) or cleared (bic) when the rung is not 0. */
	.macro COIL_LATCH name, op
	ENTRY \name
	add	lr, lr, #4
	cbz	r0, 1f
	COIL_WORD
	\op	r4, r4, r5
	strh	r4, [r3, r2, lsl #1]
1:	bx	lr
	.endm

	.section .text.__output,"ax",%progbits

	ENTRY __output
	add	lr, lr, #4
	COIL_WORD
	COIL_COPY ne

	ENTRY __output_i
	add	lr, lr, #4
	COIL_WORD
	COIL_COPY eq

	COIL_LATCH __output_s, orr
	COIL_LATCH __output_r, bic

	.global	__relay
	.type	__relay, %function
	.thumb_set __relay, __output
	.ltorg

/* Word transfers: the operand's bit field is ignored; r0 is the value to
   store (kept) or receives the value read. Change r1 and r4. */
	.macro TRANSFER name, op
	.section .text.\name,"ax",%progbits
	ENTRY \name
	FETCH_WORD r1
	ubfx	r1, r1, #4, #16
	TABLE_BASE r4
	\op	r0, [r4, r1, lsl #1]
	bx	lr
	.ltorg
	.endm

	TRANSFER __assign16, strh
	TRANSFER __assign32, str
	TRANSFER __readvar16, ldrh
	TRANSFER __readvar32, ldr

/* Float values travel as their 32 bits. */
	.global	__fassign
	.type	__fassign, %function
	.thumb_set __fassign, __assign32
	.global	__freadvar
	.type	__freadvar, %function
	.thumb_set __freadvar, __readvar32

/* Operand decoding as a routine: r0 = operand (kept) -> r1 = table base,
   r2 = byte offset of the word, r3 = bit mask, r4 = inverted mask. Keeps r0
   and r5. */
	.section .text.__wordandbit,"ax",%progbits
	ENTRY __wordandbit
	TABLE_BASE r1
	ubfx	r2, r0, #4, #16
	lsls	r2, r2, #1
	and	r3, r0, #15
	movs	r4, #1
	lsls	r3, r4, r3
	mvns	r4, r3
	bx	lr
	.ltorg

/* Bit set and reset: in-line operand for the word (its bit field ignored),
   r0 = enable, r1 = bit number (modulo 16), r2 = value for __bitsr. Enable 0
   writes nothing and returns 0; otherwise the bit is written and 1 returned.
   Change r0-r3; r4-r7 are saved around the call of __wordandbit. */
	.section .text.__bits,"ax",%progbits

	ENTRY __bits
	movs	r3, #1
	b	bitop

	ENTRY __bitr
	movs	r3, #0
	b	bitop

	ENTRY __bitsr
	subs	r3, r2, #0
	it	ne
	movne	r3, #1

/* r3 = 1 to set the bit, 0 to clear it. */
bitop:
	FETCH_WORD r2
	cbz	r0, 1f
	push	{r4-r7, lr}
	mov	r6, r3
	bfi	r2, r1, #0, #4
	mov	r0, r2
	bl	__wordandbit
	ldrh	r5, [r1, r2]
	cmp	r6, #0
	ite	ne
	orrne	r5, r5, r3
	andeq	r5, r5, r4
	strh	r5, [r1, r2]
	movs	r0, #1
	pop	{r4-r7, pc}
1:	bx	lr
