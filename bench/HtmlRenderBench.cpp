// Writing the example form's page against writing its form text: what the
// page costs beside what saving the form costs. Watched, no target yet.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "bench/RatioReporter.h"
#include "iwcolor/IWForm.h"
#include "plannerrt/IWWebPlanner.h"
#include "rtl/Streaming.h"

namespace {

TFormFile& Example() {
  static TFormFile File = [] {
    std::ifstream In(PD_EXAMPLE_FORM, std::ios::binary);
    std::stringstream Text;
    Text << In.rdbuf();
    return ReadForm(Text.str(), PD_EXAMPLE_FORM);
  }();
  return File;
}

void BM_Page(benchmark::State& State) {
  const auto* Form = dynamic_cast<const TIWWebForm*>(Example().Root.get());
  for (auto _ : State) {
    String Page = Form->RenderHTML();
    benchmark::DoNotOptimize(Page.data());
  }
}

void BM_FormText(benchmark::State& State) {
  for (auto _ : State) {
    String Text = WriteForm(Example().Root.get(), nullptr);
    benchmark::DoNotOptimize(Text.data());
  }
}

BENCHMARK(BM_Page)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormText)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const TBenchRatio Ratio{"html_render", "BM_Page", "BM_FormText", nullptr, TBenchClock::Cpu};
  // Both sides must have the example's planner and its three items to write.
  const auto* Form = dynamic_cast<const TIWWebForm*>(Example().Root.get());
  if (!Form || !dynamic_cast<TORXIWWebPlanner*>(Form->FindComponent("Planner1")))
    return PrintUnmeasured(Ratio);
  const String Page = Form->RenderHTML(), Text = WriteForm(Example().Root.get(), nullptr);
  for (const char* Subject : {"Team stand-up", "Design review", "Workshop"})
    if (Page.find(Subject) == String::npos || Text.find(Subject) == String::npos)
      return PrintUnmeasured(Ratio);
  TRatioReporter Reporter(Ratio.Clock);
  Reporter.RunSpecified();
  return PrintRatio(Reporter, Ratio);
}
