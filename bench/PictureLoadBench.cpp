// Loading a 4000 x 3000 JPEG into the planner's picture, against a bare
// decode of the same file by the image library: the picture's checks (file
// read with its cap, structure walk, header size check) and its copy of the
// bytes must cost little next to the decode itself.
#include <benchmark/benchmark.h>

#include <QImageReader>
#include <QImageWriter>

#include "bench/RatioReporter.h"
#include "bench/ScratchFolder.h"
#include "plannerrt/IWWebPlanImg.h"

namespace {

constexpr int Width = 4000, Height = 3000;

// The photograph, written once for the whole run in a folder of its own: a
// smooth gradient with fine detail, so that the coded data is of a camera's
// order of size rather than that of a flat area.
struct TPhoto {
  TPhoto() : Folder("picturebench") {
    Path = (Folder.Dir / "photo.jpg").string();
    QImage Image(Width, Height, QImage::Format_RGB32);
    for (int Y = 0; Y < Height; ++Y) {
      auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Y));
      for (int X = 0; X < Width; ++X)
        Line[X] = qRgb(X * 255 / Width, Y * 255 / Height, ((X * 7) ^ (Y * 13)) & 0xFF);
    }
    QImageWriter Writer(QString::fromStdString(Path), "jpeg");
    Writer.setQuality(90);
    if (!Writer.write(Image)) throw std::runtime_error("cannot write the photograph");
  }
  TScratchFolder Folder;
  String Path;
};

TPhoto& Photo() {
  static TPhoto P;
  return P;
}

void BM_PictureLoadFromFile(benchmark::State& State) {
  const String Path = Photo().Path;
  TIPicture Picture;
  for (auto _ : State) {
    Picture.LoadFromFile(Path);
    if (Picture.Width() != Width) State.SkipWithError("wrong width");
    benchmark::DoNotOptimize(Picture.Image().constBits());
  }
}
BENCHMARK(BM_PictureLoadFromFile)->Unit(benchmark::kMillisecond);

void BM_QImageReaderRead(benchmark::State& State) {
  const QString Path = QString::fromStdString(Photo().Path);
  for (auto _ : State) {
    QImageReader Reader(Path, "jpeg");
    QImage Image;
    if (!Reader.read(&Image) || Image.width() != Width) State.SkipWithError("cannot read");
    benchmark::DoNotOptimize(Image.constBits());
  }
}
BENCHMARK(BM_QImageReaderRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  return RunAndPrintRatio(
      {"picture_load", "BM_PictureLoadFromFile", "BM_QImageReaderRead", "1.1", TBenchClock::Real});
}
