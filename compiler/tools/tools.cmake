# Build tools and the files they make: every folder of libraries/ becomes one
# descriptor in install/libraries/ (its code minified), the resident sources
# become install/residents/, and the JavaScript runtime core with the toolkit
# from npm fills install/libraries/javascript/. Included by compiler/.

add_executable(mwlibpack tools/libpack.cpp)
target_include_directories(mwlibpack PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})

add_executable(mwrespack tools/respack.cpp)
target_link_libraries(mwrespack PRIVATE mwcompiler_core)

# The bundler (pinned, from npm): minifies the libraries' code and the runtime bundle.
set(BUNDLER_PACKAGE esbuild@0.28.2)
set(BUNDLER_NPM ${CMAKE_BINARY_DIR}/npm/bundler)
set(BUNDLER ${BUNDLER_NPM}/node_modules/.bin/esbuild)
add_custom_command(OUTPUT ${BUNDLER}
  COMMAND npm install --silent --no-audit --no-fund --prefix ${BUNDLER_NPM} ${BUNDLER_PACKAGE}
  COMMENT "Installing the bundler (${BUNDLER_PACKAGE})")

# Each library's code is packed minified (build/library_code/<library>/).
set(library_outputs)
file(GLOB library_tables CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/libraries/*/library.txt)
foreach(table ${library_tables})
  get_filename_component(folder ${table} DIRECTORY)
  get_filename_component(name ${folder} NAME)
  string(TOLOWER ${name} file_name)
  file(GLOB library_code ${folder}/*.js)
  set(minified ${CMAKE_BINARY_DIR}/library_code/${name})
  set(descriptor ${MALLOW_HOME}/libraries/${file_name}.mwl)
  add_custom_command(OUTPUT ${minified}/library.txt
    COMMAND node ${CMAKE_CURRENT_SOURCE_DIR}/tools/minify_library.js ${BUNDLER_NPM}/node_modules ${table} ${minified}
    DEPENDS ${BUNDLER} ${CMAKE_CURRENT_SOURCE_DIR}/tools/minify_library.js ${table} ${library_code}
    COMMENT "Minifying the ${name} library's code")
  add_custom_command(OUTPUT ${descriptor}
    COMMAND mwlibpack ${minified}/library.txt ${descriptor}
    DEPENDS mwlibpack ${minified}/library.txt
    COMMENT "Packing the ${name} library")
  list(APPEND library_outputs ${descriptor})
endforeach()

# Residents: the files of libraries/Residents/, and each library's constants.txt
# as a resident named after its library.
set(resident_outputs)
file(GLOB resident_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/libraries/Residents/*.txt
     ${CMAKE_CURRENT_SOURCE_DIR}/libraries/*/constants.txt)
list(REMOVE_DUPLICATES resident_sources)
foreach(source ${resident_sources})
  get_filename_component(name ${source} NAME_WE)
  get_filename_component(folder ${source} DIRECTORY)
  get_filename_component(library ${folder} NAME)
  if(NOT library STREQUAL "Residents")
    set(name ${library})
  endif()
  string(TOLOWER ${name} name)
  set(resident ${MALLOW_HOME}/residents/${name}.res)
  add_custom_command(OUTPUT ${resident}
    COMMAND mwrespack ${source} ${resident}
    DEPENDS mwrespack ${source}
    COMMENT "Writing the ${name} resident file")
  list(APPEND resident_outputs ${resident})
endforeach()
add_custom_target(mallow_libraries ALL DEPENDS ${library_outputs} ${resident_outputs})

