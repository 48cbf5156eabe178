/* A controller object that breaks the data rule: a zero-initialised variable
   lands in .bss, which the link script places in ROM. */
int cycleCounter;

int NextCycle(void) { return ++cycleCounter; }
