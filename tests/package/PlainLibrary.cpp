// A shared library that is no package: it exports none of the package entries.
extern "C" int PlainLibraryAnswer() { return 42; }
