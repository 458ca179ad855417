# App building and the optimizer run: the files they need in the installation
# (the optimizer's jar from npm, the default icon and splash screen, the Android
# hook), their unit tests and their black-box tests. Included by compiler/.

# The config.xml writer names the files the icon tool writes, from its tables.
target_include_directories(mwcompiler_core PRIVATE ${CMAKE_SOURCE_DIR})

mallow_install_files(DESTINATION compilers BASE ${CMAKE_CURRENT_SOURCE_DIR}/app/installed
  FILES app/installed/after_prepare.js app/installed/mallow.png app/installed/splashscreen.png)

# The optimizer: the Java build of the closure compiler, pinned to the last
# release that runs on Java 17, installed from npm into the build tree.
set(OPTIMIZER_PACKAGE google-closure-compiler-java@20240317.0.0)
set(OPTIMIZER_NPM ${CMAKE_BINARY_DIR}/npm/optimizer)
set(OPTIMIZER_JAR ${MALLOW_HOME}/compilers/javascript-closure-compiler.jar)
add_custom_command(OUTPUT ${OPTIMIZER_JAR}
  COMMAND npm install --silent --no-audit --no-fund --prefix ${OPTIMIZER_NPM} ${OPTIMIZER_PACKAGE}
  COMMAND ${CMAKE_COMMAND} -E copy ${OPTIMIZER_NPM}/node_modules/google-closure-compiler-java/compiler.jar
          ${OPTIMIZER_JAR}
  COMMENT "Installing the JavaScript optimizer (${OPTIMIZER_PACKAGE})")
add_custom_target(javascript_optimizer ALL DEPENDS ${OPTIMIZER_JAR})

file(GLOB compiler_app_unit_tests CONFIGURE_DEPENDS app/*_test.cpp)
mallow_gtest(compiler_app_units SOURCES ${compiler_app_unit_tests} LIBS mwcompiler_core)

# Cordova itself, for the test that runs its project steps for real (users bring
# their own on PATH); the SDK steps stay stand-ins.
set(CORDOVA_PACKAGE cordova@13.0.0)
set(CORDOVA_NPM ${CMAKE_BINARY_DIR}/npm/cordova)
set(CORDOVA_PROGRAM ${CORDOVA_NPM}/node_modules/cordova/bin/cordova)
add_custom_command(OUTPUT ${CORDOVA_PROGRAM}
  COMMAND npm install --silent --no-audit --no-fund --prefix ${CORDOVA_NPM} ${CORDOVA_PACKAGE}
  COMMENT "Installing Cordova for the tests (${CORDOVA_PACKAGE})")
add_custom_target(test_cordova ALL DEPENDS ${CORDOVA_PROGRAM})

mallow_script_test(compiler_app_build app/app_test.py)
mallow_script_test(compiler_app_real_cordova app/app_test.py --cordova ${CORDOVA_PROGRAM}
  AppBuildTest.test_real_cordova_takes_the_android_project)
