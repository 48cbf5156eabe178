# Two sheets in the shape of the sheet files, for the generated main file, I/O
# configuration table and constant watch table. Sheet Main (1) and sheet Pumps (2)
# each have an initialisation routine and a cycle routine:
#
#   word 34      Main's initialisations
#   word 35      word 34 + 1 when Pumps initialises (2: Main's came first)
#   word 31      Main's cycles
#   word 33      Pumps' cycles
#   word 32      word 31 when Pumps runs (equal: Main ran first in the cycle)
#
# Pumps also defines the records and the hook of its one watched member.
	.syntax unified
	.text
	.align 2
	.global __main_0001_init__
	.global __main_0001_soc__
	.global __pumps_0002_init__
	.global __pumps_0002_soc__

	.thumb_func
__main_0001_init__:
	push {lr}
	bl __readvar16
	.word 0x00000220
	adds r0,r0,#1
	bl __assign16
	.word 0x00000220
	pop {pc}

	.thumb_func
__main_0001_soc__:
	push {lr}
	bl __readvar16
	.word 0x000001F0
	adds r0,r0,#1
	bl __assign16
	.word 0x000001F0
	pop {pc}

	.thumb_func
__pumps_0002_init__:
	push {lr}
	bl __readvar16
	.word 0x00000220
	adds r0,r0,#1
	bl __assign16
	.word 0x00000230
	pop {pc}

	.thumb_func
__pumps_0002_soc__:
	push {lr}
	bl __readvar16
	.word 0x000001F0
	bl __assign16
	.word 0x00000200
	bl __readvar16
	.word 0x00000210
	adds r0,r0,#1
	bl __assign16
	.word 0x00000210
	pop {pc}

	.global __hk_an_2D_in_value_sheet_0002_3
	.thumb_func
__hk_an_2D_in_value_sheet_0002_3:
	mov pc,lr

	.align 2
	.global __prptr_sheet_0002_inst_0003__
__prptr_sheet_0002_inst_0003__:
	.word 0x5052A003
	.global __dtptr_sheet_0002_inst_0003__
__dtptr_sheet_0002_inst_0003__:
	.word 0x4454A003
