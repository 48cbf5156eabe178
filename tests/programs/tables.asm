# The I/O configuration table and the watch-constants table that a controller
# program hands to the firmware at start-up, here each opened by a mark that the
# tests look for at the address received (the parameter tables: parms_table.asm).
	.syntax unified
	.text
	.align 2
	.global __io_config_table
__io_config_table:
	.word 0x10C0F100
	.global __wit_const__
__wit_const__:
	.word 0x317C0A57
