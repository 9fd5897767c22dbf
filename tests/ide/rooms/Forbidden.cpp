// The inspector may not use the surface.
#include "ide/surface/DesignSurface.h"
