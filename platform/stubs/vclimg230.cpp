// Extra image formats of the component library. The planner's picture
// decodes its formats itself; the library exists so that a package requiring
// it resolves.
extern "C" __attribute__((visibility("default"))) const char* vclimg230_PackageName() {
  return "vclimg230";
}
