# The probe block of the diagram compiler's tests. It takes its records and four
# inputs in the runtime's call standard: r0 the PROPSTR record, r1 the DATASTR
# record, r2 and r3 the first two inputs, the third input (argument 5) at the top
# of the stack and the fourth (argument 6) below it. Its result tells the four
# apart: IN1 | IN2 << 1 | IN3 << 2 | IN4 << 3.
	.syntax unified
	.cpu cortex-m3
	.thumb
	.text
	.global __probe
	.thumb_func
__probe:
	ldr r0,[sp]
	ldr r1,[sp,#4]
	orr r2,r2,r3,lsl #1
	orr r2,r2,r0,lsl #2
	orr r0,r2,r1,lsl #3
	bx lr

# The watch accessor of its data member Seen, which a build that lays out the
# data records (language 254) hooks into the watch table: r1 the DATASTR record.
	.global __probe_seen
	.thumb_func
__probe_seen:
	ldrb r0,[r1]
	bx lr
