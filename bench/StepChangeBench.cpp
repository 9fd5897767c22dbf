// Changing one value in the Object Inspector (StepScale.h): the planner is
// selected and its row found before the clock starts.
#include "bench/StepScale.h"

int main(int argc, char** argv) {
  return RunStepScale(
      argc, argv,
      {"step_change_10k", [](const TStepContext& C, int Count) { PositionsRow(C, Count); },
       [](const TStepContext& C, int Count) { CommitPositions(C, Count); }, nullptr});
}
