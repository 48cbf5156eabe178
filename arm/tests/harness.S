/* Test harness image: armrtl linked whole, with the symbols the linked program
   must define (the tables come from tests/programs/tables.asm). The tests
   call the routines one by one on the emulated core. */
	.syntax unified
	.cpu cortex-m3
	.thumb

	.text
	.global	__reset
	.type	__reset, %function
	.thumb_func
__reset:
	bx	lr

	.comm	__biosEntryPoint, 4, 4
	.comm	__pSystemTick__, 4, 4
