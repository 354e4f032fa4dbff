# The web page's tests, registered in the native build's suite (label web): the page built with
# emscripten into web-page/ of this build folder, then loaded in headless Chromium; and long
# sessions, screen for screen, in the native program and in its WebAssembly build under Node.js.
# Left out, with a warning, where emscripten, Chromium or chromedriver is missing.
find_program(NOCTILUMEN_EMCMAKE emcmake)
find_program(NOCTILUMEN_CHROMIUM NAMES chromium chromium-browser)
find_program(NOCTILUMEN_CHROMEDRIVER chromedriver)
find_program(NOCTILUMEN_NODE NAMES node nodejs)
find_package(Python3 COMPONENTS Interpreter)
if(NOT NOCTILUMEN_EMCMAKE OR NOT NOCTILUMEN_CHROMIUM OR NOT NOCTILUMEN_CHROMEDRIVER
   OR NOT NOCTILUMEN_NODE OR NOT Python3_Interpreter_FOUND)
  message(WARNING "emscripten, chromium, chromedriver or python3 not found: the web page's test "
    "in a browser is left out. Install Debian's emscripten, chromium and chromium-driver to run it.")
  return()
endif()
set(web_build ${CMAKE_BINARY_DIR}/web-page)
add_test(NAME WebPage.Builds COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/web/build-page ${web_build})
add_test(NAME WebPage.ShowsTheReviewedScreensInChromium
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/test/browser_test.py
    ${web_build}/web/page ${CMAKE_CURRENT_SOURCE_DIR}/tests/reviewed
    --chromium ${NOCTILUMEN_CHROMIUM} --chromedriver ${NOCTILUMEN_CHROMEDRIVER})
add_test(NAME WebPage.LongSessionsShowTheNativeProgramsScreens
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/test/compare_sessions.py
    $<TARGET_FILE:noctilumen> ${web_build}/web/noctilumen-node.js --node ${NOCTILUMEN_NODE})
set_tests_properties(WebPage.Builds PROPERTIES FIXTURES_SETUP web_page LABELS web TIMEOUT 600)
set_tests_properties(WebPage.ShowsTheReviewedScreensInChromium
  WebPage.LongSessionsShowTheNativeProgramsScreens PROPERTIES
  FIXTURES_REQUIRED web_page LABELS web TIMEOUT 300)
