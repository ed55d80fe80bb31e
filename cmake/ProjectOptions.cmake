# Language level and warnings shared by every target of the project.
add_library(tessarin_options INTERFACE)
target_compile_features(tessarin_options INTERFACE cxx_std_20)
target_compile_options(tessarin_options INTERFACE -Wall -Wextra -Wpedantic)
# No errno from the maths functions lets rounding (llrintl) become a single instruction.
target_compile_options(tessarin_options INTERFACE -fno-math-errno)
# No fused multiply-adds: arm64 would otherwise round x + t * d once where x86-64 rounds twice,
# and clip lines to other points.
target_compile_options(tessarin_options INTERFACE -ffp-contract=off)

if(TESSARIN_SOFTWARE_EXTENDED)
    target_compile_definitions(tessarin_options INTERFACE TESSARIN_SOFTWARE_EXTENDED)
endif()

if(TESSARIN_SANITIZE)
    target_compile_options(tessarin_options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(tessarin_options INTERFACE -fsanitize=address,undefined)
endif()

# A fuzzing build gives every library libFuzzer's coverage and the sanitizers; the fuzzer
# itself links libFuzzer's main.
if(TESSARIN_BUILD_FUZZER)
    target_compile_options(tessarin_options INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(tessarin_options INTERFACE -fsanitize=address,undefined)
endif()
