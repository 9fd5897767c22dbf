// Selecting one component (StepScale.h).
#include "bench/StepScale.h"

int main(int argc, char** argv) {
  // Going back to the root before each timed step makes selecting the planner a real change every
  // round.
  return RunStepScale(
      argc, argv,
      {"step_select_10k",
       [](const TStepContext& C, int) { C.Doc().SelectComponent(C.Doc().GetRoot()); },
       [](const TStepContext& C, int Count) { C.Doc().SelectComponent(C.Planner(Count)); },
       nullptr});
}
