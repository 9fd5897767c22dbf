// Fails one allocation of the process, for the allocation-failure sweep.
#pragma once

// From now on the Call-th allocation (1 the next one) fails, and a byte is
// written to Fd (when it is one) as it does; 0 fails none.
void FailAllocation(long Call, int Fd);
