#include "ide/packages/PackageCommands.h"

#include <algorithm>
#include <array>
#include <iomanip>

namespace {

constexpr const char* Usage =
    "usage: designer --package PATH --info\n"
    "       designer --package PATH --registrations\n";

String VersionText(const TPackageVersion& V) {
  return IntToStr(V.Major) + "." + IntToStr(V.Minor) + "." + IntToStr(V.Release) + "." +
         IntToStr(V.Build);
}

String UnitFlagsText(uint8_t Flags) {
  String Text;
  auto Add = [&](const char* Name) { Text += (Text.empty() ? "" : ", ") + String(Name); };
  if (Flags & ufMainUnit) Add("main unit");
  if (Flags & ufPackageUnit) Add("package unit");
  return Text.empty() ? "none" : Text;
}

// The length of the UTF-8 sequence at the start of S that encodes one
// character, or 0 when it is not one.
size_t Utf8Length(std::string_view S) {
  const auto B = [&](size_t I) { return static_cast<unsigned char>(S[I]); };
  const unsigned char Lead = B(0);
  const size_t N = Lead < 0x80             ? 1
                   : (Lead & 0xE0) == 0xC0 ? 2
                   : (Lead & 0xF0) == 0xE0 ? 3
                   : (Lead & 0xF8) == 0xF0 ? 4
                                           : 0;
  if (N == 0 || N > S.size()) return 0;
  uint32_t Code = N == 1 ? Lead : Lead & (0x7F >> N);
  for (size_t I = 1; I < N; ++I) {
    if ((B(I) & 0xC0) != 0x80) return 0;
    Code = Code << 6 | (B(I) & 0x3F);
  }
  static constexpr uint32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (Code < Least[N] || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF)) return 0;
  return N;
}

}  // namespace

String Printable(std::string_view Text) {
  static const char Hex[] = "0123456789abcdef";
  String Out;
  auto Escape = [&](unsigned char B) {
    Out += "\\x";
    Out += Hex[B >> 4];
    Out += Hex[B & 15];
  };
  for (size_t I = 0; I < Text.size();) {
    const auto B = static_cast<unsigned char>(Text[I]);
    const size_t N = Utf8Length(Text.substr(I));
    // Control characters, C1 ones (U+0080 to U+009F) included, and bytes
    // that are no UTF-8 would reach the terminal as commands or garbage.
    const bool C1 = N == 2 && B == 0xC2 && static_cast<unsigned char>(Text[I + 1]) < 0xA0;
    if (N == 0 || B < 0x20 || B == 0x7F || C1) {
      for (size_t K = 0; K < std::max<size_t>(N, 1); ++K)
        Escape(static_cast<unsigned char>(Text[I + K]));
      I += std::max<size_t>(N, 1);
    } else if (B == '\\') {
      Out += "\\\\";
      ++I;
    } else {
      Out.append(Text.substr(I, N));
      I += N;
    }
  }
  return Out;
}

void WriteIdentity(const TPackageIdentity& Identity, std::ostream& Out) {
  Out << "Name: " << Printable(Identity.Name) << "\n";
  Out << "Description: " << Printable(Identity.Description) << "\n";
  Out << "Kind: "
      << (Identity.DesignOnly()               ? "design-only package"
          : (Identity.Flags & pfRunOnly) != 0 ? "run-only package"
                                              : "package")
      << "\n";
  Out << "File version: " << VersionText(Identity.FileVersion) << "\n";
  Out << "Product version: " << VersionText(Identity.ProductVersion) << "\n";
  Out << "Requires:\n";
  for (const String& R : Identity.Requires) Out << "  " << Printable(R) << "\n";
  Out << "Contains:\n";
  size_t Width = 0;
  for (const auto& U : Identity.Contains) Width = std::max(Width, Printable(U.Name).size());
  for (const auto& U : Identity.Contains)
    Out << "  " << std::left << std::setw(static_cast<int>(Width)) << Printable(U.Name) << "  "
        << UnitFlagsText(U.Flags) << "\n";
}

void WriteRegistrations(const std::vector<TEditorRegistration>& Registrations, std::ostream& Out) {
  using TRow = std::array<String, 5>;
  std::vector<TRow> Rows{
      {"kind", "property type", "component class", "property name", "editor class"}};
  for (const TEditorRegistration& R : Registrations)
    Rows.push_back(
        {R.Kind == rkProperty ? "property" : "component", R.PropertyType, R.ComponentClass,
         R.Kind == rkProperty && R.PropertyName.empty() ? "(any)" : R.PropertyName, R.EditorClass});
  std::array<size_t, 5> Widths{};
  for (const TRow& Row : Rows)
    for (size_t I = 0; I < Row.size(); ++I) Widths[I] = std::max(Widths[I], Row[I].size());
  for (const TRow& Row : Rows) {
    String Line;
    for (size_t I = 0; I < Row.size(); ++I) {
      Line += Row[I];
      if (I + 1 < Row.size()) Line += String(Widths[I] - Row[I].size() + 2, ' ');
    }
    Out << Line << "\n";
  }
}

int RunPackageCommand(const std::vector<String>& Args, std::ostream& Out, std::ostream& Err) {
  String Path;
  String Command;
  for (size_t I = 0; I < Args.size(); ++I) {
    if (Args[I] == "--package" && I + 1 < Args.size() && Path.empty())
      Path = Args[++I];
    else if ((Args[I] == "--info" || Args[I] == "--registrations") && Command.empty())
      Command = Args[I];
    else {
      Err << Usage;
      return 2;
    }
  }
  if (Path.empty() || Command.empty()) {
    Err << Usage;
    return 2;
  }
  try {
    if (Command == "--info") {
      WriteIdentity(ReadPackageIdentity(Path), Out);
      return 0;
    }
    TPackageLoader Loader;
    TPackage& Package = Loader.Load(Path);
    std::vector<TEditorRegistration> Made = EditorRegistrations();
    std::erase_if(Made, [&](const auto& R) { return R.Module != Package.Module(); });
    WriteRegistrations(Made, Out);
    Loader.Unload(Package);
    return 0;
  } catch (const Exception& E) {
    Err << "designer: " << Printable(E.Message) << "\n";
    return 1;
  }
}
