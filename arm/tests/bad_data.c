/* A controller object that breaks the data rule: an initial value in .data
   needs a load image, which the link script does not give RAM. */
int limit __attribute__((section(".data"))) = 100;

int Limit(void) { return limit; }