# The runtime core, copied as it stands.
file(GLOB runtime_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/runtime/*.js)
list(FILTER runtime_files EXCLUDE REGEX "_test\\.js$")
mallow_install_files(DESTINATION libraries/javascript BASE ${CMAKE_CURRENT_SOURCE_DIR}/runtime
  FILES ${runtime_files})

# The toolkit, pinned: the loader and its packages under javascript/dojo/, the
# themes under javascript/dojo/themes/.
set(TOOLKIT_PACKAGES dojo@1.17.3 dijit@1.17.3 dgrid@1.3.3 dijit-themes@1.17.3)
set(TOOLKIT_NPM ${CMAKE_BINARY_DIR}/npm/runtime)
set(TOOLKIT_HOME ${MALLOW_HOME}/libraries/javascript/dojo)
add_custom_command(OUTPUT ${TOOLKIT_HOME}/dojo.js
  COMMAND npm install --silent --no-audit --no-fund --prefix ${TOOLKIT_NPM} ${TOOLKIT_PACKAGES}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${TOOLKIT_NPM}/node_modules/dojo ${TOOLKIT_HOME}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${TOOLKIT_NPM}/node_modules/dijit ${TOOLKIT_HOME}/dijit
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${TOOLKIT_NPM}/node_modules/dgrid ${TOOLKIT_HOME}/dgrid
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${TOOLKIT_NPM}/node_modules/dijit-themes ${TOOLKIT_HOME}/themes
  COMMENT "Installing the web toolkit (${TOOLKIT_PACKAGES})")
add_custom_target(web_toolkit ALL DEPENDS ${TOOLKIT_HOME}/dojo.js)

# The runtime bundle: the modules pages need at start-up in the loader's file and
# the flat theme's sheets in one, minified by the bundler.
file(GLOB library_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/libraries/*/*.js)
set(RUNTIME_BUNDLE_STAMP ${CMAKE_BINARY_DIR}/runtime_bundle.stamp)
add_custom_command(OUTPUT ${RUNTIME_BUNDLE_STAMP}
  COMMAND node ${CMAKE_CURRENT_SOURCE_DIR}/tools/bundle_runtime.js ${TOOLKIT_NPM}/node_modules ${TOOLKIT_HOME}
    ${BUNDLER_NPM}/node_modules ${CMAKE_CURRENT_SOURCE_DIR}/libraries
  COMMAND ${CMAKE_COMMAND} -E touch ${RUNTIME_BUNDLE_STAMP}
  DEPENDS ${TOOLKIT_HOME}/dojo.js ${BUNDLER} ${CMAKE_CURRENT_SOURCE_DIR}/tools/bundle_runtime.js
    ${CMAKE_CURRENT_SOURCE_DIR}/tools/toolkit_sheets.js ${CMAKE_CURRENT_SOURCE_DIR}/tools/toolkit_sheets_page.js
    ${CMAKE_CURRENT_SOURCE_DIR}/tools/packed_texts.js ${library_scripts}
  COMMENT "Bundling the runtime's start-up modules and theme")
add_custom_target(runtime_bundle ALL DEPENDS ${RUNTIME_BUNDLE_STAMP})

add_test(NAME compiler_runtime_js
  COMMAND node ${CMAKE_CURRENT_SOURCE_DIR}/runtime/runtime_test.js ${CMAKE_CURRENT_SOURCE_DIR})
add_test(NAME compiler_toolkit_sheets COMMAND node ${CMAKE_CURRENT_SOURCE_DIR}/tools/toolkit_sheets_test.js)
add_test(NAME compiler_packed_texts COMMAND node ${CMAKE_CURRENT_SOURCE_DIR}/tools/packed_texts_test.js)
mallow_script_test(compiler_libraries tests/libraries_test.py $<TARGET_FILE:mwlibpack>)
# The browser client is installed with the GUI libraries' tests (test_playwright).
mallow_script_test(compiler_page_run tests/page_run_test.py ${CMAKE_BINARY_DIR}/npm/playwright/node_modules)
mallow_script_test(compiler_programs tests/programs_test.py ${CMAKE_BINARY_DIR}/npm/playwright/node_modules)
# A short fuzz pass over a sanitized build of its own: generated programs, then
# mutated sources, each for a fixed time; a crash, hang or slow compile fails it.
add_test(NAME compiler_fuzz_pass
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/fuzz/run_source_fuzz.sh 45 grammar,compile ${CMAKE_BINARY_DIR})
# Started first: it is the longest test of the suite. Its seed is fixed so that a
# finding fails every run alike and replays anywhere; runs by hand draw a new seed.
set_tests_properties(compiler_fuzz_pass PROPERTIES TIMEOUT 900 COST 10000 ENVIRONMENT FUZZ_SEED=1)
