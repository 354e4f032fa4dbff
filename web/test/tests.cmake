# The web page's tests, registered in the native build's suite (label web): the page built with
# emscripten into web-page/ of this build folder, then tested in Chromium and in Firefox ESR
# (web/test/browser.test.mjs, whose Node.js packages `npm ci` installs in web/test); and long
# sessions, screen for screen, in the native program and in its WebAssembly build under Node.js.
# Left out, with a warning, where emscripten, Node.js or python3 is missing. A browser or the
# packages missing skip that browser's test with a warning naming it, and fail it where CI is set.
find_program(NOCTILUMEN_EMCMAKE emcmake)
find_program(NOCTILUMEN_NODE NAMES node nodejs)
find_package(Python3 COMPONENTS Interpreter)
if(NOT NOCTILUMEN_EMCMAKE OR NOT NOCTILUMEN_NODE OR NOT Python3_Interpreter_FOUND)
  message(WARNING "emscripten, node or python3 not found: the web page's tests are left out. "
    "Install Debian's emscripten, nodejs and npm to run them (and chromium and firefox-esr, "
    "then npm ci in web/test, for the browsers).")
  return()
endif()
set(web_build ${CMAKE_BINARY_DIR}/web-page)
add_test(NAME WebPage.Builds COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/web/build-page ${web_build})
foreach(browser Chromium Firefox)
  string(TOLOWER ${browser} name)
  add_test(NAME WebPage.In${browser}
    COMMAND ${NOCTILUMEN_NODE} --test-reporter=tap
      ${CMAKE_CURRENT_SOURCE_DIR}/web/test/browser.test.mjs --browser ${name}
      --page ${web_build}/web/page --reviewed ${CMAKE_CURRENT_SOURCE_DIR}/tests/reviewed
      --native $<TARGET_FILE:noctilumen>)
  set_tests_properties(WebPage.In${browser} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
endforeach()
add_test(NAME WebPage.LongSessionsShowTheNativeProgramsScreens
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/test/compare_sessions.py
    $<TARGET_FILE:noctilumen> ${web_build}/web/noctilumen-node.js --node ${NOCTILUMEN_NODE})
set_tests_properties(WebPage.Builds PROPERTIES FIXTURES_SETUP web_page LABELS web TIMEOUT 600)
set_tests_properties(WebPage.InChromium WebPage.InFirefox
  WebPage.LongSessionsShowTheNativeProgramsScreens PROPERTIES
  FIXTURES_REQUIRED web_page LABELS web)
set_tests_properties(WebPage.LongSessionsShowTheNativeProgramsScreens PROPERTIES TIMEOUT 300)
