// Undoing one change made in the Object Inspector (StepScale.h); the change
// is made, and redone after, untimed.
#include "bench/StepScale.h"

int main(int argc, char** argv) {
  return RunStepScale(
      argc, argv,
      {"step_undo_10k", [](const TStepContext& C, int Count) { CommitPositions(C, Count); },
       [](const TStepContext& C, int) { C.Doc().Undo(); }, nullptr});
}
