# Header
# A minimal controller program in the generated main file's shape: the
# start-up file calls __qzmain, which runs the init section and then cycles
# until house-keeping stops answering 'R'. The one sheet it calls shows the
# in-line primitives, a block with a zero-filled data record, the tick, the
# first-cycle flag and text output against the word table.
#
#   word 10      cycles counted through __readvar16 / __assign16
#   word 11      cycles in which a tick had elapsed
#   word 12      cycles that reported the first-cycle flag
#   words 13-14  0x12345678, written in the first cycle (odd word number)
#   word 15      rising edges of input word 20 bit 0 (r_trig)
#   word 16      cycles counted in a zero-filled RAM variable
#   word 21      bit 3 follows input word 20 bit 0 (contact and coil)
# Declarations
	.file "FileName"
	.align 2
	.code 16
	.arch armv7-m 
	.cpu cortex-m3
	.syntax unified
	.text
# Globals
	.global __qzmain
# Externals
	.extern __WordTable__
	.extern __HandleSysTick
	.extern __input_capture
	.extern __output_refresh
	.extern __householding
	.section ._zdata , "aw"
	.align 1
__zdata_inst_0001__:	.space 2
__zdata_cycles__:	.space 4
	.text
# Thread Entry
	.thumb_func
__entry:
# Cycle
	.thumb_func
__forever:
	bl __HandleSysTick
	bl __input_capture
# Body
	bl __main_0001_soc__
# House Holding
	bl __output_refresh
	bl __householding
	cmp r0,#'R'
	bne __threadleave
	b __forever
	.thumb_func
__threadleave:
	ldmfd sp!,{lr}
	mov pc,lr
# Init Header
	.thumb_func
__init:
# Init Entry-Point
	stmfd sp!,{lr}
# Init Body
	bl __main_0001_init__
# Init RET
	ldmfd sp!,{lr}
	mov pc,lr
	.thumb_func
__qzmain:
# QZ main entry point
	stmfd sp!,{lr}
	bl __init
	b __entry

	.thumb_func
__main_0001_init__:
	push {lr}
	ldr r0,=__zdata_inst_0001__
	bl __r_trig_init
	pop {pc}

	.thumb_func
__main_0001_soc__:
	push {r4-r7,lr}
# word 10 := word 10 + 1
	bl __readvar16
	.word 0x000000A0
	adds r0,r0,#1
	bl __assign16
	.word 0x000000A0
# word 11 counts the cycles that saw a tick
	bl IsTickElapsed
	cbz r0,LB0001
	bl __readvar16
	.word 0x000000B0
	adds r0,r0,#1
	bl __assign16
	.word 0x000000B0
LB0001:
# first cycle: count it, write the 32-bit mark, say hello
	bl IsFirstCycle
	cbz r0,LB0002
	bl __readvar16
	.word 0x000000C0
	adds r0,r0,#1
	bl __assign16
	.word 0x000000C0
	ldr r0,=0x12345678
	bl __assign32
	.word 0x000000D0
	ldr r0,=LA0001
	bl __rtlPrintf
LB0002:
# rung: input word 20 bit 0 (16-bit operand form) drives word 21 bit 3
	movs r0,#1
	bl __input_no_16
	.hword 0x0140
	bl __output
	.word 0x00000153
# rising edges of the same input counted in word 15
	movs r0,#1
	bl __input_no
	.word 0x00000140
	mov r1,r0
	ldr r0,=__zdata_inst_0001__
	bl __r_trig
	ldr r0,=__zdata_inst_0001__
	bl __r_trig_q
	cbz r0,LB0003
	bl __readvar16
	.word 0x000000F0
	adds r0,r0,#1
	bl __assign16
	.word 0x000000F0
LB0003:
# a zero-filled RAM counter, copied to word 16
	ldr r1,=__zdata_cycles__
	ldr r0,[r1]
	adds r0,r0,#1
	str r0,[r1]
	bl __assign16
	.word 0x00000100
	pop {r4-r7,pc}
	.align 2
LA0001:
	.asciz "hello from the first cycle\n"
	.align 2
	.ltorg

# Trailer
