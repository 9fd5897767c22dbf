# Turns a text form file into a C++ source that registers it with the run-time
# library's resource table when its library is loaded.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" len)
math(EXPR size "${len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUT} "// Generated from ${IN}\n#include \"rtl/Resources.h\"\n\nnamespace {\nconst unsigned char kData[] = {${bytes}0x00};\nconst TResourceRegistration kRegistration(\"${NAME}\", reinterpret_cast<const char*>(kData), ${size});\n}  // namespace\n")
