	# Declarations
	# Note: The .file directive is used to refer to source code
	.file "forloops.asm"
	.align 2
	.code 16
	.arch armv7-m 
	.cpu cortex-m3
	.syntax unified
	.text
	# Public(s)
	.global Triangle
	.global Narrow
	.global Crowded
	.global forloops
	# Breakpoint(s)
	#------------------------------------------------------------
	# Defining procedure <Triangle>
	# Return type is: <Integer>
	# Arguments:
	# Argument <n> of type <Integer> assigned to register <r0>, home at frame offset 0
	# Local vars:
	# Variable <i> of type <Integer> assigned to register <r4>
	# Variable <j> of type <Integer> assigned to register <r5>
	# Variable <total> of type <Integer> assigned to register <r6>
	#------------------------------------------------------------
	.thumb_func
Triangle:
	# enter code $-FXSTART("Triangle")
	stmfd sp!,{lr}
	# (PVIR) Push registers used as variable in a procedure
	stmfd sp!,{r4,r5,r6}
	# argument(s) copy
	sub sp,sp,#8
	str r0,[sp,#0]
	#------------------------------------------------------------
	# STATEMENTS
	#------------------------------------------------------------
	# Used registers when entering statement level [r4,r5,r6]
	#------------------------------------------------------------
	# LET/ASSIGN(B) <total>
	# Expression:
	#  - Infix <0>
	#  - Postfix <0 >
	#  - Container: Register <r6>
	#------------------------------------------------------------
	# [ldim] r0 <= 0
	mov r0,#0
	# [let/assign]
	# movr r6 <- r0
	mov r6,r0
	#------------------------------------------------------------
	# (LINE:0005) FOR <i> = <1> TO <n> STEP <>
	#------------------------------------------------------------
BRKP_000005_FNI: # $-BRKP(5,KOF=1,CBI=0)
	# [FOR: initCode]
	# [ldim] r0 <= 1
	movw r0,#0x0001
	# [let/assign]
	# movr r4 <- r0
	mov r4,r0
	#------------------------------------------------------------
	# FOR label
	#------------------------------------------------------------
L00004:
	#------------------------------------------------------------
	# TO (ConditionCheck) Code
	#------------------------------------------------------------
BRKP_000005_FNC1: # $-BRKP(5,KOF=2,CBI=0)
	# LoadVar r0 <- n
	ldr r0,[sp,#0]
	# [movr] <r1> <- <r0>
	# movr r1 <- r0
	mov r1,r0
	# LoadVar r0 <- i
	mov r0,r4
	# [le]
	# [le Integer] r0 r1
	cmp r0,r1
	mov r0,#0
	it le
	addle r0,#1
	cmp r0,#0
	beq L00005
BRKP_000009_FNC2: # $-BRKP(9,KOF=3,CBI=0)
	#------------------------------------------------------------
	# (LINE:0006) FOR <j> = <1> TO <i> STEP <>
	#------------------------------------------------------------
BRKP_000006_FNI: # $-BRKP(6,KOF=1,CBI=0)
	# [FOR: initCode]
	# [ldim] r0 <= 1
	movw r0,#0x0001
	# [let/assign]
	# movr r5 <- r0
	mov r5,r0
	#------------------------------------------------------------
	# FOR label
	#------------------------------------------------------------
L00002:
	#------------------------------------------------------------
	# TO (ConditionCheck) Code
	#------------------------------------------------------------
BRKP_000006_FNC1: # $-BRKP(6,KOF=2,CBI=0)
	# LoadVar r0 <- i
	mov r0,r4
	# [movr] <r1> <- <r0>
	# movr r1 <- r0
	mov r1,r0
	# LoadVar r0 <- j
	mov r0,r5
	# [le]
	# [le Integer] r0 r1
	cmp r0,r1
	mov r0,#0
	it le
	addle r0,#1
	cmp r0,#0
	beq L00003
BRKP_000008_FNC2: # $-BRKP(8,KOF=3,CBI=0)
	#------------------------------------------------------------
	# LET/ASSIGN(A) <total>
	# Expression:
	#  - Infix <total+j>
	#  - Postfix <total j + >
	#  - Container: Register <r6>
	#------------------------------------------------------------
	# LoadVar r0 <- total
	mov r0,r6
	# LoadVar r1 <- j
	mov r1,r5
	# [add]
	# [add Integer] r0 r1
	add r0,r1
	# [let/assign]
	# movr r6 <- r0
	mov r6,r0
	#------------------------------------------------------------
	# NEXT <j>
	#------------------------------------------------------------
	# LoadVar r0 <- j
	mov r0,r5
	# [ldim] r1 <= 1
	movw r1,#0x0001
	# [add]
	# [add Integer] r0 r1
	add r0,r1
	# [let/assign]
	# movr r5 <- r0
	mov r5,r0
	b L00002
	#------------------------------------------------------------
	# FOR EXITING Label
	#------------------------------------------------------------
BRKP_000008_FNE: # $-BRKP(8,KOF=4,CBI=0)
L00003:
	#------------------------------------------------------------
	# END FOR-NEXT BLOCK
	#------------------------------------------------------------
	#------------------------------------------------------------
	# NEXT <i>
	#------------------------------------------------------------
	# LoadVar r0 <- i
	mov r0,r4
	# [ldim] r1 <= 1
	movw r1,#0x0001
	# [add]
	# [add Integer] r0 r1
	add r0,r1
	# [let/assign]
	# movr r4 <- r0
	mov r4,r0
	b L00004
	#------------------------------------------------------------
	# FOR EXITING Label
	#------------------------------------------------------------
BRKP_000009_FNE: # $-BRKP(9,KOF=4,CBI=0)
L00005:
	#------------------------------------------------------------
	# END FOR-NEXT BLOCK
	#------------------------------------------------------------
	# LoadVar r0 <- total
	mov r0,r6
	#------------------------------------------------------------
	# RETURN
	b L00001
L00001:
	add sp,sp,#8
	# (POIR) Pop registers used as variable in a procedure
	ldmfd sp!,{r4,r5,r6}
	# leave code $-FXEND("Triangle")
	ldmfd sp!,{lr}
	mov pc,lr
	#------------------------------------------------------------
	# End procedure <Triangle>
	#------------------------------------------------------------
	#------------------------------------------------------------
	# Defining procedure <Narrow>
	# Return type is: <Integer>
	# Arguments:
	# Argument <top> of type <Word> assigned to register <r0>, home at frame offset 0
	# Local vars:
	# Variable <b> of type <Byte> assigned to register <r4>
	# Variable <w> of type <Word> assigned to register <r5>
	# Variable <u> of type <ULong> assigned to register <r6>
	# Variable <count> of type <Integer> assigned to register <r7>
	# Variable <big> of type <Double> located to frame offset 4
	#------------------------------------------------------------
	.thumb_func
Narrow:
	# enter code $-FXSTART("Narrow")
	stmfd sp!,{lr}
	# (PVIR) Push registers used as variable in a procedure
	stmfd sp!,{r4,r5,r6,r7}
	# argument(s) copy
	sub sp,sp,#12
	strh r0,[sp,#0]
	#------------------------------------------------------------
	# STATEMENTS
	#------------------------------------------------------------
	# Used registers when entering statement level [r4,r5,r6,r7]
	#------------------------------------------------------------
	# LET/ASSIGN(B) <count>
	# Expression:
	#  - Infix <0>
	#  - Postfix <0 >
	#  - Container: Register <r7>
	#------------------------------------------------------------
	# [ldim] r0 <= 0
	mov r0,#0
	# [let/assign]
	# movr r7 <- r0
	mov r7,r0
	#------------------------------------------------------------
	# (LINE:0016) FOR <b> = <250> TO <255-1> STEP <>
	#------------------------------------------------------------
BRKP_000016_FNI: # $-BRKP(16,KOF=1,CBI=0)
	# [FOR: initCode]
	# [ldim] r0 <= 250
	movw r0,#0x00FA
	# [let/assign]
	# movr r4 <- r0
	mov r4,r0
	uxtb r4,r4
	#------------------------------------------------------------
	# FOR label
	#------------------------------------------------------------
L00007:
	#------------------------------------------------------------
	# TO (ConditionCheck) Code
	#------------------------------------------------------------
BRKP_000016_FNC1: # $-BRKP(16,KOF=2,CBI=0)
	# [ldim] r0 <= 255
	movw r0,#0x00FF
	# [ldim] r1 <= 1
	movw r1,#0x0001
	# [sub]
	# [sub Integer] r0 r1
	sub r0,r0,r1
	# [movr] <r1> <- <r0>
	# movr r1 <- r0
	mov r1,r0
	# LoadVar r0 <- b
	mov r0,r4
	# [le]
	# [le Byte] r0 r1
	cmp r0,r1
	mov r0,#0
	it ls
	addls r0,#1
	cmp r0,#0
	beq L00008
BRKP_000018_FNC2: # $-BRKP(18,KOF=3,CBI=0)
	#------------------------------------------------------------
	# LET/ASSIGN(A) <count>
	# Expression:
	#  - Infix <count+1>
	#  - Postfix <count 1 + >
	#  - Container: Register <r7>
	#------------------------------------------------------------
	# LoadVar r0 <- count
	mov r0,r7
	# [ldim] r1 <= 1
	movw r1,#0x0001
	# [add]
	# [add Integer] r0 r1
	add r0,r1
	# [let/assign]
	# movr r7 <- r0
	mov r7,r0
	#------------------------------------------------------------
	# NEXT <b>
	#------------------------------------------------------------
	# LoadVar r0 <- b
	mov r0,r4
	# [ldim] r1 <= 1
	movw r1,#0x0001
	# [add]
	# [add Integer] r0 r1
	add r0,r1
	# [let/assign]
	# movr r4 <- r0
	mov r4,r0
	uxtb r4,r4
	b L00007
	#------------------------------------------------------------
	# FOR EXITING Label
	#------------------------------------------------------------
BRKP_000018_FNE: # $-BRKP(18,KOF=4,CBI=0)
L00008:
	#------------------------------------------------------------
	# END FOR-NEXT BLOCK
	#------------------------------------------------------------
	#------------------------------------------------------------
	# (LINE:0019) FOR <w> = <top-2> TO <top> STEP <>
	#------------------------------------------------------------
BRKP_000019_FNI: # $-BRKP(19,KOF=1,CBI=0)
	# [FOR: initCode]
	# LoadVar r0 <- top
	ldrh r0,[sp,#0]
	# [ldim] r1 <= 2
	movw r1,#0x0002
	# [sub]
	# [sub Integer] r0 r1
	sub r0,r0,r1
	# [let/assign]
	# movr r5 <- r0
	mov r5,r0
	uxth r5,r5
	#------------------------------------------------------------
	# FOR label
	#------------------------------------------------------------
L00009:
	#------------------------------------------------------------
	# TO (ConditionCheck) Code
	#------------------------------------------------------------
BRKP_000019_FNC1: # $-BRKP(19,KOF=2,CBI=0)
	# LoadVar r0 <- top
	ldrh r0,[sp,#0]
	# [movr] <r1> <- <r0>
	# movr r1 <- r0
	mov r1,r0
	# LoadVar r0 <- w
	mov r0,r5
	# [le]
	# [le Word] r0 r1
	cmp r0,r1
	mov r0,#0
	it ls
	addls r0,#1
	cmp r0,#0
	beq L00010
BRKP_000021_FNC2: # $-BRKP(21,KOF=3,CBI=0)
	#------------------------------------------------------------
	# LET/ASSIGN(A) <count>
	# Expression:
	#  - Infix <count+w>
	#  - Postfix <count w + >
	#  - Container: Register <r7>
	#------------------------------------------------------------
	# LoadVar r0 <- count
	mov r0,r7
	# LoadVar r1 <- w
	mov r1,r5
	# [add]
	# [add Integer] r0 r1
	add r0,r1
	# [let/assign]
	# movr r7 <- r0
	mov r7,r0
	#------------------------------------------------------------
	# NEXT <w>
	#------------------------------------------------------------
	# LoadVar r0 <- w
	mov r0,r5
	# [ldim] r1 <= 1
	movw r1,#0x0001
	# [add]
	# [add Integer] r0 r1
	add r0,r1
	# [let/assign]
	# movr r5 <- r0
	mov r5,r0
	uxth r5,r5
	b L00009
	#------------------------------------------------------------
	# FOR EXITING Label
	#------------------------------------------------------------
BRKP_000021_FNE: # $-BRKP(21,KOF=4,CBI=0)
L00010:
	#------------------------------------------------------------
	# END FOR-NEXT BLOCK
	#------------------------------------------------------------
	#------------------------------------------------------------
	# (LINE:0022) FOR <u> = <5> TO <1> STEP <>
	#------------------------------------------------------------
BRKP_000022_FNI: # $-BRKP(22,KOF=1,CBI=0)
	# [FOR: initCode]
	# [ldim] r0 <= 5
	movw r0,#0x0005
	# [let/assign]
	# movr r6 <- r0
	mov r6,r0
	#------------------------------------------------------------
	# FOR label
	#------------------------------------------------------------
L00011:
	#------------------------------------------------------------
	# TO (ConditionCheck) Code
	#------------------------------------------------------------
BRKP_000022_FNC1: # $-BRKP(22,KOF=2,CBI=0)
	# [ldim] r0 <= 1
	movw r0,#0x0001
	# [movr] <r1> <- <r0>
	# movr r1 <- r0
	mov r1,r0
	# LoadVar r0 <- u
	mov r0,r6
	# [le]
	# [le ULong] r0 r1
	cmp r0,r1
	mov r0,#0
	it ls
	addls r0,#1
	cmp r0,#0
	beq L00012
BRKP_000024_FNC2: # $-BRKP(24,KOF=3,CBI=0)
	#------------------------------------------------------------
	# LET/ASSIGN(B) <count>
	# Expression:
	#  - Infix <0>
	#  - Postfix <0 >
	#  - Container: Register <r7>
	#------------------------------------------------------------
	# [ldim] r0 <= 0
	mov r0,#0
	# [let/assign]
	# movr r7 <- r0
	mov r7,r0
	#------------------------------------------------------------
	# NEXT <u>
	#------------------------------------------------------------
	# LoadVar r0 <- u
	mov r0,r6
	# [ldim] r1 <= 1
	movw r1,#0x0001
	# [add]
	# [add ULong] r0 r1
	add r0,r1
	# [let/assign]
	# movr r6 <- r0
	mov r6,r0
	b L00011
	#------------------------------------------------------------
	# FOR EXITING Label
	#------------------------------------------------------------
BRKP_000024_FNE: # $-BRKP(24,KOF=4,CBI=0)
L00012:
	#------------------------------------------------------------
	# END FOR-NEXT BLOCK
	#------------------------------------------------------------
	# LoadVar r0 <- count
	mov r0,r7
	#------------------------------------------------------------
	# RETURN
	b L00006
L00006:
	add sp,sp,#12
	# (POIR) Pop registers used as variable in a procedure
	ldmfd sp!,{r4,r5,r6,r7}
	# leave code $-FXEND("Narrow")
	ldmfd sp!,{lr}
	mov pc,lr
	#------------------------------------------------------------
	# End procedure <Narrow>
	#------------------------------------------------------------
	#------------------------------------------------------------
	# Defining procedure <Crowded>
	# Return type is: <Integer>
	# Arguments:
	# Argument <n> of type <Integer> assigned to register <r0>, home at frame offset 0
	# Local vars:
	# Variable <a> of type <Integer> assigned to register <r4>
	# Variable <b> of type <Integer> assigned to register <r5>
	# Variable <c> of type <Integer> assigned to register <r6>
	# Variable <d> of type <Integer> assigned to register <r7>
	# Variable <e> of type <Integer> assigned to register <r8>
	# Variable <f> of type <Integer> assigned to register <r9>
	# Variable <g> of type <Integer> assigned to register <r10>
	# Variable <h> of type <Integer> assigned to register <r11>
	# Variable <k> of type <Integer> located to frame offset 4
	# Variable <m> of type <Integer> located to frame offset 8
	#------------------------------------------------------------
	.thumb_func
Crowded:
	# enter code $-FXSTART("Crowded")
	stmfd sp!,{lr}
	# (PVIR) Push registers used as variable in a procedure
	stmfd sp!,{r4,r5,r6,r7,r8,r9,r10,r11}
	# argument(s) copy
	sub sp,sp,#12
	str r0,[sp,#0]
	#------------------------------------------------------------
	# STATEMENTS
	#------------------------------------------------------------
	# Used registers when entering statement level [r4,r5,r6,r7,r8,r9,r10,r11]
	#------------------------------------------------------------
	# LET/ASSIGN(B) <m>
	# Expression:
	#  - Infix <0>
	#  - Postfix <0 >
	#  - Container: Frame <8>
	#------------------------------------------------------------
	# [ldim] r0 <= 0
	mov r0,#0
	# [let/assign]
	# Store variable m displacement 8
	str r0,[sp,#8]
	#------------------------------------------------------------
	# (LINE:0032) FOR <k> = <n*2> TO <Triangle+1> STEP <>
	#------------------------------------------------------------
BRKP_000032_FNI: # $-BRKP(32,KOF=1,CBI=0)
	# [FOR: initCode]
	# LoadVar r0 <- n
	ldr r0,[sp,#0]
	# [ldim] r1 <= 2
	movw r1,#0x0002
	# [mul]
	# [mul Integer] r0 r1
	smull r0,r1,r0,r1
	# [let/assign]
	# Store variable k displacement 4
	str r0,[sp,#4]
	#------------------------------------------------------------
	# FOR label
	#------------------------------------------------------------
L00016:
	#------------------------------------------------------------
	# TO (ConditionCheck) Code
	#------------------------------------------------------------
BRKP_000032_FNC1: # $-BRKP(32,KOF=2,CBI=0)
	# [call] Triangle
	#------------------------------------------------------------
	# PROCEDURE CALL
	#------------------------------------------------------------
	# LoadVar r0 <- n
	ldr r0,[sp,#0]
	sub sp,sp,#8
	str r0,[sp]
	ldr r0,[sp,#0]
	add sp,sp,#8
	bl Triangle
	# [ldim] r1 <= 1
	movw r1,#0x0001
	# [add]
	# [add Integer] r0 r1
	add r0,r1
	# [movr] <r1> <- <r0>
	# movr r1 <- r0
	mov r1,r0
	# LoadVar r0 <- k
	ldr r0,[sp,#4]
	# [le]
	# [le Integer] r0 r1
	cmp r0,r1
	mov r0,#0
	it le
	addle r0,#1
	cmp r0,#0
	beq L00017
BRKP_000036_FNC2: # $-BRKP(36,KOF=3,CBI=0)
	#------------------------------------------------------------
	# (LINE:0033) FOR <a> = <1> TO <k/2> STEP <>
	#------------------------------------------------------------
BRKP_000033_FNI: # $-BRKP(33,KOF=1,CBI=0)
	# [FOR: initCode]
	# [ldim] r0 <= 1
	movw r0,#0x0001
	# [let/assign]
	# movr r4 <- r0
	mov r4,r0
	#------------------------------------------------------------
	# FOR label
	#------------------------------------------------------------
L00014:
	#------------------------------------------------------------
	# TO (ConditionCheck) Code
	#------------------------------------------------------------
BRKP_000033_FNC1: # $-BRKP(33,KOF=2,CBI=0)
	# LoadVar r0 <- k
	ldr r0,[sp,#4]
	# [ldim] r1 <= 2
	movw r1,#0x0002
	# [div]
	# [div Integer] r0 r1
	sdiv r0,r0,r1
	# [movr] <r1> <- <r0>
	# movr r1 <- r0
	mov r1,r0
	# LoadVar r0 <- a
	mov r0,r4
	# [le]
	# [le Integer] r0 r1
	cmp r0,r1
	mov r0,#0
	it le
	addle r0,#1
	cmp r0,#0
	beq L00015
BRKP_000035_FNC2: # $-BRKP(35,KOF=3,CBI=0)
	#------------------------------------------------------------
	# LET/ASSIGN(A) <m>
	# Expression:
	#  - Infix <m+a>
	#  - Postfix <m a + >
	#  - Container: Frame <8>
	#------------------------------------------------------------
	# LoadVar r0 <- m
	ldr r0,[sp,#8]
	# LoadVar r1 <- a
	mov r1,r4
	# [add]
	# [add Integer] r0 r1
	add r0,r1
	# [let/assign]
	# Store variable m displacement 8
	str r0,[sp,#8]
	#------------------------------------------------------------
	# NEXT <a>
	#------------------------------------------------------------
	# LoadVar r0 <- a
	mov r0,r4
	# [ldim] r1 <= 1
	movw r1,#0x0001
	# [add]
	# [add Integer] r0 r1
	add r0,r1
	# [let/assign]
	# movr r4 <- r0
	mov r4,r0
	b L00014
	#------------------------------------------------------------
	# FOR EXITING Label
	#------------------------------------------------------------
BRKP_000035_FNE: # $-BRKP(35,KOF=4,CBI=0)
L00015:
	#------------------------------------------------------------
	# END FOR-NEXT BLOCK
	#------------------------------------------------------------
	#------------------------------------------------------------
	# NEXT <k>
	#------------------------------------------------------------
	# LoadVar r0 <- k
	ldr r0,[sp,#4]
	# [ldim] r1 <= 1
	movw r1,#0x0001
	# [add]
	# [add Integer] r0 r1
	add r0,r1
	# [let/assign]
	# Store variable k displacement 4
	str r0,[sp,#4]
	b L00016
	#------------------------------------------------------------
	# FOR EXITING Label
	#------------------------------------------------------------
BRKP_000036_FNE: # $-BRKP(36,KOF=4,CBI=0)
L00017:
	#------------------------------------------------------------
	# END FOR-NEXT BLOCK
	#------------------------------------------------------------
	# LoadVar r0 <- m
	ldr r0,[sp,#8]
	#------------------------------------------------------------
	# RETURN
	b L00013
L00013:
	add sp,sp,#12
	# (POIR) Pop registers used as variable in a procedure
	ldmfd sp!,{r4,r5,r6,r7,r8,r9,r10,r11}
	# leave code $-FXEND("Crowded")
	ldmfd sp!,{lr}
	mov pc,lr
	#------------------------------------------------------------
	# End procedure <Crowded>
	#------------------------------------------------------------
	#------------------------------------------------------------
	# Defining procedure <forloops>
	# Return type is: <Integer>
	# Arguments:
	# Local vars:
	# Variable <k> of type <Integer> assigned to register <r4>
	# Variable <i> of type <Integer> assigned to register <r5>
	#------------------------------------------------------------
	.thumb_func
forloops:
	# enter code $-FXSTART("forloops")
	stmfd sp!,{lr}
	# (PVIR) Push registers used as variable in a procedure
	stmfd sp!,{r4,r5,r6}
	# argument(s) copy
	# Used registers when entering statement level [r4,r5]
	#------------------------------------------------------------
	# LET/ASSIGN(B) <k>
	# Expression:
	#  - Infix <0>
	#  - Postfix <0 >
	#  - Container: Register <r4>
	#------------------------------------------------------------
	# [ldim] r0 <= 0
	mov r0,#0
	# [let/assign]
	# movr r4 <- r0
	mov r4,r0
	#------------------------------------------------------------
	# (LINE:0043) FOR <i> = <1> TO <4> STEP <>
	#------------------------------------------------------------
BRKP_000043_FNI: # $-BRKP(43,KOF=1,CBI=0)
	# [FOR: initCode]
	# [ldim] r0 <= 1
	movw r0,#0x0001
	# [let/assign]
	# movr r5 <- r0
	mov r5,r0
	#------------------------------------------------------------
	# FOR label
	#------------------------------------------------------------
L00019:
	#------------------------------------------------------------
	# TO (ConditionCheck) Code
	#------------------------------------------------------------
BRKP_000043_FNC1: # $-BRKP(43,KOF=2,CBI=0)
	# [ldim] r0 <= 4
	movw r0,#0x0004
	# [movr] <r1> <- <r0>
	# movr r1 <- r0
	mov r1,r0
	# LoadVar r0 <- i
	mov r0,r5
	# [le]
	# [le Integer] r0 r1
	cmp r0,r1
	mov r0,#0
	it le
	addle r0,#1
	cmp r0,#0
	beq L00020
BRKP_000045_FNC2: # $-BRKP(45,KOF=3,CBI=0)
	#------------------------------------------------------------
	# LET/ASSIGN(A) <k>
	# Expression:
	#  - Infix <k+Triangle*2+Crowded-Narrow>
	#  - Postfix <k Triangle(...) 2 * + Crowded(...) + Narrow(...) - >
	#  - Container: Register <r4>
	#------------------------------------------------------------
	# [call] Triangle
	#------------------------------------------------------------
	# PROCEDURE CALL
	#------------------------------------------------------------
	# LoadVar r0 <- i
	mov r0,r5
	sub sp,sp,#8
	str r0,[sp]
	ldr r0,[sp,#0]
	add sp,sp,#8
	bl Triangle
	# [ldim] r1 <= 2
	movw r1,#0x0002
	# [mul]
	# [mul Integer] r0 r1
	smull r0,r1,r0,r1
	# [movr] <r1> <- <r0>
	# movr r1 <- r0
	mov r1,r0
	# LoadVar r0 <- k
	mov r0,r4
	# [add]
	# [add Integer] r0 r1
	add r0,r1
	# [movr] <r6> <- <r0>
	# movr r6 <- r0
	mov r6,r0
	# [call] Crowded
	#------------------------------------------------------------
	# PROCEDURE CALL
	#------------------------------------------------------------
	# LoadVar r0 <- i
	mov r0,r5
	sub sp,sp,#8
	str r0,[sp]
	ldr r0,[sp,#0]
	add sp,sp,#8
	bl Crowded
	# [movr] <r1> <- <r0>
	# movr r1 <- r0
	mov r1,r0
	# [movr] <r0> <- <r6>
	# movr r0 <- r6
	mov r0,r6
	# [add]
	# [add Integer] r0 r1
	add r0,r1
	# [movr] <r6> <- <r0>
	# movr r6 <- r0
	mov r6,r0
	# [call] Narrow
	#------------------------------------------------------------
	# PROCEDURE CALL
	#------------------------------------------------------------
	# LoadVar r0 <- i
	mov r0,r5
	sub sp,sp,#8
	str r0,[sp]
	ldr r0,[sp,#0]
	add sp,sp,#8
	bl Narrow
	# [movr] <r1> <- <r0>
	# movr r1 <- r0
	mov r1,r0
	# [movr] <r0> <- <r6>
	# movr r0 <- r6
	mov r0,r6
	# [sub]
	# [sub Integer] r0 r1
	sub r0,r0,r1
	# [let/assign]
	# movr r4 <- r0
	mov r4,r0
	#------------------------------------------------------------
	# NEXT <i>
	#------------------------------------------------------------
	# LoadVar r0 <- i
	mov r0,r5
	# [ldim] r1 <= 1
	movw r1,#0x0001
	# [add]
	# [add Integer] r0 r1
	add r0,r1
	# [let/assign]
	# movr r5 <- r0
	mov r5,r0
	b L00019
	#------------------------------------------------------------
	# FOR EXITING Label
	#------------------------------------------------------------
BRKP_000045_FNE: # $-BRKP(45,KOF=4,CBI=0)
L00020:
	#------------------------------------------------------------
	# END FOR-NEXT BLOCK
	#------------------------------------------------------------
	#------------------------------------------------------------
	# PRINT
	#------------------------------------------------------------
	# LoadVar r1 <- k
	mov r1,r4
	movw r0,#:lower16:L00021
	movt r0,#:upper16:L00021
	movw r2,#:lower16:L00022
	movt r2,#:upper16:L00022
	bl __rtlPrint_long
	.section .rodata
L00021:
	.asciz "k = "
	.text
	.section .rodata
L00022:
	.asciz "\n"
	.text
L00018:
	# (POIR) Pop registers used as variable in a procedure
	ldmfd sp!,{r4,r5,r6}
	# leave code $-FXEND("forloops")
	ldmfd sp!,{lr}
	mov pc,lr
	#------------------------------------------------------------
	# End procedure <forloops>
	#------------------------------------------------------------
