// Extended controls of the component library. The planner's editors use none
// of them; the library exists so that a package requiring it resolves.
extern "C" __attribute__((visibility("default"))) const char* vclx230_PackageName() {
  return "vclx230";
}
