// Internet components of the platform. The planner's editors use none of
// them; the library exists so that a package requiring it resolves.
extern "C" __attribute__((visibility("default"))) const char* inet230_PackageName() {
  return "inet230";
}
