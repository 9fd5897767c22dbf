// Loading JPEG, GIF and bitmap files of 1 and 36 megapixels into the
// planner's picture, against the bare decoder of the same file: libjpeg-turbo
// for JPEG, the image library's reader for GIF and bitmap. The picture's own
// work (file read with its cap, structure checks, strict decoding, EXIF,
// composition) must cost little next to the decode. Then the peak memory of
// a 36-megapixel bitmap load over the decoded image plus the file.
#include <benchmark/benchmark.h>
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <QImageReader>
#include <QImageWriter>
#include <array>
#include <cstring>
#include <fstream>
#include <vector>

#include "bench/RatioReporter.h"
#include "bench/ScratchFolder.h"
#include "plannerrt/IWWebPlanImg.h"

namespace {

struct TSize {
  const char* Name;
  int Width, Height;
};
constexpr TSize Sizes[] = {{"1mp", 1000, 1000}, {"36mp", 6000, 6000}};

// A photograph's order of detail: smooth gradients with fine texture.
QRgb PhotoPixel(int X, int Y, int Width, int Height) {
  return qRgb(X * 255 / Width, Y * 255 / Height, ((X * 7) ^ (Y * 13)) & 0xFF);
}

void WriteImage(const std::string& Path, const char* Format, int Width, int Height) {
  QImage Image(Width, Height, QImage::Format_RGB32);
  for (int Y = 0; Y < Height; ++Y) {
    auto* Line = reinterpret_cast<QRgb*>(Image.scanLine(Y));
    for (int X = 0; X < Width; ++X) Line[X] = PhotoPixel(X, Y, Width, Height);
  }
  QImageWriter Writer(QString::fromStdString(Path), Format);
  Writer.setQuality(90);
  if (!Writer.write(Image)) throw std::runtime_error("cannot write " + Path);
}

// An LZW coder (the image library writes no GIF) over a 256-colour picture
// of banded gradients, compressed the way GIF writers compress.
void WriteGif(const std::string& Path, int Width, int Height) {
  std::string Out = "GIF89a";
  auto Put16 = [&](unsigned V) {
    Out += static_cast<char>(V & 0xFF);
    Out += static_cast<char>(V >> 8);
  };
  Put16(Width);
  Put16(Height);
  Out.append("\xF7\0\0", 3);  // a global table of 256 entries
  for (int I = 0; I < 256; ++I) {
    Out += static_cast<char>(I);
    Out += static_cast<char>(255 - I);
    Out += static_cast<char>(I * 3);
  }
  Out += ',';
  Put16(0);
  Put16(0);
  Put16(Width);
  Put16(Height);
  Out += '\0';
  Out += '\x08';
  std::string Data;
  uint32_t Acc = 0;
  unsigned Held = 0, Bits = 9, Next = 258;
  auto Emit = [&](unsigned Code) {
    Acc |= Code << Held;
    for (Held += Bits; Held >= 8; Held -= 8, Acc >>= 8) Data += static_cast<char>(Acc & 0xFF);
  };
  std::vector<std::array<uint16_t, 256>> Table(4096);
  auto Reset = [&] {
    for (auto& Row : Table) Row.fill(0);
    Bits = 9;
    Next = 258;
  };
  Reset();
  Emit(256);
  int Prefix = -1;
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      const unsigned Pixel = ((X / 16) + (Y / 16) + (X * Y % 5 == 0 ? 1 : 0)) & 0xFF;
      if (Prefix < 0) {
        Prefix = static_cast<int>(Pixel);
        continue;
      }
      if (const uint16_t Known = Table[Prefix][Pixel]) {
        Prefix = Known;
        continue;
      }
      Emit(static_cast<unsigned>(Prefix));
      if (Next == 4096) {
        Emit(256);
        Reset();
      } else {
        Table[Prefix][Pixel] = static_cast<uint16_t>(Next);
        if (Next++ == (1u << Bits)) ++Bits;
      }
      Prefix = static_cast<int>(Pixel);
    }
  Emit(static_cast<unsigned>(Prefix));
  Emit(257);
  if (Held) Data += static_cast<char>(Acc & 0xFF);
  for (size_t Pos = 0; Pos < Data.size(); Pos += 255) {
    const size_t Size = std::min<size_t>(255, Data.size() - Pos);
    Out += static_cast<char>(Size);
    Out.append(Data, Pos, Size);
  }
  Out += '\0';
  Out += ';';
  std::ofstream(Path, std::ios::binary) << Out;
}

struct TFiles {
  TFiles() : Folder("picturebench") {
    for (const TSize& S : Sizes) {
      const std::string Base = (Folder.Dir / S.Name).string();
      WriteImage(Base + ".jpg", "jpeg", S.Width, S.Height);
      WriteImage(Base + ".bmp", "bmp", S.Width, S.Height);
      WriteGif(Base + ".gif", S.Width, S.Height);
    }
  }
  std::string Path(const TSize& S, const char* Extension) const {
    return (Folder.Dir / S.Name).string() + Extension;
  }
  TScratchFolder Folder;
};

const TFiles& Files() {
  static const TFiles F;
  return F;
}

