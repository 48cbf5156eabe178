@ A program of about 72 KB at the start of the code area: its image runs over a
@ 64 KB boundary, so that its HEX text changes segment twice.
	.syntax unified
	.thumb
	.section .text
	.global __reset
	.thumb_func
__reset:
	b	__reset
	.align 2
table:
	.rept 18000
	.word	((. - table) * 40503) ^ 0x5A5A5A5A
	.endr
