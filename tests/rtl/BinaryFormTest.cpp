// Binary form files, made here by a small generator from the format's
// definition: every value type, flags for inherited blocks, damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "FormTestClasses.h"
#include "rtl/Streaming.h"

namespace {

// Writes the tagged values of a binary form file.
class TBinaryFormMaker {
 public:
  // Each file starts with these four signature bytes, and the offsets in the expected messages
  // count them: the first object's class name is at byte 4.
  TBinaryFormMaker() : FBytes("TPF0") {}
  TBinaryFormMaker& Byte(uint8_t B) {
    FBytes += static_cast<char>(B);
    return *this;
  }
  // T sets how many bytes are written, in the machine's own byte order, so callers name it:
  // Fixed<int8_t>(-3) writes one byte where a plain Fixed(-3) would write four.
  template <class T>
  TBinaryFormMaker& Fixed(T V) {
    char Raw[sizeof(T)];
    std::memcpy(Raw, &V, sizeof(T));
    FBytes.append(Raw, sizeof(T));
    return *this;
  }
  // The length takes one byte, so S must stay within 255 bytes. An empty S writes a single zero,
  // the same byte as End().
  TBinaryFormMaker& Short(const std::string& S) {
    Byte(static_cast<uint8_t>(S.size()));
    FBytes += S;
    return *this;
  }
  TBinaryFormMaker& Long(const std::string& S) {
    Fixed(static_cast<uint32_t>(S.size()));
    FBytes += S;
    return *this;
  }
  // The class comes before the name, the reverse of the text form's "object BinForm1: TBinForm".
  TBinaryFormMaker& Object(const char* Class, const char* Name) { return Short(Class).Short(Name); }
  TBinaryFormMaker& Prop(const char* Name, uint8_t Type) { return Short(Name).Byte(Type); }
  // One zero byte closes a property list, a child list, a value list, a collection item or a
  // collection, so callers must match each End() to what is open.
  TBinaryFormMaker& End() { return Byte(0); }
  const std::string& Bytes() const { return FBytes; }

