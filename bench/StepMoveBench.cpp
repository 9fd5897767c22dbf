// Moving one selected control by a grid step (StepScale.h), as a drag or a
// nudge on the design surface ends.
#include "bench/StepScale.h"

int main(int argc, char** argv) {
  return RunStepScale(
      argc, argv,
      {"step_move_10k",
       [](const TStepContext& C, int Count) { C.Doc().SelectComponent(C.Planner(Count)); },
       [](const TStepContext& C, int Count) {
         auto* P = static_cast<TIWControl*>(C.Planner(Count));
         const Integer D = C.Round % 2 ? DesignGrid : -DesignGrid;
         C.Doc().SetControlBounds(
             {{P, Rect(P->GetLeft() + D, P->GetTop(), P->GetLeft() + D + P->GetWidth(),
                       P->GetTop() + P->GetHeight())}});
       },
       nullptr});
}
