# The parameter table and its index table that the IDE's build writes, here as
# marks that the tests look for at the addresses the firmware receives.
	.syntax unified
	.text
	.align 2
	.global __parms_table__
__parms_table__:
	.word 0x9A2A5000
	.global __parms_table_indexes__
__parms_table_indexes__:
	.word 0x9A2A5100
