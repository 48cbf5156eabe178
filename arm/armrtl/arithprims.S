/* Sums and rotations: plain calls (arguments in r0-r3, then on the stack),
   branch-free and hand-written to keep their register promises. */

	.syntax unified
	.cpu cortex-m3
	.thumb

#include "rtlasm.inc"

/* __sumN_word returns the sum of its N arguments modulo 2^32, __sumN_bool 1
   when any argument is non-zero. Arguments 5 to 7 lie on the caller's stack,
   the fifth at the top. Only r0 and the flags change. */
	.macro SUM name, count, op
	.section .text.\name,"ax",%progbits
	ENTRY \name
	\op	r0, r0, r1
	.if \count > 2
	\op	r0, r0, r2
	.endif
	.if \count > 3
	\op	r0, r0, r3
	.endif
	.if \count > 4
	push	{r1}
	.set	slot, 1
	.rept	\count - 4
	ldr	r1, [sp, #(4 * slot)]
	\op	r0, r0, r1
	.set	slot, slot + 1
	.endr
	pop	{r1}
	.endif
	.ifc \op, orr
	cmp	r0, #0
	it	ne
	movne	r0, #1
	.endif
	bx	lr
	.endm

	.irp n, 2, 3, 4, 5, 6, 7
	SUM __sum\n\()_bool, \n, orr
	SUM __sum\n\()_word, \n, add
	.endr

/* Rotations: r0 = value, r1 = count modulo the width. A left rotation is a
   right rotation by the negated count. A 16-bit value (bits 0-15) is doubled
   into both halves so that one 32-bit rotation gives the 16-bit one; bits
   16-31 of its result are cleared. Change r0 and r1. */
	.macro ROTATE name, left, width
	.section .text.\name,"ax",%progbits
	ENTRY \name
	.if \left
	negs	r1, r1
	.endif
	and	r1, r1, #(\width - 1)
	.if \width == 16
	uxth	r0, r0
	orr	r0, r0, r0, lsl #16
	.endif
	rors	r0, r0, r1
	.if \width == 16
	uxth	r0, r0
	.endif
	bx	lr
	.endm

	ROTATE __ror16, 0, 16
	ROTATE __rol16, 1, 16
	ROTATE __ror32, 0, 32
	ROTATE __rol32, 1, 32

	.global	__rol
	.type	__rol, %function
	.thumb_set __rol, __rol16
	.global	__ror
	.type	__ror, %function
	.thumb_set __ror, __ror16
