// Opening and closing a form file of 30,000 components against one of 3,000,
// per component: half of them of a class the program has, each referring to
// the one before it, the other half of a class it does not have. Linear work
// gives a ratio near 1.
#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"
#include "rtl/Streaming.h"

namespace {

// A component that refers to another one by a published property, so that reading the form has
// references to resolve and closing it has links to undo.
class TScaleItem : public TComponent {
 public:
  using TComponent::TComponent;
  static TClass StaticClass() {
    static const TClassMeta Meta =
        TClassBuilder<TScaleItem, TComponent>("TScaleItem")
            .Prop("Tag", TypeInfo_Integer(), &TScaleItem::Tag, &TScaleItem::Tag, 0)
            .Prop("Caption", TypeInfo_String(), &TScaleItem::Caption, &TScaleItem::Caption)
            .Prop("Next", TComponent::StaticClass()->TypeInfo(), &TScaleItem::GetNext,
                  &TScaleItem::SetNext)
            .Build();
    return &Meta;
  }
  TClass ClassType() const override { return StaticClass(); }
  TComponent* GetNext() const { return FNext; }
  // Drops the notification from the old target before asking for one from the new. Either may be
  // null, and setting the same target again leaves one request in place.
  void SetNext(TComponent* Value) {
    if (FNext) FNext->RemoveFreeNotification(this);
    FNext = Value;
    if (FNext) FNext->FreeNotification(this);
  }
  Integer Tag = 0;
  String Caption;

 protected:
  // Clears the link when its target is freed first; otherwise FNext would dangle and the next
  // SetNext would call into a freed object.
  void Notification(TComponent* AComponent, TOperation Operation) override {
    if (Operation == opRemove && AComponent == FNext) FNext = nullptr;
    TComponent::Notification(AComponent, Operation);
  }

 private:
  TComponent* FNext = nullptr;
};

class TScaleRoot : public TComponent {
 public:
  using TComponent::TComponent;
  static TClass StaticClass() {
    static const TClassMeta Meta = TClassBuilder<TScaleRoot, TComponent>("TScaleRoot").Build();
    return &Meta;
  }
  TClass ClassType() const override { return StaticClass(); }
};

// Odd numbers become TScaleItem and even ones the unknown class. Next goes back two numbers to the
// previous known item: Item3 refers to Item1, while Item1 has no link.
String FormOf(int Count) {
  String S = "object Root: TScaleRoot\n";
  for (int I = 0; I < Count; ++I) {
    const String N = IntToStr(I);
    if (I % 2) {
      S += "  object Item" + N + ": TScaleItem\n    Tag = " + N + "\n    Caption = 'Item " + N +
           "'\n";
      if (I > 1) S += "    Next = Item" + IntToStr(I - 2) + "\n";
    } else {
      S += "  object Item" + N + ": TUnknownPanel\n    Left = " + N + "\n    Width = 1.5\n";
    }
    S += "  end\n";
  }
  return S + "end\n";
}

void OpenAndClose(benchmark::State& State, int Count) {
  // Made before the loop, so generating the text is not timed. The form file is destroyed at the
  // end of each iteration, which puts closing it inside the measurement.
  const String Text = FormOf(Count);
  for (auto _ : State) {
    TFormFile File = ReadForm(Text, "scale.dfm");
    benchmark::DoNotOptimize(File.Root->ComponentCount());
  }
}

void BM_Open30000(benchmark::State& State) { OpenAndClose(State, 30000); }
void BM_Open3000(benchmark::State& State) { OpenAndClose(State, 3000); }
BENCHMARK(BM_Open30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open3000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The reader finds classes by name, so these two must be registered before the benchmarks run.
  // TUnknownPanel is left out on purpose.
  RegisterClasses({TScaleRoot::StaticClass(), TScaleItem::StaticClass()});
  const TBenchRatio Ratio{"form_open_scale", "BM_Open30000", "BM_Open3000", "1.3",
                          TBenchClock::Real};
  TRatioReporter Reporter(Ratio.Clock);
  Reporter.RunSpecified();
  // The 10 is how many times more components the larger form has, which turns the ratio into one
  // per component: 200 ms against 20 ms counts as 1.
  return PrintRatio(Reporter, Ratio, 10);
}
