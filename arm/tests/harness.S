/* Test harness image: armrtl linked whole, with the symbols the linked program
   must define. The tests call the routines one by one on the emulated core. */
	.syntax unified
	.cpu cortex-m3
	.thumb

	.text
	.global	__reset
	.type	__reset, %function
	.thumb_func
__reset:
	bx	lr

/* Tables handed to the firmware, each opened by a mark the tests look for. */
	.align	2
	.global	__io_config_table
__io_config_table:
	.word	0x10C0F100
	.global	__wit_const__
__wit_const__:
	.word	0x317C0A57
	.global	__parms_table__
__parms_table__:
	.word	0x9A2A5000
	.global	__parms_table_indexes__
__parms_table_indexes__:
	.word	0x9A2A5100

	.comm	__biosEntryPoint, 4, 4
	.comm	__pSystemTick__, 4, 4
