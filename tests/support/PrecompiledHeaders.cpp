// The translation unit that the tests' precompiled header is made with (see
// kronslov_test_headers in tests/CMakeLists.txt); it holds nothing else.