 private:
  std::string FBytes;
};

// The position is the type byte in the file, from vaNull = 0 to vaDouble = 21, so the order must
// not change.
enum : uint8_t {
  vaNull,
  vaList,
  vaInt8,
  vaInt16,
  vaInt32,
  vaExtended,
  vaString,
  vaIdent,
  vaFalse,
  vaTrue,
  vaBinary,
  vaSet,
  vaLString,
  vaNil,
  vaCollection,
  vaSingle,
  vaCurrency,
  vaDate,
  vaWString,
  vaInt64,
  vaUTF8String,
  vaDouble
};

// Must be kept in step with EveryValueTypeText, which lists the same values in the same order.
std::string EveryValueType() {
  TBinaryFormMaker M;
  M.Object("TBinForm", "BinForm1");
  M.Prop("Left", vaInt8).Fixed<int8_t>(-3);
  M.Prop("Width", vaInt16).Fixed<int16_t>(1000);
  M.Prop("Tag", vaInt32).Fixed<int32_t>(70000);
  M.Prop("Big", vaInt64).Fixed<int64_t>(5000000000);
  const long double Half = 0.5L;
  M.Prop("Ratio", vaExtended);
  // An extended value is ten bytes in the file, while a long double usually occupies more through
  // padding; Fixed would write the padding too.
  for (int I = 0; I < 10; ++I) M.Byte(reinterpret_cast<const uint8_t*>(&Half)[I]);
  M.Prop("Scale", vaSingle).Fixed<float>(1.25f);
  // Currency is an integer count of ten-thousandths: -125000 becomes -12.5c.
  M.Prop("Price", vaCurrency).Fixed<int64_t>(-125000);
  M.Prop("Start", vaDate).Fixed<double>(45291.5);
  M.Prop("Weight", vaDouble).Fixed<double>(2.0);
  // Single bytes in the Windows-1252 code page: E9 and 80 come out as the UTF-8 for é and €.
  M.Prop("Caption", vaString).Short("Caf\xE9 \x80");
  M.Prop("Hint", vaLString).Long("long 'quoted'");
  // The count is in 16-bit units, not characters: A, the euro sign and a surrogate pair make four
  // units but three characters.
  M.Prop("Title", vaWString).Fixed<uint32_t>(4);
  for (uint16_t U : {0x0041, 0x20AC, 0xD83D, 0xDE00}) M.Fixed(U);
  M.Prop("Note", vaUTF8String)
      .Long(
          "\xC3\xBC"
          "ber");
  M.Prop("Visible", vaFalse).Prop("Enabled", vaTrue).Prop("Link", vaNil);
  M.Prop("Kind", vaIdent).Short("bkNormal");
  // A set has no count; the empty name ends it.
  M.Prop("Style", vaSet).Short("fsBold").Short("fsItalic").Short("");
  M.Prop("Widths", vaList).Byte(vaInt8).Fixed<int8_t>(1).Byte(vaString).Short("a");
  M.Byte(vaIdent).Short("x").End();
  M.Prop("Data", vaBinary).Long("\x0A\x0B\x0C");
  // The integer before vaList is the item's optional index, shown as "item [0]". The second item
  // has neither index nor properties, so its vaList is followed at once by the item's end and the
  // collection's.
  M.Prop("Rows", vaCollection).Byte(vaInt8).Fixed<int8_t>(0).Byte(vaList);
  M.Prop("Subject", vaString).Short("One").End();
  M.Byte(vaList).End().End();
  M.End();  // properties
  // The high four bits mark a flags byte ahead of the class name; 1 means inherited and 2 says
  // that a child position follows, here [2].
  M.Byte(0xF0 | 1 | 2).Byte(vaInt8).Fixed<int8_t>(2).Object("TTestWidget", "Widget1");
  M.Prop("Left", vaInt8).Fixed<int8_t>(7);
  M.Prop("Items", vaCollection).Byte(vaList).Prop("Subject", vaString).Short("Task").End().End();
  M.End().End();  // Widget1's properties and children
  M.End();        // the root's children
  return M.Bytes();
}

const char* const EveryValueTypeText = R"(object BinForm1: TBinForm
  Left = -3
  Width = 1000
  Tag = 70000
  Big = 5000000000
  Ratio = 0.5
  Scale = 1.25s
  Price = -12.5c
  Start = 45291.5d
  Weight = 2.0
  Caption = 'Caf)"
                                       "\xC3\xA9 \xE2\x82\xAC"
                                       R"('
  Hint = 'long ''quoted'''
  Title = 'A)"
                                       "\xE2\x82\xAC\xF0\x9F\x98\x80"
                                       R"('
  Note = ')"
                                       "\xC3\xBC"
                                       R"(ber'
  Visible = False
  Enabled = True
  Link = nil
  Kind = bkNormal
  Style = [fsBold, fsItalic]
  Widths = (
    1
    'a'
    x)
  Data = {0A0B0C}
  Rows = <
    item [0]
      Subject = 'One'
    end
    item
    end>
  inherited Widget1: TTestWidget [2]
    Left = 7
    Items = <
      item
        Subject = 'Task'
      end>
  end
end
)";

class BinaryForm : public ::testing::Test {
 protected:
  // Runs once, before the first test of this fixture. ReadForm needs the classes to create Widget1
  // as a real TTestWidget; BinaryFormDamaged does without them because it only converts to text.
  static void SetUpTestSuite() { RegisterFormTestClasses(); }
};

TEST_F(BinaryForm, EveryValueTypeBecomesItsText) {
  const std::string Bytes = EveryValueType();
  EXPECT_TRUE(IsBinaryForm(Bytes));
  EXPECT_EQ(BinaryFormToText(Bytes, "bin.dfm"), EveryValueTypeText);

  TFormFile File = ReadForm(Bytes, "bin.dfm");
  EXPECT_TRUE(File.Binary);
  auto* W = dynamic_cast<TTestWidget*>(File.Root->FindComponent("Widget1"));
  ASSERT_NE(W, nullptr);
  EXPECT_EQ(W->Left, 7);
  ASSERT_EQ(W->GetItems()->Count(), 1);
  EXPECT_EQ(static_cast<TTestTask*>(W->GetItems()->Items(0))->Subject, "Task");
  // Saved as text, unchanged: the text it was read as.
  EXPECT_EQ(WriteForm(File.Root.get(), File.Source.get()), EveryValueTypeText);
  // And that text, saved again, stays as it is.
  TFormFile Resaved = ReadForm(EveryValueTypeText, "bin.dfm");
  EXPECT_EQ(WriteForm(Resaved.Root.get(), Resaved.Source.get()), EveryValueTypeText);
}

