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

/* reg := the 16-bit operand behind the call; the return address skips it. */
	.macro FETCH_HWORD reg
	ldrh	\reg, [lr, #-1]
	add	lr, lr, #2
	.endm

/* reg := the base address of the word table, its variable's address taken from
   the literal pool (each section ends with its pool). */
	.macro TABLE_BASE reg
	ldr	\reg, =__wordtableaddress
	ldr	\reg, [\reg]
	.endm

/* Contacts: r0 = rung value (0 or 1) in, result out; `combine` joins the rung
   with the bit in bit 0 (ands: normally open, bics: normally closed), so the
   other bits need no masking. Rung 0 returns 0 without reading the table.
   Change r0, r1, r2, r4. */
	.macro CONTACT name, fetch, combine
	.section .text.\name,"ax",%progbits
	ENTRY \name
	\fetch	r1
	cbz	r0, 1f
	ubfx	r2, r1, #4, #16
	TABLE_BASE r4
	ldrh	r4, [r4, r2, lsl #1]
	and	r1, r1, #15
	lsrs	r4, r4, r1
	\combine	r0, r0, r4
1:	bx	lr
	.ltorg
	.endm

	CONTACT __input_no, FETCH_WORD, ands
	CONTACT __input_no_16, FETCH_HWORD, ands
	CONTACT __input_nc, FETCH_WORD, bics

/* Coils: r0 = rung value, returned unchanged. `whenOn` is what a rung other
   than 0 does to the addressed bit (orr: set, bic: clear), `whenOff` what rung
   0 does; a coil without `whenOff` leaves the bit alone on rung 0 and returns
   at once. Change r1-r5. */
	.macro COIL name, whenOn, whenOff
	.section .text.\name,"ax",%progbits
	ENTRY \name
	FETCH_WORD r1
	.ifb \whenOff
	cbz	r0, 1f
	.endif
	ubfx	r2, r1, #4, #16
	TABLE_BASE r3
	ldrh	r4, [r3, r2, lsl #1]
	and	r1, r1, #15
	movs	r5, #1
	lsls	r5, r5, r1
	.ifb \whenOff
	\whenOn	r4, r4, r5
	.else
	cmp	r0, #0
	ite	ne
	\whenOn\()ne	r4, r4, r5
	\whenOff\()eq	r4, r4, r5
	.endif
	strh	r4, [r3, r2, lsl #1]
1:	bx	lr
	.ltorg
	.endm

	COIL __output, orr, bic
	COIL __output_i, bic, orr
	COIL __output_s, orr
	COIL __output_r, bic

/* The relay is the plain coil under a second name. */
	.global	__relay
	.type	__relay, %function
	.thumb_set __relay, __output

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
