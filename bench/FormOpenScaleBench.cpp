// Opening and closing a form file of 30,000 components against one of 3,000,
// per component, as the user opens one in the designer's window: the file
// read, the document with its first history snapshot, the component tree,
// the Object Inspector and the design surface made for it and painted, then
// the form closed. Half of the components are of a class the program has,
// each referring to the one before it, the other half of a class it does not
// have. Linear work gives a ratio near 1.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <fstream>

#include "bench/RatioReporter.h"
#include "bench/ScratchFolder.h"
#include "ide/app/FirstPaint.h"
#include "ide/packages/PackageLoader.h"
#include "ide/window/DesignerWindow.h"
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

String FormOf(int Count) {
  String S = "object Root: TDataModule\n";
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

TDesignerWindow* Window = nullptr;
TScratchFolder* Files = nullptr;

// The form of Count components, written once.
String FormFile(int Count) {
  const String File = (Files->Dir / ("scale" + std::to_string(Count) + ".dfm")).string();
  if (!std::filesystem::exists(File)) std::ofstream(File) << FormOf(Count);
  return File;
}

void OpenAndClose(benchmark::State& State, int Count) {
  const String File = FormFile(Count);
  for (auto _ : State) {
    Window->OpenForm(File);
    QApplication::processEvents();  // the views painted
    if (Window->Document()->GetRoot()->ComponentCount() != Count)
      State.SkipWithError("the form did not open whole");
    Window->CloseForm();
    QApplication::processEvents();
  }
}

void BM_Open30000(benchmark::State& State) { OpenAndClose(State, 30000); }
void BM_Open3000(benchmark::State& State) { OpenAndClose(State, 3000); }
BENCHMARK(BM_Open30000)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Open3000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  benchmark::Initialize(&argc, argv);
  RegisterClasses({TScaleItem::StaticClass()});
  const TBenchRatio Ratio{"form_open_scale", "BM_Open30000", "BM_Open3000", "1.3",
                          TBenchClock::Real};
  const TScratchHome Home;
  TScratchFolder Folder("formscale");
  Files = &Folder;
  TPackageLoader Loader;
  TDesignerWindow W(Loader);
  W.show();
  WaitForFirstPaint(&W);
  Window = &W;
  TRatioReporter Reporter(Ratio.Clock);
  Reporter.RunSpecified();
  return PrintRatio(Reporter, Ratio, 10);
}
