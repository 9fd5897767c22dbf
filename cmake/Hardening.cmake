# Every build is hardened as Debian hardens its packages (dpkg-buildflags with
# hardening=+all), so that what the tests and benchmarks run is what users
# run: a stack protector, format checks, fortified libc calls where the code is
# optimised (they need the optimiser, and the sanitizers bring their own), a
# read-only relocation table and immediate binding. Executables are
# position-independent, as the libraries already are.
include(CheckPIESupported)
check_pie_supported()
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
                    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel,None>:-D_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
