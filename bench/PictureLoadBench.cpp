// Loading JPEG, GIF and bitmap files of 1 and 36 megapixels into the
// planner's picture, against the bare decoder of the same file: libjpeg-turbo
// for JPEG, the image library's reader for GIF and bitmap. The picture's own
// work (file read with its cap, structure checks, checked decoding, EXIF)
// must cost little next to the decode. A GIF of 50 frames against the bare
// reader decoding its first frame alone: only the first frame is the
// picture, so the rest must cost next to nothing. Every large buffer of both
// sides has the same large-page advice, and both sides must make the same
// pixels before any ratio is printed. Then the peak memory of a 36-megapixel
// bitmap load over the decoded image plus the file.
#include <benchmark/benchmark.h>
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <unistd.h>

#include <QImageReader>
#include <QImageWriter>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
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

// An LZW coder (the image library writes no GIF) of a 256-colour picture
// of banded gradients, moved by Shift, compressed the way GIF writers
// compress: the code size byte, the data sub-blocks and their terminator.
std::string GifImageData(int Width, int Height, int Shift) {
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
      const int Across = X + Shift;
      const unsigned Pixel = ((Across / 16) + (Y / 16) + (Across * Y % 5 == 0 ? 1 : 0)) & 0xFF;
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
  std::string Out = "\x08";
  for (size_t Pos = 0; Pos < Data.size(); Pos += 255) {
    const size_t Size = std::min<size_t>(255, Data.size() - Pos);
    Out += static_cast<char>(Size);
    Out.append(Data, Pos, Size);
  }
  return Out + '\0';
}

// Frames of the screen's size; an animation as writers make it: a loop
// count after the header and a delay before every frame.
void WriteGif(const std::string& Path, int Width, int Height, int Frames = 1) {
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
  if (Frames > 1) Out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\0\0\0", 19);
  for (int F = 0; F < Frames; ++F) {
    if (Frames > 1) Out.append("\x21\xF9\x04\x04\x0A\0\0\0", 8);  // a tenth of a second
    Out += ',';
    Put16(0);
    Put16(0);
    Put16(Width);
    Put16(Height);
    Out += '\0';
    Out += GifImageData(Width, Height, F * 7);
  }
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
    WriteGif(AnimatedPath(), Sizes[0].Width, Sizes[0].Height, AnimatedFrames);
  }
  static constexpr int AnimatedFrames = 50;
  std::string AnimatedPath() const { return (Folder.Dir / "animated.gif").string(); }
  std::string Path(const TSize& S, const char* Extension) const {
    return (Folder.Dir / S.Name).string() + Extension;
  }
  TScratchFolder Folder;
};

const TFiles& Files() {
  static const TFiles F;
  return F;
}

QImage LoadWithPicture(const std::string& Path) {
  TIPicture Picture;
  Picture.LoadFromFile(Path);
  return Picture.Image();
}

// The image library's reader decodes the first image of a file.
QImage ReadWithImageReader(const std::string& Path) {
  QImageReader Reader(QString::fromStdString(Path));
  Reader.setAllocationLimit(0);
  QImage Image;
  if (!Reader.read(&Image)) throw std::runtime_error("cannot read " + Path);
  return Image;
}

QImage ReadWithLibjpeg(const std::string& Path) {
  FILE* File = std::fopen(Path.c_str(), "rb");
  if (!File) throw std::runtime_error("cannot open " + Path);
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
  return Image;
}

using TDecoder = QImage (*)(const std::string&);

void Run(benchmark::State& State, TDecoder Decode, std::string Path, int Width) {
  for (auto _ : State) {
    const QImage Image = Decode(Path);
    if (Image.width() != Width) State.SkipWithError("wrong width");
    benchmark::DoNotOptimize(Image.constBits());
  }
}

// Both sides decode the file once, untimed; the ratio means something only
// when they made the same pixels.
bool SamePixels(const std::string& Path, TDecoder Bare) {
  const QImage Ours = LoadWithPicture(Path).convertToFormat(QImage::Format_ARGB32);
  const QImage Theirs = Bare(Path).convertToFormat(QImage::Format_ARGB32);
  if (Ours == Theirs) return true;
  std::fprintf(stderr, "%s: the two sides made different pictures\n", Path.c_str());
  return false;
}

struct TFormat {
  const char* Name;
  const char* Extension;
  TDecoder Bare;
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

// The picture asks for large pages for its buffers; the bare decoders'
// buffers must have the same, but they are allocated inside the decoders.
// The allocator gives that advice to every large allocation of both sides
// when its tunable says so, which it reads only as a process starts: so the
// program runs itself again with it.
void RunWithLargePageAdvice(char** argv) {
  constexpr const char* Tunable = "glibc.malloc.hugetlb=1";
  const char* Set = std::getenv("GLIBC_TUNABLES");
  if (Set && std::strstr(Set, Tunable)) return;
  ::setenv("GLIBC_TUNABLES", Set && *Set ? (std::string(Set) + ":" + Tunable).c_str() : Tunable, 1);
  ::execv("/proc/self/exe", argv);
  std::perror("cannot run the benchmark again with large-page advice");
  std::exit(1);
}

int main(int argc, char** argv) {
  RunWithLargePageAdvice(argv);
  benchmark::Initialize(&argc, argv);
  Files();
  auto Register = [](const std::string& Name, TDecoder Decode, const std::string& Path, int Width) {
    // A few seconds each, so that the large files run several times too.
    benchmark::RegisterBenchmark(Name.c_str(), Run, Decode, Path, Width)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2);
  };
  std::map<std::string, bool> Same;
  auto Check = [&](const std::string& Path, TDecoder Bare) {
    try {
      return Same[Path] = SamePixels(Path, Bare);
    } catch (const std::exception& E) {
      std::fprintf(stderr, "%s\n", E.what());
      return Same[Path] = false;
    }
  };
  for (const TFormat& F : Formats)
    for (const TSize& S : Sizes) {
      const std::string Path = Files().Path(S, F.Extension);
      if (!Check(Path, F.Bare)) continue;
      Register(Name("picture", F, S), LoadWithPicture, Path, S.Width);
      Register(Name("bare", F, S), F.Bare, Path, S.Width);
    }
  const std::string Animated = Files().AnimatedPath();
  if (Check(Animated, ReadWithImageReader)) {
    Register("picture_gif_animated", LoadWithPicture, Animated, Sizes[0].Width);
    Register("bare_gif_animated_first_frame", ReadWithImageReader, Animated, Sizes[0].Width);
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
  Result |= PrintRatio(Reporter, {"picture_load_gif_animated", "picture_gif_animated",
                                  "bare_gif_animated_first_frame", "1.2", TBenchClock::Real});
  return Result | PrintMemoryRatio();
}
