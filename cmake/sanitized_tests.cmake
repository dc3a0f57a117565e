# The native unit tests that need no display run a second time under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build tree of their own (scripts/test-sanitized.sh): a use
# after free or an overflow that passes unseen in the normal build fails there. Their tests
# carry the CTest label "sanitized"; the target vyr_sanitized_tests builds just them.
set(VYR_SANITIZED_TESTS
  vyr_catalogue_tests
  vyr_context_tests
  vyr_embedded_assets_tests
  vyr_shell_core_tests
  vyr_facility_deep_link_tests
  vyr_facility_dialog_tests
  vyr_facility_fs_tests
  vyr_facility_opener_tests
  vyr_facility_path_tests
  vyr_facility_updater_tests
  vyr_facility_window_state_tests
  vyr_update_flow_tests
  vyr_program_tests)

if(VYR_SANITIZE)
  # Every finding ends the test: UBSan's too, which would otherwise only print and go on.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
