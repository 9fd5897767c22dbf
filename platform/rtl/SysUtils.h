// Exceptions and the text/number conversions of the run-time library.
#pragma once

#include <exception>
#include <string_view>

#include "rtl/RtlApi.h"
#include "rtl/System.h"

// Root of every failure the platform raises. Message says what was wrong with
// what input.
class PD_RTL_API Exception : public std::exception {
 public:
  explicit Exception(String Msg) : Message(std::move(Msg)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  String Message;
};

#define RTL_EXCEPTION(Name, Base)       \
  class PD_RTL_API Name : public Base { \
   public:                              \
    using Base::Base;                   \
  }

RTL_EXCEPTION(EConvertError, Exception);
RTL_EXCEPTION(EInvalidCast, Exception);
RTL_EXCEPTION(EInvalidOperation, Exception);
RTL_EXCEPTION(EListError, Exception);
RTL_EXCEPTION(EComponentError, Exception);
RTL_EXCEPTION(EStreamError, Exception);
RTL_EXCEPTION(EReadError, EStreamError);
RTL_EXCEPTION(EWriteError, EStreamError);
RTL_EXCEPTION(EFilerError, EStreamError);
RTL_EXCEPTION(EClassNotFound, EFilerError);
RTL_EXCEPTION(EResNotFound, Exception);
RTL_EXCEPTION(EInOutError, Exception);
RTL_EXCEPTION(EFOpenError, EStreamError);
RTL_EXCEPTION(EFCreateError, EStreamError);
RTL_EXCEPTION(EInvalidGraphic, Exception);
RTL_EXCEPTION(EDatabaseError, Exception);
RTL_EXCEPTION(EPropertyError, Exception);
RTL_EXCEPTION(EPackageError, Exception);
// An allocation failed: "not enough memory to open schedule.dfm".
RTL_EXCEPTION(EOutOfMemory, Exception);

#undef RTL_EXCEPTION

// Decimal with an optional sign, or "$" followed by hexadecimal digits. A
// decimal must lie in the Integer range; hexadecimal takes any 32-bit pattern,
// so "$FFFFFFFF" is -1. No blanks. An empty text, anything else, or a value
// outside 32 bits raises EConvertError quoting the text.
PD_RTL_API Integer StrToInt(const String& S);
PD_RTL_API bool TryStrToInt(const String& S, Integer& Value);
PD_RTL_API Int64 StrToInt64(const String& S);
PD_RTL_API String IntToStr(Int64 Value);
// Upper-case hexadecimal, at least Digits digits; a negative value is written
// as its 32-bit two's complement.
PD_RTL_API String IntToHex(Integer Value, int Digits);

// 0 when the texts are equal with ASCII letters compared without regard to
// case and every other byte compared exactly; otherwise the sign tells which
// text sorts first.
PD_RTL_API int CompareText(std::string_view S1, std::string_view S2);
PD_RTL_API bool SameText(std::string_view S1, std::string_view S2);
PD_RTL_API String UpperCase(std::string_view S);  // ASCII letters only
PD_RTL_API String LowerCase(const String& S);
PD_RTL_API String Trim(const String& S);
PD_RTL_API String QuotedStr(const String& S);  // 'it''s'
