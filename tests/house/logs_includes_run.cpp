// Not built: the house check's own test reads this file as one of the logs room's sources and
// must refuse it, as the logs room does not link the run room above it.
#include "run/run.h"
