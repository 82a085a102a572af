# Runs `levels check --table` over the shipped boards once for the tests that read it: the
# check's output, its exit status and the table, in OUT. This step passes whatever the
# verdict; the tests reading OUT judge it. Nothing of an earlier run is kept.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${WINDLASS}" levels check --table "${OUT}/table.md"
                OUTPUT_FILE "${OUT}/check.txt" ERROR_FILE "${OUT}/check.err"
                RESULT_VARIABLE status)
file(WRITE "${OUT}/status" "${status}")
