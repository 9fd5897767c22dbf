// A surface that reaches into the inspector: the room checker refuses it.
#include "ide/document/FormDocument.h"
#include "ide/inspector/InspectorView.h"
