# cmake -DOUTPUT=<file.cpp> -DINPUT_DIR=<shell/js> -P embed_js.cmake
# Writes one `std::string_view <name>_js()` per script, as a raw string literal.
set(content "// Generated from shell/js at build time.\n#include <string_view>\n\nnamespace vyr::shell::js {\n\n")
file(GLOB INPUTS ${INPUT_DIR}/*.js)
list(SORT INPUTS)
foreach(input IN LISTS INPUTS)
  get_filename_component(name ${input} NAME_WE)
  file(READ ${input} source)
  string(APPEND content "std::string_view ${name}_js() {\n  return R\"vyrjs(${source})vyrjs\";\n}\n\n")
endforeach()
string(APPEND content "}  // namespace vyr::shell::js\n")
file(WRITE ${OUTPUT}.tmp "${content}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
