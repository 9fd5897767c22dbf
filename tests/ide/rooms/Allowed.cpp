// The inspector may use the document.
#include "ide/document/FormDocument.h"
