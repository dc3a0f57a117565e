# A test that a sanitizer has reported on has failed, yet its process can hang as it ends (a
# report from one thread while another runs the exit handlers) and would then hold its CTest
# slot until the time limit. Once a report's first line is out, the test gets this long to end:
# enough to write the whole report, and the test fails anyway.
set(VYR_SANITIZER_REPORT_SECONDS 30)
set(VYR_SANITIZER_REPORT_LINE "==[0-9]+==ERROR: [A-Za-z]+Sanitizer|: runtime error: ")

# For the tests gtest_discover_tests finds in `target`, known only once the target is built:
# a file CTest reads after the target's own list of tests (called after gtest_discover_tests).
function(vyr_end_tests_soon_after_a_sanitizer_report target)
  if(NOT VYR_SANITIZE)
    return()
  endif()
  set(file "${CMAKE_CURRENT_BINARY_DIR}/${target}_sanitizer_report_time_limit.cmake")
  file(CONFIGURE OUTPUT "${file}" @ONLY CONTENT [=[
if(@target@_TESTS)
  set_tests_properties(${@target@_TESTS} PROPERTIES
    TIMEOUT_AFTER_MATCH "@VYR_SANITIZER_REPORT_SECONDS@;@VYR_SANITIZER_REPORT_LINE@")
endif()
]=])
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
endfunction()
