// planner-designer: the form designer that loads design-time packages.
#include "ide/app/DesignerMain.h"

int main(int argc, char** argv) { return RunDesigner(argc, argv); }
