/* Sums and rotations: plain calls (arguments in r0-r3, then on the stack),
   branch-free and hand-written to keep their register promises. */

	.syntax unified
	.cpu cortex-m3
	.thumb

#include "rtlasm.inc"

/* __sumN_<type> for N = 2 to 15: __sumN_bool returns 1 when any argument is
   non-zero; __sumN_dword and _dint return the sum modulo 2^32, __sumN_word
   modulo 2^16, __sumN_byte modulo 2^8 and __sumN_int modulo 2^16
   sign-extended: a sum hands on a value of its type. Arguments 5 and later lie
   on the caller's stack, the fifth at the top. Only r0 and the flags change.
   `finish` narrows the sum: none, bool, uxtb, uxth or sxth. */
	.macro SUM name, count, op, finish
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
	.ifc \finish, bool
	cmp	r0, #0
	it	ne
	movne	r0, #1
	.endif
	.ifc \finish, uxtb
	uxtb	r0, r0
	.endif
	.ifc \finish, uxth
	uxth	r0, r0
	.endif
	.ifc \finish, sxth
	sxth	r0, r0
	.endif
	bx	lr
	.endm

/* A second name for a sum, in its section. */
	.macro SUM_ALIAS name, target
	.global	\name
	.type	\name, %function
	.thumb_set \name, \target
	.endm

/* __sumN_real adds its N single-precision arguments left to right with the
   toolchain's routine; it changes r0-r3, r12, lr and the flags. */
	.macro SUM_REAL name, count
	.section .text.\name,"ax",%progbits
	ENTRY \name
	push	{r4, r5, r6, lr}
	mov	r4, r2
	mov	r5, r3
	bl	__addsf3
	.if \count > 2
	mov	r1, r4
	bl	__addsf3
	.endif
	.if \count > 3
	mov	r1, r5
	bl	__addsf3
	.endif
	.if \count > 4
	.set	slot, 4
	.rept	\count - 4
	ldr	r1, [sp, #(4 * slot)]
	bl	__addsf3
	.set	slot, slot + 1
	.endr
	.endif
	pop	{r4, r5, r6, pc}
	.endm

	.irp n, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
	SUM __sum\n\()_bool, \n, orr, bool
	SUM __sum\n\()_word, \n, add, uxth
	SUM __sum\n\()_byte, \n, add, uxtb
	SUM __sum\n\()_int, \n, add, sxth
	SUM __sum\n\()_dword, \n, add, none
	SUM_ALIAS __sum\n\()_dint, __sum\n\()_dword
	SUM_REAL __sum\n\()_real, \n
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
