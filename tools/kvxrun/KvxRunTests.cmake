# Included by tests/: kvxrun's help, a malformed field, and an event to a closed loopback port,
# which stays queued and is saved, with the earlier runs' events (nothing leaves the machine).
zelvo_add_checked_test(NAME kvxrun.help COMMAND zelvo_kvxrun --help PASS "analytics BASE_URL EVENT")
zelvo_add_checked_test(NAME kvxrun.bad_field COMMAND zelvo_kvxrun analytics http://127.0.0.1:9 game_action level STATUS 2)
zelvo_add_checked_test(NAME kvxrun.unanswered
  COMMAND zelvo_kvxrun --data-dir ${ZELVO_TEST_OUTPUT_DIR}/kvxrun --timeout 10 analytics http://127.0.0.1:9 game_action level=3
  STATUS 1 PASS "answer ok=0 code=0 reason=\nqueued=[1-9]")
zelvo_add_checked_test(NAME kvxrun.context
  COMMAND zelvo_kvxrun --data-dir ${ZELVO_TEST_OUTPUT_DIR}/kvxrun-context --timeout 10 analytics http://127.0.0.1:9 game_action level=3
  STATUS 1 PASS "tag=game_action\ndata=[{] \"level\" : \"3\"  [}]")
