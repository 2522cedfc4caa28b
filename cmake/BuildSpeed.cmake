# What keeps a build quick on a small machine.
#
# ccache, when installed, keys objects by paths relative to the source tree
# and ignores the build folder's own path, so a second clone or worktree (or
# CI right after a session) reuses the objects of the first.
#
# Precompiled headers are not used: with g++ 12 and debug information, a
# precompiled Qt and GoogleTest header of 200-280 MB made every source that
# loads it slower under a parallel build, and the whole build about twice as
# slow.
find_program(ML_CCACHE ccache)
if(ML_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env
        CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
        CCACHE_NOHASHDIR=1
        CCACHE_MAXSIZE=10G
        ${ML_CCACHE})
endif()

# lld links a test program three to four times faster than the default
# linker; the build falls back to that one where lld is missing.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ML_HAVE_LLD)
if(ML_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# RelWithDebInfo carries line tables (-g1) rather than full debug
# information: a backtrace still names function, file and line, and the build
# takes about a quarter less time. A Debug build has everything a debugger
# needs to step through.
string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_RELWITHDEBINFO
    "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")

# ml_test_build_options(<target>): test programs and their support are
# compiled for debugging (-Og) rather than for speed: they spend their time in
# the layers they test, which keep the build type's optimisation, and -Og
# compiles a GoogleTest source in about 60% of the time -O2 takes. At -Og,
# g++ 12 reports std::stop_token's own members as maybe uninitialized (its
# flow analysis is cut short there), so that warning is left to the optimised
# layers. Qt's test module names the build folder in a definition no test
# reads; it is set to the source folder so that the normal and the sanitized
# build compile the tests with the same command, and the second takes the
# first's objects from ccache.
function(ml_test_build_options target)
    target_compile_options(${target} PRIVATE -Og -Wno-maybe-uninitialized)
    set_target_properties(${target} PROPERTIES QT_TESTCASE_BUILDDIR ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()
