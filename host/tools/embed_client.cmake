# Build step for the embedded client: rebuilds dist/ when a client source is newer than it, and regenerates the
# asset table when dist/ or the generator is newer than the last generation.
# Variables: CLIENT_DIR, DIST_DIR, EMBED_TOOL, OUTPUT.
set(shell "${DIST_DIR}/index.html")

set(client_changed "")
if(EXISTS "${shell}")
  execute_process(
    COMMAND find "${CLIENT_DIR}" -path "${CLIENT_DIR}/node_modules" -prune -o -type f -newer "${shell}" -print -quit
    OUTPUT_VARIABLE client_changed OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(NOT EXISTS "${shell}" OR client_changed)
  if(NOT EXISTS "${CLIENT_DIR}/node_modules")
    message(FATAL_ERROR "client/node_modules is missing: run `npm ci` in client/ (./wexly build does)")
  endif()
  message(STATUS "Building the client")
  execute_process(COMMAND npm run --silent build WORKING_DIRECTORY "${CLIENT_DIR}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the client build failed")
  endif()
endif()

set(stamp "${OUTPUT}.stamp")
if(NOT EXISTS "${OUTPUT}" OR NOT EXISTS "${stamp}" OR "${shell}" IS_NEWER_THAN "${stamp}"
   OR "${EMBED_TOOL}" IS_NEWER_THAN "${stamp}")
  message(STATUS "Embedding the client (Brotli, quality 11)")
  execute_process(COMMAND "${EMBED_TOOL}" table "${DIST_DIR}" "${OUTPUT}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "embedding the client failed")
  endif()
  file(TOUCH "${stamp}")
endif()
