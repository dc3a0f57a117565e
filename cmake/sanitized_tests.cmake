# The native tests run a second time under AddressSanitizer and UndefinedBehaviorSanitizer, in a
# build tree of their own (scripts/test-sanitized.sh): a use after free or an overflow that
# passes unseen in the normal build fails there. Their tests carry the CTest label "sanitized";
# the target vyr_sanitized_tests builds just them. The script runs them under a virtual display,
# so the tests of real windows, web views, menus and dialogs are in the list too.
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
  vyr_program_tests
  vyr_window_label_tests
  # a display
  vyr_gtk_dialogs_tests
  vyr_shell_gtk_tests
  vyr_shell_gtk_window_tests
  vyr_launch_environment_tests)
# Programs that open a real window and end with the page's verdict (tests/shell/gtk).
set(VYR_SANITIZED_SMOKES
  vyr_shell_bridge_smoke
  vyr_shell_close_guard_smoke
  vyr_shell_asset_requests_smoke)

if(VYR_SANITIZE)
  # Every finding ends the test: UBSan's too, which would otherwise only print and go on.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
