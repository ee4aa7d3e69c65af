# Runs quilmar over a scenario of a real module package on the embedded server, with a fresh demo database:
# cmake -DQUILMAR=... -DDATABASE=... -DSCRIPT=... [-DARGS=...] [-DPICTURE=...] -P run_module_scenario.cmake
# With PICTURE, quilmar runs with its Qt window (offscreen) and the scenario must have written that picture.
# With SETUP_SQL (and DFE_SERVER, SQLITE), the database is made by `dfe-server init` and that file is run on it
# first; with CHECK_SQL, that file is run on it afterwards and must print EXPECT_SQL.
file(REMOVE ${DATABASE} ${DATABASE}-wal ${DATABASE}-shm)
function(run_sql file)
  execute_process(COMMAND ${SQLITE} -batch -bail ${DATABASE} INPUT_FILE ${file}
                  RESULT_VARIABLE sql_exit OUTPUT_VARIABLE sql_output ERROR_VARIABLE sql_errors
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT sql_exit STREQUAL "0")
    message(FATAL_ERROR "sqlite3 ${file} exited with ${sql_exit}: ${sql_errors}")
  endif()
  set(sql_output "${sql_output}" PARENT_SCOPE)
endfunction()
if(SETUP_SQL)
  execute_process(COMMAND ${DFE_SERVER} init --db ${DATABASE} RESULT_VARIABLE init_exit OUTPUT_QUIET
                  ERROR_VARIABLE init_errors)
  if(NOT init_exit STREQUAL "0")
    message(FATAL_ERROR "dfe-server init exited with ${init_exit}: ${init_errors}")
  endif()
  run_sql(${SETUP_SQL})
endif()
separate_arguments(extra UNIX_COMMAND "${ARGS}")
set(mode --headless)
if(PICTURE)
  set(mode "")
  file(REMOVE ${PICTURE})
endif()
execute_process(
  COMMAND ${QUILMAR} ${mode} --config /dev/null --server embedded --database ${DATABASE} ${extra}
          --script ${SCRIPT}
  RESULT_VARIABLE exit_code
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT exit_code STREQUAL "0")
  message(FATAL_ERROR "quilmar exited with ${exit_code}")
endif()
string(FIND "${output}" "PASSED" found)
if(found EQUAL -1)
  message(FATAL_ERROR "the scenario did not pass")
endif()
if(PICTURE AND NOT EXISTS ${PICTURE})
  message(FATAL_ERROR "no picture at ${PICTURE}")
endif()
if(CHECK_SQL)
  run_sql(${CHECK_SQL})
  message("${CHECK_SQL}: ${sql_output}")
  if(NOT sql_output STREQUAL EXPECT_SQL)
    message(FATAL_ERROR "the database holds \"${sql_output}\", not \"${EXPECT_SQL}\"")
  endif()
endif()
