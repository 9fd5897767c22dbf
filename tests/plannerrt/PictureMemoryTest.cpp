/*
 * Finds out whether loading a picture survives running out of memory at whichever allocation the
 * load makes. Small JPEG, GIF and bitmap files are built in memory, and the parameterized test
 * writes one to a temporary directory and loads it again and again. A hook shared by the whole
 * process refuses one allocation per round, and the refused position moves on by one until a load
 * succeeds. The hook must be cleared before each round's checks, since they load the file again.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "PictureFixtures.h"
#include "plannerrt/IWWebPlanImg.h"
#include "plannerrt/PictureMemory.h"
#include "rtl/SysUtils.h"

namespace {

// At 64 x 48 the red and green ramps end at 252 and 188, so neither wraps past 255.
QImage Gradient(int Width, int Height) {
  QImage Image(Width, Height, QImage::Format_RGB32);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) Image.setPixel(X, Y, qRgb(X * 4, Y * 4, (X * Y) & 0xFF));
  return Image;
}

// Name is used twice: as the file's name on disk and, with its dot replaced, as the name of the
// test case.
struct TFile {
  const char* Name;
  std::string Bytes;
};

// Clears the hook on every way out of a test.
struct THookGuard {
  ~THookGuard() { SetPictureAllocationHook({}); }
};

class AllocationFailureTest : public ::testing::TestWithParam<TFile> {};

// Each allocation of the load is made to fail in turn, until the load needs
// no more: every failure says so, leaves the picture as it was, and the
// load after it works.
TEST_P(AllocationFailureTest, EveryFailureIsReportedAndRecovered) {
  QTemporaryDir Dir;
  const String Path = Dir.filePath(GetParam().Name).toStdString();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // first load.
  std::ofstream(Path, std::ios::binary) << GetParam().Bytes;
  TBitmapFixture Small;
  Small.Pixels = PackRows({{0x102030}}, 24);
  const std::string Previous = WriteBitmap(Small);
  THookGuard Guard;
  int Fail = 0;
  for (;; ++Fail) {
    SCOPED_TRACE(Fail);
    TIPicture Picture;
    Picture.LoadFromBytes(Previous, "previous");
    int Count = 0;
    // Refuses only the allocation numbered Fail, counting from zero: with Fail at 2 the first two
    // succeed, the third fails and later ones succeed again.
    SetPictureAllocationHook([&](size_t) { return Count++ == Fail; });
    bool Loaded = false;
    try {
      Picture.LoadFromFile(Path);
      Loaded = true;
    } catch (const EInvalidGraphic& E) {
      EXPECT_NE(E.Message.find("not enough memory to load"), String::npos) << E.Message;
    }
    SetPictureAllocationHook({});
    if (Loaded) {
      EXPECT_EQ(Picture.Data(), GetParam().Bytes);
      break;
    }
    EXPECT_EQ(Picture.Data(), Previous);
    EXPECT_EQ(Picture.Width(), 1);
    // A fresh picture, so that damage left outside the failed one would show too.
    TIPicture After;
    After.LoadFromFile(Path);
    EXPECT_EQ(After.Data(), GetParam().Bytes);
  }
  // Fail still at 0 means the first round loaded although the hook was set to refuse its first
  // allocation.
  EXPECT_GT(Fail, 0) << "no allocation was made through the hook";
}

TGifFixture TwoFrames() {
  TGifFixture S;
  S.Width = 2;
  S.Height = 2;
  S.GlobalTable = {qRgb(255, 0, 0), qRgb(0, 0, 255)};
  TGifFrame A;
  A.Width = A.Height = 2;
  A.Indexes = {0, 1, 1, 0};
  TGifFrame B = A;
  // Only the second frame carries a control block; disposal 3 asks for what the frame covered to
  // be restored.
  B.Control = true;
  B.Disposal = 3;
  S.Frames = {A, B};
  return S;
}

INSTANTIATE_TEST_SUITE_P(
    Picture, AllocationFailureTest,
    ::testing::Values(TFile{"plain.jpg", WriteJpeg(Gradient(64, 48))},
                      TFile{"turned.jpg", WriteJpeg(Gradient(64, 48), 6)},
                      TFile{"cmyk.jpg", WriteCmykJpeg(8, 8, std::vector<std::array<unsigned char, 4>>(
                                                                64, {10, 20, 30, 40}))},
                      TFile{"frames.gif", WriteGif(TwoFrames())}, TFile{"rle.bmp", [] {
                        TBitmapFixture S;
                        S.Width = 2;
                        S.BitCount = 8;
                        S.Compression = 1;
                        S.Palette = {qRgb(1, 2, 3)};
                        // One run of a single pixel in palette entry 0, then the end of the
                        // bitmap; the row's second pixel is never written.
                        S.Pixels = {1, 0, 0, 1};
                        return WriteBitmap(S);
                      }()},
                      TFile{"rgb.bmp", [] {
                        TBitmapFixture S;
                        S.Width = 2;
                        S.Pixels = PackRows({{1, 2}}, 24);
                        return WriteBitmap(S);
                      }()}),
    [](const auto& Info) {
      std::string Name = Info.param.Name;
      // Test names may hold only letters, digits and underscores, so plain.jpg becomes plain_jpg.
      // Each Name needs exactly one dot: only the first is replaced, and without one the index
      // would be out of range.
      Name[Name.find('.')] = '_';
      return Name;
    });

}  // namespace