TEST_F(BinaryForm, CutFilesAreRefused) {
  // Starting at 4 leaves the signature whole, so each cut falls in the contents; the longest one
  // lacks just the zero that ends the root's children.
  const std::string Bytes = EveryValueType();
  // Every cut is refused, none read past the end (the sanitizers watch).
  for (size_t Size = 4; Size < Bytes.size(); ++Size)
    EXPECT_THROW(BinaryFormToText(Bytes.substr(0, Size), "cut.dfm"), EReadError) << Size;
}

// Name becomes part of the test's name, so it may hold only letters and digits. Bytes is a
// function, so the input is built when its test runs.
struct TDamagedCase {
  const char* Name;
  std::function<std::string()> Bytes;
  const char* Message;
};

class BinaryFormDamaged : public ::testing::TestWithParam<TDamagedCase> {};

TEST_P(BinaryFormDamaged, IsRefusedWithItsOffset) {
  try {
    BinaryFormToText(GetParam().Bytes(), "bad.dfm");
    ADD_FAILURE() << GetParam().Message;
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Message, GetParam().Message);
  }
}

// Offsets follow from the layout: signature 0 to 3, "T" at 4, "A" at 6, "P" at 8, its type at 10
// and the value from 11.
INSTANTIATE_TEST_SUITE_P(
    Rows, BinaryFormDamaged,
    ::testing::Values(
        TDamagedCase{"UnknownValueType",
                     [] { return TBinaryFormMaker().Object("T", "A").Prop("P", 0x7F).Bytes(); },
                     "bad.dfm(byte 10): unknown value type 127"},
        TDamagedCase{"LongString",
                     [] {
                       // No characters follow the length, so the refusal has to come from the
                       // length itself, at byte 11, and not from running out of data.
                       return TBinaryFormMaker()
                           .Object("T", "A")
                           .Prop("P", vaLString)
                           .Fixed<uint32_t>(0xFFFFFFFF)
                           .Bytes();
                     },
                     "bad.dfm(byte 11): string longer than 1048576 bytes"},
        TDamagedCase{"LongBinary",
                     [] {
                       return TBinaryFormMaker()
                           .Object("T", "A")
                           .Prop("P", vaBinary)
                           .Fixed<uint32_t>(0x7FFFFFFF)
                           .Bytes();
                     },
                     "bad.dfm(byte 11): binary data longer than 67108864 bytes"},
        TDamagedCase{"HalfACharacter",
                     [] {
                       // DC00 is the second half of a surrogate pair with no first half before it.
                       // The two ends complete the file, leaving the character as its only fault;
                       // it stands at 15, after the four-byte count.
                       return TBinaryFormMaker()
                           .Object("T", "A")
                           .Prop("P", vaWString)
                           .Fixed<uint32_t>(1)
                           .Fixed<uint16_t>(0xDC00)
                           .End()
                           .End()
                           .Bytes();
                     },
                     "bad.dfm(byte 15): wide string holds half a character"},
        TDamagedCase{"DataAfterTheRoot",
                     [] { return TBinaryFormMaker().Object("T", "A").End().End().Byte(0).Bytes(); },
                     "bad.dfm(byte 10): data after the root object"}),
    [](const auto& Info) { return String(Info.param.Name); });

TEST_F(BinaryForm, NestingIsBounded) {
  TBinaryFormMaker M;
  // End() closes just the properties, so each object becomes a child of the one before, one level
  // more than MaxFormNesting. The second loop closes every child list, so the depth is the reason
  // for refusal, not a missing end.
  for (int I = 0; I <= MaxFormNesting; ++I) M.Object("T", "A").End();
  for (int I = 0; I <= MaxFormNesting; ++I) M.End();
  EXPECT_THROW(BinaryFormToText(M.Bytes(), "deep.dfm"), EReadError);
}

}  // namespace