void LoadPicture(benchmark::State& State, std::string Path, int Width) {
  TIPicture Picture;
  for (auto _ : State) {
    Picture.LoadFromFile(Path);
    if (Picture.Width() != Width) State.SkipWithError("wrong width");
    benchmark::DoNotOptimize(Picture.Image().constBits());
  }
}

void ReadWithImageReader(benchmark::State& State, std::string Path, int Width) {
  for (auto _ : State) {
    QImageReader Reader(QString::fromStdString(Path));
    Reader.setAllocationLimit(0);
    QImage Image;
    if (!Reader.read(&Image) || Image.width() != Width) State.SkipWithError("cannot read");
    benchmark::DoNotOptimize(Image.constBits());
  }
}

void ReadWithLibjpeg(benchmark::State& State, std::string Path, int Width) {
  for (auto _ : State) {
    FILE* File = std::fopen(Path.c_str(), "rb");
    jpeg_decompress_struct Info{};
    jpeg_error_mgr Error{};
    Info.err = jpeg_std_error(&Error);
    jpeg_create_decompress(&Info);
    jpeg_stdio_src(&Info, File);
    jpeg_read_header(&Info, TRUE);
    Info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&Info);
    QImage Image(static_cast<int>(Info.output_width), static_cast<int>(Info.output_height),
                 QImage::Format_RGB32);
    while (Info.output_scanline < Info.output_height) {
      JSAMPROW Row = Image.scanLine(static_cast<int>(Info.output_scanline));
      jpeg_read_scanlines(&Info, &Row, 1);
    }
    jpeg_finish_decompress(&Info);
    jpeg_destroy_decompress(&Info);
    std::fclose(File);
    if (Image.width() != Width) State.SkipWithError("cannot read");
    benchmark::DoNotOptimize(Image.constBits());
  }
}

struct TFormat {
  const char* Name;
  const char* Extension;
  void (*Bare)(benchmark::State&, std::string, int);
};
constexpr TFormat Formats[] = {{"jpeg", ".jpg", ReadWithLibjpeg},
                               {"gif", ".gif", ReadWithImageReader},
                               {"bmp", ".bmp", ReadWithImageReader}};

std::string Name(const char* Side, const TFormat& F, const TSize& S) {
  return std::string(Side) + "_" + F.Name + "_" + S.Name;
}

long StatusKilobytes(const char* Field) {
  std::ifstream Status("/proc/self/status");
  std::string Line;
  while (std::getline(Status, Line))
    if (Line.rfind(Field, 0) == 0) return std::stol(Line.substr(std::strlen(Field)));
  return -1;
}

// Peak resident memory of one load in this process, the peak mark reset
// just before it, over the image and the file that the picture then holds.
int PrintMemoryRatio() {
  const TBenchRatio Ratio{"picture_load_memory", "", "", "1.3", TBenchClock::Real};
  const std::string Path = Files().Path(Sizes[1], ".bmp");
  TIPicture Picture;
  const long Before = StatusKilobytes("VmRSS:");
  if (!(std::ofstream("/proc/self/clear_refs") << "5")) return PrintUnmeasured(Ratio);
  Picture.LoadFromFile(Path);
  const long Peak = StatusKilobytes("VmHWM:");
  if (Before < 0 || Peak < 0) return PrintUnmeasured(Ratio);
  const double Held = static_cast<double>(Picture.Image().sizeInBytes()) +
                      static_cast<double>(Picture.Data().size());
  std::printf("ratio %s %.3f (target ≤ %s)\n", Ratio.Name,
              static_cast<double>(Peak - Before) * 1024 / Held, Ratio.Target);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Files();
  for (const TFormat& F : Formats)
    for (const TSize& S : Sizes) {
      const std::string Path = Files().Path(S, F.Extension);
      // A few seconds each, so that the large files run several times too.
      benchmark::RegisterBenchmark(Name("picture", F, S).c_str(), LoadPicture, Path, S.Width)
          ->Unit(benchmark::kMillisecond)
          ->MinTime(2);
      benchmark::RegisterBenchmark(Name("bare", F, S).c_str(), F.Bare, Path, S.Width)
          ->Unit(benchmark::kMillisecond)
          ->MinTime(2);
    }
  TRatioReporter Reporter(TBenchClock::Real);
  Reporter.RunSpecified();
  int Result = 0;
  for (const TFormat& F : Formats) {
    // The larger of the two sizes' ratios is the one that counts.
    const TSize* Worst = &Sizes[0];
    double WorstRatio = -1;
    for (const TSize& S : Sizes) {
      const double M = Reporter.Time(Name("picture", F, S)), R = Reporter.Time(Name("bare", F, S));
      if (M >= 0 && R > 0 && M / R > WorstRatio) {
        WorstRatio = M / R;
        Worst = &S;
      }
    }
    const std::string Ratio = std::string("picture_load_") + F.Name;
    const std::string Measured = Name("picture", F, *Worst), Reference = Name("bare", F, *Worst);
    Result |= PrintRatio(
        Reporter, {Ratio.c_str(), Measured.c_str(), Reference.c_str(), "1.1", TBenchClock::Real});
  }
  return Result | PrintMemoryRatio();
}
