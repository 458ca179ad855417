# The GUI libraries of the JavaScript runtime: their themes in the installation
# (where generated pages link them), Playwright for driving Chromium in their
# tests, and the tests. Included by compiler/.
set(GUI_LIBRARIES_DIR ${CMAKE_CURRENT_SOURCE_DIR}/libraries)
mallow_install_files(DESTINATION libraries/javascript BASE ${GUI_LIBRARIES_DIR}
  FILES ${GUI_LIBRARIES_DIR}/themes/flat/window.css ${GUI_LIBRARIES_DIR}/themes/flat/gadgets.css)

# Playwright's client only (no browsers): the tests drive Debian's chromium.
set(PLAYWRIGHT_PACKAGE playwright-core@1.66.0)
set(PLAYWRIGHT_NPM ${CMAKE_BINARY_DIR}/npm/playwright)
set(PLAYWRIGHT_MODULE ${PLAYWRIGHT_NPM}/node_modules/playwright-core/package.json)
add_custom_command(OUTPUT ${PLAYWRIGHT_MODULE}
  COMMAND npm install --silent --no-audit --no-fund --prefix ${PLAYWRIGHT_NPM} ${PLAYWRIGHT_PACKAGE}
  COMMENT "Installing the browser driver for the tests (${PLAYWRIGHT_PACKAGE})")
add_custom_target(test_playwright ALL DEPENDS ${PLAYWRIGHT_MODULE})

mallow_script_test(gui_runtime_browser libraries/tests/gui_browser_test.py ${PLAYWRIGHT_NPM}/node_modules)
mallow_script_test(gui_library_tables libraries/tests/library_tables_test.py)
# Compiled form code; the designer's form code tool checks the form file when it is built.
if(EXISTS ${CMAKE_SOURCE_DIR}/ide/formcode/CMakeLists.txt)
  set(FORM_CODE_TOOL $<TARGET_FILE:mwformcode>)
endif()
mallow_script_test(gui_form_program libraries/tests/form_program_test.py ${PLAYWRIGHT_NPM}/node_modules
  ${FORM_CODE_TOOL})
