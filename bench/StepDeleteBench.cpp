// Deleting the selected middle planner, in view (StepScale.h), as the Edit
// menu's Delete does; the deletion is undone after, untimed.
#include "bench/StepScale.h"

int main(int argc, char** argv) {
  return RunStepScale(
      argc, argv,
      {"step_delete_10k",
       [](const TStepContext& C, int Count) {
         ShowPlanner(C, Count);
         C.Doc().SelectComponent(C.Planner(Count));
       },
       [](const TStepContext& C, int) { C.Doc().DeleteComponents(C.Doc().SelectedComponents()); },
       [](const TStepContext& C, int) { C.Doc().Undo(); }});
}
