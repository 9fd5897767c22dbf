// Placing one planner on the form from the palette (StepScale.h), beside the
// middle planner, in view; the placing is undone after, untimed.
#include "bench/StepScale.h"

int main(int argc, char** argv) {
  return RunStepScale(
      argc, argv,
      {"step_place_10k", [](const TStepContext& C, int Count) { ShowPlanner(C, Count); },
       [](const TStepContext& C, int Count) {
         const auto* P = static_cast<TIWControl*>(C.Planner(Count));
         C.Doc().PlaceComponent(GetClass("TORXIWWebPlanner"),
                                Point(P->GetLeft() + DesignGrid, P->GetTop() + DesignGrid));
       },
       [](const TStepContext& C, int) { C.Doc().Undo(); }});
}
